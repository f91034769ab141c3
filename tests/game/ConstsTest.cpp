/*
 * Checks the game's tunable values in their two states: as declared, and after a configuration has
 * been applied over them. The values are static and shared by every test, so cases that build on
 * the declared ones call Consts::reset() first. applyConfig() then changes only the values whose
 * members it can use, and each member follows one of three rules on when to keep the old value and
 * when to log an error.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "game/Consts.h"
#include "game/GameCoreFixture.h"

namespace plimora {
namespace {

using test::Json;

class ConstsTest : public test::GameCoreTest {};

// Three values of different kinds, a number, a list and an optional text, are changed first, so
// reset() has something to undo before the declared values are compared.
TEST_F(ConstsTest, InitialValuesAreTheBuiltInOnes) {
    Consts::MAX_WORLD_ELEMENTS = 99;
    Consts::SECONDS_BETWEEN_MIDROLLS = {};
    Consts::PLAYER_ID = "x";
    Consts::reset();
    EXPECT_EQ(Consts::GAME_VERSION, "1.2.6");
    EXPECT_EQ(Consts::WIDTH, 1080);
    EXPECT_EQ(Consts::HEIGHT, 1920);
    EXPECT_EQ(Consts::WIDTH_CENTER, 540);
    EXPECT_EQ(Consts::HEIGHT_CENTER, 960);
    EXPECT_EQ(Consts::SIZE_MULTIPLIER, 1);
    EXPECT_EQ(Consts::TOPBAR_HEIGHT, 150);
    EXPECT_EQ(Consts::BOTTOMBAR_HEIGHT, 150);
    EXPECT_EQ(Consts::MAX_WORLD_ELEMENTS, 10);
    EXPECT_EQ(Consts::MIN_WANDER_DISTANCE, 10);
    EXPECT_EQ(Consts::PRESENT_CLICKING_TIME_SEC, 3);
    EXPECT_EQ(Consts::FIRST_CREATURE_PRICE, 560);
    EXPECT_EQ(Consts::MAX_SPECIAL_PRESENTS_PER_DAY, -1);
    EXPECT_EQ(Consts::MIN_SEC_BETWEEN_REWARDED_VIDEOS, 300);
    EXPECT_EQ(Consts::SECONDS_BETWEEN_MIDROLLS, (std::vector<int>{120, 240, 360}));
    EXPECT_EQ(Consts::PRESENTS_BETWEEN_REWARDED_PRESENTS, (std::vector<int>{4, 4, 4, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Consts::RATE_TIME, 3600);
    EXPECT_EQ(Consts::PRESENT_SPECIAL_RATIO_SUPER_POBBO, 0.1);
    EXPECT_EQ(Consts::PRESENT_UNLOCK_WORLD_INDEX, -11);
    EXPECT_FALSE(Consts::PLAYER_ID.has_value());
}

// Compares the whole set with a freshly made ConstsValues, so a value that no other test names is
// covered too.
TEST_F(ConstsTest, ResetGivesEveryValueItsDeclaredOne) {
    Consts::applyConfig(test::builtInConfig());
    Consts::WIDTH = 720;
    Consts::SIZE_MULTIPLIER = 0.375;
    Consts::TOPBAR_HEIGHT = 99;
    Consts::PLAYER_ID = "118273645501928374655";
    // Makes sure the set really differs before the reset; otherwise the last comparison would
    // prove nothing.
    ASSERT_NE(Consts::values, ConstsValues{});
    Consts::reset();
    EXPECT_EQ(Consts::values, ConstsValues{});
}

// The expected numbers differ from the declared ones, for example 40 against 10 for
// MIN_WANDER_DISTANCE, so a row that was not applied would show.
TEST_F(ConstsTest, BuiltInConfigurationSetsEveryConfiguredRow) {
    Consts::applyConfig(test::builtInConfig());
    EXPECT_EQ(Consts::MIN_WANDER_DISTANCE, 40);
    EXPECT_EQ(Consts::PRESENT_CLICKING_TIME_SEC, 0.5);
    EXPECT_EQ(Consts::MAX_SPECIAL_PRESENTS_PER_DAY, 5);
    EXPECT_EQ(Consts::PRESENT_SPECIAL_RATIO_SUPER_POBBO, 0);
    EXPECT_EQ(Consts::PRESENT_UNLOCK_WORLD_INDEX, -1);
    EXPECT_EQ(Consts::MAX_REWARDED_VIDEOS_PER_DAY, 10);
    EXPECT_EQ(Consts::MIN_SEC_BETWEEN_REWARDED_VIDEOS, 5);
    EXPECT_EQ(Consts::FIRST_CREATURE_PRICE, 400);
    EXPECT_EQ(Consts::CREATURE_PRICE_LEVEL_EXPONENT_BASE, 2) << "cut to an integer";
    EXPECT_EQ(Consts::CREATURE_PRICE_BOUGHT_EXPONENT_BASE, 1) << "cut to an integer";
    // A configured list replaces the old one whole: eight declared entries become seven, with none
    // left over.
    EXPECT_EQ(Consts::PRESENTS_BETWEEN_REWARDED_PRESENTS, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Consts::ACHIEVEMENT_REWARD, 5);
}

// read is a function and not a value, because the number must be fetched after the case's
// configuration has been applied.
struct RowCase {
    const char* name;
    Json config;
    std::function<double()> read;
    double expected;
    bool logged;
};

// Starts from the built-in configuration and changes one member.
Json withMember(const char* key, const Json& value) {
    Json config = test::builtInConfig();
    config[key] = value;
    return config;
}
// Removing a member is not the same as setting it to null: the rules below treat the two cases
// separately.
Json withoutMember(const char* key) {
    Json config = test::builtInConfig();
    config.erase(key);
    return config;
}

TEST_F(ConstsTest, EachRowFollowsItsRule) {
    // The rules differ mainly in what they log. An "always" member logs when it is missing, null
    // or not a number. The other two stay quiet when it is missing or null and log only an
    // unusable value, such as a text or an object. In every failing case the declared value stays.
    // Whole-number rows cut the fraction: 33.7 becomes 33, and 1.9 becomes 1 even where the target
    // holds a real.
    const RowCase cases[] = {
        // always: converted, a decimal text too; missing or not a number keeps the built-in value
        {"always, number", withMember("egg_time_seconds", 7.5), [] { return Consts::EGG_TIME_SEC; }, 7.5,
         false},
        {"always, decimal text", withMember("egg_time_seconds", "12"), [] { return Consts::EGG_TIME_SEC; },
         12, false},
        {"always, missing real", withoutMember("egg_time_seconds"), [] { return Consts::EGG_TIME_SEC; }, 10,
         true},
        {"always, text real", withMember("egg_time_seconds", "soon"), [] { return Consts::EGG_TIME_SEC; }, 10,
         true},
        {"always, null int", withMember("max_world_elements", nullptr),
         [] { return double(Consts::MAX_WORLD_ELEMENTS); }, 10, true},
        {"always, bool int", withMember("max_world_elements", true),
         [] { return double(Consts::MAX_WORLD_ELEMENTS); }, 10, true},
        {"always, whole of a real", withMember("seconds_between_auto_merges", 1.9),
         [] { return Consts::SECONDS_BETWEEN_AUTO_MERGES; }, 1, false},
        {"always, whole of 1.5", withMember("seconds_between_auto_merges", "1.5"),
         [] { return Consts::SECONDS_BETWEEN_AUTO_MERGES; }, 1, false},
        {"always, int cut", withMember("max_wander_distance", 33.7),
         [] { return double(Consts::MAX_WANDER_DISTANCE); }, 33, false},
        // when not null
        {"not null, null keeps", withMember("present_special_ratio", nullptr),
         [] { return Consts::PRESENT_SPECIAL_RATIO; }, 0.33, false},
        {"not null, zero sets", withMember("present_special_ratio", 0),
         [] { return Consts::PRESENT_SPECIAL_RATIO; }, 0, false},
        {"not null, missing keeps", withoutMember("present_special_stars"),
         [] { return double(Consts::PRESENT_SPECIAL_STARS); }, 20, false},
        {"not null, text keeps", withMember("present_special_stars", "many"),
         [] { return double(Consts::PRESENT_SPECIAL_STARS); }, 20, true},
        // when present
        {"present, missing keeps", withoutMember("rate_time"), [] { return Consts::RATE_TIME; }, 3600, false},
        {"present, null keeps", withMember("rate_time", nullptr), [] { return Consts::RATE_TIME; }, 3600,
         false},
        {"present, null whole keeps", withMember("achievement_reward", nullptr),
         [] { return double(Consts::ACHIEVEMENT_REWARD); }, 0, false},
        {"present, value", withMember("rate_time", "120.5"), [] { return Consts::RATE_TIME; }, 120.5, false},
        {"present, object keeps", withMember("rate_time", Json::object()), [] { return Consts::RATE_TIME; },
         3600, true},
        {"present, whole", withMember("last_creature_level_in_web", 40.9),
         [] { return double(Consts::LAST_CREATURE_LEVEL_IN_WEB); }, 40, false},
    };
    for (const auto& c : cases) {
        // Without the reset, a case that expects the declared value would see what an earlier case
        // had set.
        Consts::reset();
        // Opened after the reset and anew for each case, so it holds only what this configuration
        // caused.
        core::LogCapture log;
        Consts::applyConfig(c.config);
        EXPECT_EQ(c.read(), c.expected) << c.name;
        EXPECT_EQ(log.contains("configuration:", core::LogLevel::Error), c.logged) << c.name;
    }
}

TEST_F(ConstsTest, MissingRowNamesItsKeyInTheLog) {
    core::LogCapture log;
    Consts::applyConfig(withoutMember("present_time_seconds"));
    EXPECT_TRUE(log.contains("\"present_time_seconds\"", core::LogLevel::Error));
    EXPECT_EQ(Consts::PRESENT_TIME_SEC, 60);
}

// An object without members and a value that is not an object both leave everything as declared.
TEST_F(ConstsTest, EmptyConfigurationChangesNothing) {
    Consts::applyConfig(Json::object());
    EXPECT_EQ(Consts::MAX_WORLD_ELEMENTS, 10);
    EXPECT_EQ(Consts::EGG_TIME_SEC, 10);
    EXPECT_EQ(Consts::WANDER_DURATION, 0.7);
    Consts::applyConfig(Json::array());
    EXPECT_EQ(Consts::EGG_TIME_SEC, 10);
}

// An empty list is a valid setting and clears the intervals. Entries are converted one by one, so
// "60" becomes 60 and 90.9 becomes 90, and an unusable entry is dropped while its neighbours stay.
// Null or a text in place of the list keeps the declared intervals.
TEST_F(ConstsTest, IntervalListsWhenPresent) {
    struct Case {
        Json value;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {Json::array(), {}},
        {Json::array({30, "60", 90.9}), {30, 60, 90}},
        {Json::array({30, "x", 90}), {30, 90}},
        {nullptr, {120, 240, 360}},
        {"120", {120, 240, 360}},
    };
    for (const auto& c : cases) {
        // The null case follows one that sets 30 and 90, and as null changes nothing it would
        // otherwise find those two.
        Consts::reset();
        Consts::applyConfig(withMember("seconds_between_midrolls", c.value));
        EXPECT_EQ(Consts::SECONDS_BETWEEN_MIDROLLS, c.expected) << c.value.dump();
    }
    Consts::reset();
    Consts::applyConfig(withoutMember("seconds_between_midrolls"));
    EXPECT_EQ(Consts::SECONDS_BETWEEN_MIDROLLS, (std::vector<int>{120, 240, 360}));
}

}  // namespace
}  // namespace plimora
