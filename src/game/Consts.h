// The game's constants: design size and layout values, bar heights, and the tuning numbers that the
// configuration overwrites once at start-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ConstsValues.h"
#include "platform/Json.h"

namespace plimora {

class Consts {
  public:
    static inline const std::string GAME_VERSION = "1.2.6";
    static constexpr int DEFAULT_WIDTH = ConstsValues::DEFAULT_WIDTH;
    static constexpr int DEFAULT_HEIGHT = ConstsValues::DEFAULT_HEIGHT;

    // Every value below that changes during a run; reset() assigns a fresh one.
    static inline ConstsValues values;

    // Layout values, written by the start-up's layout.
    static inline int& WIDTH = values.WIDTH;
    static inline int& HEIGHT = values.HEIGHT;
    static inline double& WIDTH_CENTER = values.WIDTH_CENTER;
    static inline double& HEIGHT_CENTER = values.HEIGHT_CENTER;
    static inline double& SIZE_MULTIPLIER = values.SIZE_MULTIPLIER;
    static inline double& VIEWPORT_OFFSET_X = values.VIEWPORT_OFFSET_X;
    static inline int& TOPBAR_HEIGHT = values.TOPBAR_HEIGHT;
    static inline int& BOTTOMBAR_HEIGHT = values.BOTTOMBAR_HEIGHT;

    // Tuning values; applyConfig overwrites them.
    static inline int& MAX_WORLD_ELEMENTS = values.MAX_WORLD_ELEMENTS;
    static inline double& EGG_TIME_SEC = values.EGG_TIME_SEC;
    static inline int& MAX_WANDER_DISTANCE = values.MAX_WANDER_DISTANCE;
    static inline int& MIN_WANDER_DISTANCE = values.MIN_WANDER_DISTANCE;
    static inline int& MAX_WANDER_FLY_DISTANCE = values.MAX_WANDER_FLY_DISTANCE;
    static inline int& MIN_WANDER_FLY_DISTANCE = values.MIN_WANDER_FLY_DISTANCE;
    static inline double& WANDER_DURATION = values.WANDER_DURATION;
    static inline int& CHANCE_FOR_STAR_IN_EGG = values.CHANCE_FOR_STAR_IN_EGG;
    static inline int& EGGS_NEEDED_FOR_FIRST_SUPER_EGG = values.EGGS_NEEDED_FOR_FIRST_SUPER_EGG;
    static inline int& EGGS_NEEDED_FOR_SUPER_EGG = values.EGGS_NEEDED_FOR_SUPER_EGG;
    static inline double& PRESENT_TIME_SEC = values.PRESENT_TIME_SEC;
    static inline double& PRESENT_CLICKING_TIME_SEC = values.PRESENT_CLICKING_TIME_SEC;
    static inline double& PRESENT_LIVING_TIME_SEC = values.PRESENT_LIVING_TIME_SEC;
    static inline double& SECONDS_BETWEEN_AUTO_MERGES = values.SECONDS_BETWEEN_AUTO_MERGES;
    static inline int& FIRST_CREATURE_PRICE = values.FIRST_CREATURE_PRICE;
    static inline double& CREATURE_PRICE_LEVEL_EXPONENT_BASE = values.CREATURE_PRICE_LEVEL_EXPONENT_BASE;
    static inline double& CREATURE_PRICE_BOUGHT_EXPONENT_BASE = values.CREATURE_PRICE_BOUGHT_EXPONENT_BASE;
    static inline int& HALF_TIME_EGGS_TIME = values.HALF_TIME_EGGS_TIME;
    static inline int& HALF_TIME_EGGS_LEVEL = values.HALF_TIME_EGGS_LEVEL;
    static inline int& HALF_TIME_EGGS_COINS_PRICE = values.HALF_TIME_EGGS_COINS_PRICE;
    static inline int& HALF_TIME_EGGS_STARS_PRICE = values.HALF_TIME_EGGS_STARS_PRICE;
    static inline int& MAX_REWARDED_VIDEOS_PER_DAY = values.MAX_REWARDED_VIDEOS_PER_DAY;
    static inline int& MAX_SPECIAL_PRESENTS_PER_DAY = values.MAX_SPECIAL_PRESENTS_PER_DAY;
    static inline int& MIN_SEC_BETWEEN_REWARDED_VIDEOS = values.MIN_SEC_BETWEEN_REWARDED_VIDEOS;
    static inline std::vector<int>& SECONDS_BETWEEN_MIDROLLS = values.SECONDS_BETWEEN_MIDROLLS;
    static inline std::vector<int>& PRESENTS_BETWEEN_REWARDED_PRESENTS =
        values.PRESENTS_BETWEEN_REWARDED_PRESENTS;
    static inline int& LAST_CREATURE_LEVEL_IN_WEB = values.LAST_CREATURE_LEVEL_IN_WEB;
    static inline int& ACHIEVEMENT_REWARD = values.ACHIEVEMENT_REWARD;
    static inline double& MULTIPLIER_COINS_PER_SEC_FROM_LEVEL_6 =
        values.MULTIPLIER_COINS_PER_SEC_FROM_LEVEL_6;
    static inline double& RATE_TIME = values.RATE_TIME;
    static inline int& PRESENT_SPECIAL_CREATURE = values.PRESENT_SPECIAL_CREATURE;
    static inline int& PRESENT_SPECIAL_STARS = values.PRESENT_SPECIAL_STARS;
    static inline double& PRESENT_SPECIAL_RATIO = values.PRESENT_SPECIAL_RATIO;
    static inline double& PRESENT_SPECIAL_RATIO_SUPER_POBBO = values.PRESENT_SPECIAL_RATIO_SUPER_POBBO;

    static inline const std::string SUPER_CREATURE_HIGHER_CREATURES_IN_EGGS = "higher_creatures_in_eggs";
    static inline const std::string SUPER_CREATURE_AUTO_MERGE = "auto_merge";
    static inline const std::string SUPER_CREATURE_MULTIPLY_COINS = "multiply_coins";
    static inline const std::string SUPER_CREATURE_SHORTER_PRESENT_TIME = "shorter_present_time";
    static inline const std::string SUPER_CREATURE_SHORTER_EGG_TIME = "shorter_eggs_time";
    static inline const std::string LEVEL_REWARD_TYPE_SUPER_POBBO = "getSuperPobbo";

    // The store game service's player id after a successful sign-in.
    static inline std::optional<std::string>& PLAYER_ID = values.PLAYER_ID;
    static inline int& PRESENT_UNLOCK_WORLD_INDEX = values.PRESENT_UNLOCK_WORLD_INDEX;

    // Overwrites the tuning values from the configuration: the rows read always, then those read when
    // not null, then those read when present. A value that is missing (for the rows read always) or
    // not a number keeps the built-in value and logs its key; nothing becomes 0 or NaN by accident.
    static void applyConfig(const platform::Json& config);

    // Every value back to its initial one in ConstsValues (a new run; tests).
    static void reset() { values = ConstsValues{}; }
};

// Design pixels at the layout's size multiplier: the length on screen of a design length.
[[nodiscard]] inline float px(double designPixels) {
    return static_cast<float>(designPixels * Consts::SIZE_MULTIPLIER);
}

}  // namespace plimora
