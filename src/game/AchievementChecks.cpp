/*
 * Turns a configured check name and its JSON arguments into a function that reads a number from
 * the game state each time it is called. getFunction() looks the name up once in a table and binds
 * a copy of the arguments; the table's entry unpacks them into ints and calls the matching static
 * method. The checks keep no state of their own, so an answer can go down as well as up between
 * two calls. Yes-or-no checks answer 1 or 0.
 */
#include "game/AchievementChecks.h"

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LevelStepper.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Whole counts are cut toward zero; a missing or broken value counts 0.
double whole(const Json& value) {
    const auto n = ConfigValue::toNumber(value);
    return n ? std::trunc(*n) : 0;
}
double wholeMember(std::string_view key) { return whole(ConfigValue::member(GameContext::gameState, key)); }

// Keeps the fraction, unlike whole().
double number(std::string_view key) {
    const auto n = ConfigValue::toNumber(ConfigValue::member(GameContext::gameState, key));
    return n.value_or(0);
}

const Json& worldRecord(int world) {
    return ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), world);
}

// A world's "max_creature_level"; nothing when it has no upper bound (missing, null or -1).
std::optional<double> maxLevelOf(int world) {
    const auto n = ConfigValue::toNumber(
        ConfigValue::member(ConfigValue::at(GameContext::gWorldsConfig(), world), "max_creature_level"));
    if (!n || *n == -1) return std::nullopt;
    return n;
}

// An argument that cannot be read as an int becomes 0, so a faulty entry asks about level or world
// 0 instead of failing.
int argument(const Json& arguments, std::size_t index) {
    return ConfigValue::toInt(ConfigValue::at(arguments, static_cast<long long>(index))).value_or(0);
}

using Check = double (*)(const Json& arguments);

// A new check needs a row here and the count raised. A count that is too small does not compile;
// one that is too large leaves a row with an empty name and a null function.
const std::array<std::pair<std::string_view, Check>, 13> checks{{
    {"specificCreatureAmount",
     [](const Json& a) { return AchievementChecks::specificCreatureAmount(argument(a, 0)); }},
    {"creatureVariaty",
     [](const Json& a) { return AchievementChecks::creatureVariaty(argument(a, 0), argument(a, 1)); }},
    {"eggsAmount", [](const Json& a) { return AchievementChecks::eggsAmount(argument(a, 0)); }},
    {"superPobboEggsAmount", [](const Json&) { return AchievementChecks::superPobboEggsAmount(); }},
    {"getToWorld", [](const Json& a) { return AchievementChecks::getToWorld(argument(a, 0)); }},
    {"mergeAmount", [](const Json&) { return AchievementChecks::mergeAmount(); }},
    {"superPobboActivationAmount",
     [](const Json&) { return AchievementChecks::superPobboActivationAmount(); }},
    {"coinsAmount", [](const Json&) { return AchievementChecks::coinsAmount(); }},
    {"starsAmount", [](const Json&) { return AchievementChecks::starsAmount(); }},
    {"timePlayed", [](const Json&) { return AchievementChecks::timePlayed(); }},
    {"presentsAmount", [](const Json&) { return AchievementChecks::presentsAmount(); }},
    {"creatureBuyAmount", [](const Json& a) { return AchievementChecks::creatureBuyAmount(argument(a, 0)); }},
    {"getLevel", [](const Json& a) { return AchievementChecks::getLevel(argument(a, 0)); }},
}};

Check find(std::string_view name) {
    for (const auto& [n, check] : checks)
        if (n == name) return check;
    return nullptr;
}

}  // namespace

std::function<double()> AchievementChecks::getFunction(const std::string& name, const Json& arguments) {
    const Check check = find(name);
    if (!check) {
        core::Log::error("AchievementChecks: configured check \"" + name +
                         "\" does not exist; that achievement counts 0");
        return [] { return 0.0; };
    }
    // Anything but an array is replaced by an empty one, so the checks can rely on getting an
    // array.
    Json args = arguments.is_array() ? arguments : Json::array();
    // The function owns its arguments, as it may be called long after the reference passed in has
    // gone.
    return [check, args = std::move(args)] { return check(args); };
}

bool AchievementChecks::exists(const std::string& name) { return find(name) != nullptr; }

double AchievementChecks::specificCreatureAmount(int level) {
    const int worlds = static_cast<int>(GameContext::gWorldsConfig().size());
    for (int w = 0; w < worlds; ++w) {
        const auto max = maxLevelOf(w);
        // Counts in one world only: the first whose upper bound is not below the level. With
        // bounds 10, 20 and none, level 15 skips world 0 and is counted in world 1; world 2 is not
        // looked at, even if world 1 has no creature list and gives 0.
        if (max && *max < level) continue;
        const Json& creatures = ConfigValue::member(worldRecord(w), "creatures");
        if (!creatures.is_array()) return 0;
        double count = 0;
        for (const Json& creature : creatures)
            if (ConfigValue::toInt(ConfigValue::member(creature, "level")) == level) ++count;
        return count;
    }
    return 0;
}

// Answers 1 when each level from `from` to `to` is found on some creature, else 0. Levels are
// struck off a set as they turn up, world by world, so duplicates and levels outside the range
// change nothing.
double AchievementChecks::creatureVariaty(int from, int to) {
    const Json& worlds = ConfigValue::member(GameContext::gameState, "worlds");
    if (!worlds.is_array()) return 0;
    std::set<int> missing;
    for (int level = from; level <= to; ++level) missing.insert(level);
    // A range with `from` above `to` asks for nothing and counts as complete.
    if (missing.empty()) return 1;
    double first = 0;  // the lowest level of the world in hand
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const auto max = maxLevelOf(static_cast<int>(w));
        const Json& creatures = ConfigValue::member(worlds[w], "creatures");
        // Skips worlds whose levels cannot overlap the range. For 8 to 12 with bounds 10 and 20,
        // world 0 is searched, `first` becomes 11 and world 1 is searched too; then `first` is 21
        // and later worlds are passed over. `first` moves on even for a skipped world, and the
        // infinite value after an unbounded one rules out the rest.
        if ((!max || *max >= from) && first <= to && creatures.is_array()) {
            for (const Json& creature : creatures) {
                if (auto level = ConfigValue::toInt(ConfigValue::member(creature, "level")))
                    missing.erase(*level);
                if (missing.empty()) return 1;
            }
        }
        // A world without an upper bound holds every level above its first.
        first = max ? *max + 1 : HUGE_VAL;
    }
    return 0;
}

double AchievementChecks::eggsAmount(int world) {
    return whole(ConfigValue::member(worldRecord(world), "eggsOpened"));
}

double AchievementChecks::superPobboEggsAmount() { return wholeMember("superPobboEggsCount"); }

// The world must have a record and also be the current one, so the answer falls back to 0 when the
// player is in another world.
double AchievementChecks::getToWorld(int world) {
    return !worldRecord(world).is_null() && GameScene::currentWorldIndex == world ? 1 : 0;
}

double AchievementChecks::mergeAmount() { return wholeMember("mergeCount"); }

double AchievementChecks::superPobboActivationAmount() { return wholeMember("superPobboActivationCount"); }

double AchievementChecks::coinsAmount() { return number("coins"); }

double AchievementChecks::starsAmount() { return number("stars"); }

double AchievementChecks::timePlayed() { return wholeMember("currentTimePlayed"); }

double AchievementChecks::presentsAmount() { return wholeMember("presentsOpenedCount"); }

// Adds the purchases made with either currency; the level is used directly as the index into both
// lists, with no offset.
double AchievementChecks::creatureBuyAmount(int level) {
    auto at = [level](std::string_view key) {
        return whole(ConfigValue::at(ConfigValue::member(GameContext::gameState, key), level));
    };
    return at("creaturesBoughtStars") + at("creaturesBoughtCoins");
}

// Compares with the stepper's index as it is, and later levels count too.
double AchievementChecks::getLevel(int n) { return LevelStepper::currentIndex() >= n ? 1 : 0; }

}  // namespace plimora
