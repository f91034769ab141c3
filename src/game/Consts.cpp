/*
 * Overwrites the game's built-in constants with values from a configuration object, one key at a
 * time. The helpers take the constant by reference and write to it only once its value has
 * converted, so a bad entry costs that one constant and leaves a log line. They differ in how they
 * treat absence: the always family logs it as an error, the others pass over it silently. Nothing
 * is rolled back, so a second configuration applies on top of the first.
 */
#include "game/Consts.h"

#include <cmath>

#include "core/Log.h"
#include "game/ConfigValue.h"

namespace plimora {

namespace {

using platform::Json;

// Changes nothing itself; callers pass the text of the value that stays in force. member() answers
// null for a missing key as well as an explicit null, so both are logged as missing.
void badValue(std::string_view key, const Json& value, std::string_view kept) {
    core::Log::error("configuration: \"" + std::string(key) + "\" is " +
                     (value.is_null() ? "missing" : ConfigValue::describe(value)) +
                     ", not a number; keeping " + std::string(kept));
}

// The type of the target picks the overload. This one keeps fractions, so 0.25 arrives as 0.25.
void always(const Json& config, const char* key, double& target) {
    const Json& value = ConfigValue::member(config, key);
    if (const auto d = ConfigValue::toNumber(value)) {
        target = *d;
    } else {
        badValue(key, value, std::to_string(target));
    }
}

// Cuts toward zero, so 7.9 or "7.9" becomes 7. A number outside int range, such as 3000000000, is
// logged and the old value stays.
void always(const Json& config, const char* key, int& target) {
    const Json& value = ConfigValue::member(config, key);
    if (const auto i = ConfigValue::toInt(value)) {
        target = *i;
    } else {
        badValue(key, value, std::to_string(target));
    }
}

// A real constant that keeps whole seconds (or whole steps) of the configured value.
void alwaysWhole(const Json& config, const char* key, double& target) {
    const Json& value = ConfigValue::member(config, key);
    if (const auto i = ConfigValue::toInt(value)) {
        // The target is a double but receives the cut value: a configured 1.9 is stored as 1.0.
        target = *i;
    } else {
        badValue(key, value, std::to_string(target));
    }
}

// For optional constants: a missing key and an explicit null both return without a log, while a
// value that is there but does not convert is reported.
template <typename T>
void whenNotNull(const Json& config, const char* key, T& target) {
    const Json& value = ConfigValue::member(config, key);
    if (value.is_null()) return;
    std::optional<double> d = ConfigValue::toNumber(value);
    if (!d) {
        badValue(key, value, std::to_string(target));
        return;
    }
    // A value can be a valid number and still not fit an int: 1e12 passes toNumber() but fails
    // toInt(), so int targets need this second check.
    if constexpr (std::is_same_v<T, int>) {
        const auto i = ConfigValue::toInt(value);
        if (!i) {
            badValue(key, value, std::to_string(target));
            return;
        }
        target = *i;
    } else {
        target = *d;
    }
}

// Present with a value: a null stands for "not set" (a rate time of 0 would ask for a rating at once).
template <typename T>
void whenPresent(const Json& config, const char* key, T& target) {
    if (!ConfigValue::isPresent(config, key)) return;
    const Json& value = ConfigValue::member(config, key);
    if (value.is_null()) return;
    // The branch is chosen at compile time from the target's type. Both return on success, so the
    // log line at the end is reached only when the conversion failed.
    if constexpr (std::is_same_v<T, int>) {
        if (const auto i = ConfigValue::toInt(value)) {
            target = *i;
            return;
        }
    } else {
        if (const auto d = ConfigValue::toNumber(value)) {
            target = *d;
            return;
        }
    }
    badValue(key, value, std::to_string(target));
}

// Missing and null keep the built-in list silently; a value that is not a list keeps it with an
// error.
void listWhenPresent(const Json& config, const char* key, std::vector<int>& target) {
    if (!ConfigValue::isPresent(config, key)) return;
    const Json& value = ConfigValue::member(config, key);
    if (value.is_null()) return;
    if (!value.is_array()) {
        core::Log::error("configuration: \"" + std::string(key) + "\" is " + ConfigValue::describe(value) +
                         ", not a list; keeping the built-in list");
        return;
    }
    // Entries are gathered aside and replace the target in one step, so the new list never mixes
    // with the built-in one. [30, "x", "45"] logs the middle entry and yields 30 and 45.
    std::vector<int> list;
    for (const auto& entry : value) {
        if (const auto i = ConfigValue::toInt(entry)) {
            list.push_back(*i);
        } else {
            core::Log::error("configuration: entry " + ConfigValue::describe(entry) + " of \"" + key +
                             "\" is not a number; skipped");
        }
    }
    // An empty array, or one without a single usable entry, leaves the target empty; the built-in
    // list does not come back.
    target = std::move(list);
}

}  // namespace

// The caller's object is only read. Keys are independent of each other, so the order of the calls
// below does not affect the result.
void Consts::applyConfig(const Json& config) {
    if (!config.is_object()) {
        core::Log::error("configuration: not an object; every constant keeps its built-in value");
        return;
    }
    // Each key in this group is expected in every configuration, and leaving one out logs an
    // error. A new constant that older configurations may lack belongs with the optional helpers
    // further down.
    always(config, "max_world_elements", MAX_WORLD_ELEMENTS);
    always(config, "egg_time_seconds", EGG_TIME_SEC);
    always(config, "max_wander_distance", MAX_WANDER_DISTANCE);
    always(config, "min_wander_distance", MIN_WANDER_DISTANCE);
    always(config, "max_wander_fly_distance", MAX_WANDER_FLY_DISTANCE);
    always(config, "min_wander_fly_distance", MIN_WANDER_FLY_DISTANCE);
    always(config, "wander_duration_seconds", WANDER_DURATION);
    always(config, "chance_for_star_in_egg", CHANCE_FOR_STAR_IN_EGG);
    always(config, "eggs_needed_for_first_super_egg", EGGS_NEEDED_FOR_FIRST_SUPER_EGG);
    always(config, "eggs_needed_for_super_egg", EGGS_NEEDED_FOR_SUPER_EGG);
    always(config, "present_time_seconds", PRESENT_TIME_SEC);
    always(config, "present_clicking_time_seconds", PRESENT_CLICKING_TIME_SEC);
    always(config, "present_living_time_seconds", PRESENT_LIVING_TIME_SEC);
    // alwaysWhole() drops the fraction although the constant is a double, so a base configured as
    // 1.5 would act as 1. Switching such a line to always() would change results for fractional
    // settings.
    alwaysWhole(config, "seconds_between_auto_merges", SECONDS_BETWEEN_AUTO_MERGES);
    always(config, "first_creature_price", FIRST_CREATURE_PRICE);
    alwaysWhole(config, "creature_price_level_exponent_base", CREATURE_PRICE_LEVEL_EXPONENT_BASE);
    alwaysWhole(config, "creature_price_bought_exponent_base", CREATURE_PRICE_BOUGHT_EXPONENT_BASE);
    always(config, "half_time_eggs_time", HALF_TIME_EGGS_TIME);
    always(config, "half_time_eggs_level", HALF_TIME_EGGS_LEVEL);
    always(config, "half_time_eggs_coins_price", HALF_TIME_EGGS_COINS_PRICE);
    always(config, "half_time_eggs_stars_price", HALF_TIME_EGGS_STARS_PRICE);
    always(config, "max_rewarded_videos_per_day", MAX_REWARDED_VIDEOS_PER_DAY);
    always(config, "max_special_presents_per_day", MAX_SPECIAL_PRESENTS_PER_DAY);
    always(config, "min_sec_between_rewarded_videos", MIN_SEC_BETWEEN_REWARDED_VIDEOS);
    always(config, "multiplier_coins_per_sec_from_level_6", MULTIPLIER_COINS_PER_SEC_FROM_LEVEL_6);
    always(config, "present_unlock_world_index", PRESENT_UNLOCK_WORLD_INDEX);

    // These may be left out or set to null without a log line, and the built-in value then stays.
    whenNotNull(config, "present_special_creature", PRESENT_SPECIAL_CREATURE);
    whenNotNull(config, "present_special_stars", PRESENT_SPECIAL_STARS);
    whenNotNull(config, "present_special_ratio", PRESENT_SPECIAL_RATIO);
    whenNotNull(config, "present_special_ratio_super_pobbo", PRESENT_SPECIAL_RATIO_SUPER_POBBO);

    // The lists are replaced as a whole, so a configuration must give all the entries it wants,
    // not just the changed ones.
    listWhenPresent(config, "seconds_between_midrolls", SECONDS_BETWEEN_MIDROLLS);
    listWhenPresent(config, "presents_between_rewarded_presents", PRESENTS_BETWEEN_REWARDED_PRESENTS);
    whenPresent(config, "last_creature_level_in_web", LAST_CREATURE_LEVEL_IN_WEB);
    whenPresent(config, "achievement_reward", ACHIEVEMENT_REWARD);
    whenPresent(config, "rate_time", RATE_TIME);
}

}  // namespace plimora
