// The values of Consts that change during a run (layout, bar heights, tuning, the player id), each
// with its initial value. This is the one place those values are written: a reset assigns a fresh one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plimora {

struct ConstsValues {
    // The design size, fixed.
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

    // Layout values, written by the start-up's layout.
    int WIDTH = DEFAULT_WIDTH;
    int HEIGHT = DEFAULT_HEIGHT;
    double WIDTH_CENTER = DEFAULT_WIDTH * 0.5;
    double HEIGHT_CENTER = DEFAULT_HEIGHT * 0.5;
    double SIZE_MULTIPLIER = 1;
    double VIEWPORT_OFFSET_X = 0;
    int TOPBAR_HEIGHT = 150;
    int BOTTOMBAR_HEIGHT = 150;

    // Tuning values; applyConfig overwrites them.
    int MAX_WORLD_ELEMENTS = 10;
    double EGG_TIME_SEC = 10;
    int MAX_WANDER_DISTANCE = 40;
    int MIN_WANDER_DISTANCE = 10;
    int MAX_WANDER_FLY_DISTANCE = 200;
    int MIN_WANDER_FLY_DISTANCE = 50;
    double WANDER_DURATION = 0.7;
    int CHANCE_FOR_STAR_IN_EGG = 30;
    int EGGS_NEEDED_FOR_FIRST_SUPER_EGG = 3;
    int EGGS_NEEDED_FOR_SUPER_EGG = 3;
    double PRESENT_TIME_SEC = 60;
    double PRESENT_CLICKING_TIME_SEC = 3;
    double PRESENT_LIVING_TIME_SEC = 30;
    double SECONDS_BETWEEN_AUTO_MERGES = 1;
    int FIRST_CREATURE_PRICE = 560;
    double CREATURE_PRICE_LEVEL_EXPONENT_BASE = 2.8;
    double CREATURE_PRICE_BOUGHT_EXPONENT_BASE = 1.15;
    int HALF_TIME_EGGS_TIME = 5;
    int HALF_TIME_EGGS_LEVEL = 9;
    int HALF_TIME_EGGS_COINS_PRICE = 1000000;
    int HALF_TIME_EGGS_STARS_PRICE = 50;
    int MAX_REWARDED_VIDEOS_PER_DAY = 5;
    int MAX_SPECIAL_PRESENTS_PER_DAY = -1;  // -1: no limit
    int MIN_SEC_BETWEEN_REWARDED_VIDEOS = 300;
    std::vector<int> SECONDS_BETWEEN_MIDROLLS = {120, 240, 360};
    std::vector<int> PRESENTS_BETWEEN_REWARDED_PRESENTS = {4, 4, 4, 6, 7, 8, 9, 10};
    int LAST_CREATURE_LEVEL_IN_WEB = 36;
    int ACHIEVEMENT_REWARD = 0;
    double MULTIPLIER_COINS_PER_SEC_FROM_LEVEL_6 = 2;
    double RATE_TIME = 3600;
    int PRESENT_SPECIAL_CREATURE = 1;
    int PRESENT_SPECIAL_STARS = 20;
    double PRESENT_SPECIAL_RATIO = 0.33;
    double PRESENT_SPECIAL_RATIO_SUPER_POBBO = 0.1;

    // The store game service's player id after a successful sign-in.
    std::optional<std::string> PLAYER_ID;
    int PRESENT_UNLOCK_WORLD_INDEX = -11;

    bool operator==(const ConstsValues&) const = default;
};

}  // namespace plimora
