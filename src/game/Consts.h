// The game's constants: design size and layout values, bar heights, and the tuning numbers that the
// configuration overwrites once at start-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace plimora {

class Consts {
  public:
    static inline const std::string GAME_VERSION = "1.2.6";
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

    // Layout values, written by the start-up's layout.
    static inline int WIDTH = DEFAULT_WIDTH;
    static inline int HEIGHT = DEFAULT_HEIGHT;
    static inline double WIDTH_CENTER = DEFAULT_WIDTH * 0.5;
    static inline double HEIGHT_CENTER = DEFAULT_HEIGHT * 0.5;
    static inline double SIZE_MULTIPLIER = 1;
    static inline double VIEWPORT_OFFSET_X = 0;
    static inline int TOPBAR_HEIGHT = 150;
    static inline int BOTTOMBAR_HEIGHT = 150;

    // Tuning values; applyConfig overwrites them.
    static inline int MAX_WORLD_ELEMENTS = 10;
    static inline double EGG_TIME_SEC = 10;
    static inline int MAX_WANDER_DISTANCE = 40;
    static inline int MIN_WANDER_DISTANCE = 10;
    static inline int MAX_WANDER_FLY_DISTANCE = 200;
    static inline int MIN_WANDER_FLY_DISTANCE = 50;
    static inline double WANDER_DURATION = 0.7;
    static inline int CHANCE_FOR_STAR_IN_EGG = 30;
    static inline int EGGS_NEEDED_FOR_FIRST_SUPER_EGG = 3;
    static inline int EGGS_NEEDED_FOR_SUPER_EGG = 3;
    static inline double PRESENT_TIME_SEC = 60;
    static inline double PRESENT_CLICKING_TIME_SEC = 3;
    static inline double PRESENT_LIVING_TIME_SEC = 30;
    static inline double SECONDS_BETWEEN_AUTO_MERGES = 1;
    static inline int FIRST_CREATURE_PRICE = 560;
    static inline double CREATURE_PRICE_LEVEL_EXPONENT_BASE = 2.8;
    static inline double CREATURE_PRICE_BOUGHT_EXPONENT_BASE = 1.15;
    static inline int HALF_TIME_EGGS_TIME = 5;
    static inline int HALF_TIME_EGGS_LEVEL = 9;
    static inline int HALF_TIME_EGGS_COINS_PRICE = 1000000;
    static inline int HALF_TIME_EGGS_STARS_PRICE = 50;
    static inline int MAX_REWARDED_VIDEOS_PER_DAY = 5;
    static inline int MAX_SPECIAL_PRESENTS_PER_DAY = -1;  // -1: no limit
    static inline int MIN_SEC_BETWEEN_REWARDED_VIDEOS = 300;
    static inline std::vector<int> SECONDS_BETWEEN_MIDROLLS = {120, 240, 360};
    static inline std::vector<int> PRESENTS_BETWEEN_REWARDED_PRESENTS = {4, 4, 4, 6, 7, 8, 9, 10};
    static inline int LAST_CREATURE_LEVEL_IN_WEB = 36;
    static inline int ACHIEVEMENT_REWARD = 0;
    static inline double MULTIPLIER_COINS_PER_SEC_FROM_LEVEL_6 = 2;
    static inline double RATE_TIME = 3600;
    static inline int PRESENT_SPECIAL_CREATURE = 1;
    static inline int PRESENT_SPECIAL_STARS = 20;
    static inline double PRESENT_SPECIAL_RATIO = 0.33;
    static inline double PRESENT_SPECIAL_RATIO_SUPER_POBBO = 0.1;

    static inline const std::string SUPER_CREATURE_HIGHER_CREATURES_IN_EGGS = "higher_creatures_in_eggs";
    static inline const std::string SUPER_CREATURE_AUTO_MERGE = "auto_merge";
    static inline const std::string SUPER_CREATURE_MULTIPLY_COINS = "multiply_coins";
    static inline const std::string SUPER_CREATURE_SHORTER_PRESENT_TIME = "shorter_present_time";
    static inline const std::string SUPER_CREATURE_SHORTER_EGG_TIME = "shorter_eggs_time";
    static inline const std::string LEVEL_REWARD_TYPE_SUPER_POBBO = "getSuperPobbo";

    // The store game service's player id after a successful sign-in.
    static inline std::optional<std::string> PLAYER_ID;
    static inline int PRESENT_UNLOCK_WORLD_INDEX = -11;

    // Overwrites the tuning values from the configuration: the rows read always, then those read when
    // not null, then those read when present. A value that is missing (for the rows read always) or
    // not a number keeps the built-in value and logs its key; nothing becomes 0 or NaN by accident.
    static void applyConfig(const platform::Json& config);

    // Every value back to its initial one (a new run; tests).
    static void reset();
};

}  // namespace plimora
