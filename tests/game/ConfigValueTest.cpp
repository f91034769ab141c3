/*
 * Pins down how loosely typed JSON becomes numbers, integers and switches. Conversions give an
 * empty optional for a value they cannot use, and the lookups build on that by returning a
 * fallback or null instead of throwing. Only the reader of stored numbers also logs, and only when
 * a value is there but unusable.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Log.h"
#include "game/ConfigValue.h"

namespace plimora {
namespace {

using Json = platform::Json;

// A text must be a finite decimal number from end to end, with blanks around it allowed. "1x",
// hexadecimal, "inf" and the overflowing "1e999" are refused, as are switches.
TEST(ConfigValueTest, NumbersComeAsNumbersOrDecimalTexts) {
    struct Case {
        Json value;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {3, 3.0},
        {2.5, 2.5},
        {"1", 1.0},
        {" 2.5 ", 2.5},
        {"-3e2", -300.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1x", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {Json::array({1}), std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigValue::toNumber(c.value), c.expected) << c.value.dump();
}

// The fraction is dropped, not rounded, so -1.9 gives -1. 1e12 does not fit an int and gives
// nothing, while the lowest int is still accepted.
TEST(ConfigValueTest, IntegersAreCutTowardZeroAndStayInRange) {
    EXPECT_EQ(ConfigValue::toInt(1.9), 1);
    EXPECT_EQ(ConfigValue::toInt(-1.9), -1);
    EXPECT_EQ(ConfigValue::toInt("1.5"), 1);
    EXPECT_EQ(ConfigValue::toInt(1e12), std::nullopt);
    EXPECT_EQ(ConfigValue::toInt(-2147483648.0), std::numeric_limits<int>::min());
}

// Any text that is not empty counts as true, even "false".
TEST(ConfigValueTest, SwitchesCountAsTrueLoosely) {
    struct Case {
        Json value;
        bool expected;
    };
    const Case cases[] = {{true, true}, {false, false}, {1, true},       {0, false},  {0.0, false},
                          {-2, true},   {"yes", true},  {"false", true}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(ConfigValue::isTrue(c.value), c.expected) << c.value.dump();
}

// A member holding null is present, yet number() still returns the fallback for it. Index 1 of a
// list with one entry and index -1 both give null.
TEST(ConfigValueTest, LookupsNeverThrowOnTheWrongShape) {
    const Json object = {{"a", nullptr}, {"n", "7"}};
    EXPECT_TRUE(ConfigValue::isPresent(object, "a"));
    EXPECT_FALSE(ConfigValue::isPresent(object, "b"));
    EXPECT_FALSE(ConfigValue::isPresent(Json::array(), "a"));
    EXPECT_TRUE(ConfigValue::member(Json(5), "a").is_null());
    EXPECT_EQ(ConfigValue::integer(object, "n", 0), 7);
    EXPECT_EQ(ConfigValue::number(object, "a", 4.5), 4.5);
    EXPECT_TRUE(ConfigValue::at(Json::array({1}), 1).is_null());
    EXPECT_TRUE(ConfigValue::at(Json::array({1}), -1).is_null());
    EXPECT_EQ(ConfigValue::at(Json::array({1}), 0), Json(1));
}

TEST(ConfigValueTest, StoredNumbersLogOnlyDamage) {
    struct Case {
        const char* what;
        Json doc;
        std::optional<double> expected;
        bool logged;
    };
    const Case cases[] = {
        {"number", {{"k", 12.5}}, 12.5, false},
        {"decimal text", {{"k", "3"}}, 3.0, false},
        {"missing", Json::object(), std::nullopt, false},
        {"null", {{"k", nullptr}}, std::nullopt, false},
        {"no document", Json::array(), std::nullopt, false},
        {"word", {{"k", "lots"}}, std::nullopt, true},
        {"switch", {{"k", true}}, std::nullopt, true},
        {"list", {{"k", Json::array({1})}}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps an earlier case's message from counting.
        core::LogCapture log;
        EXPECT_EQ(ConfigValue::storedNumber(c.doc, "k", "reader"), c.expected) << c.what;
        EXPECT_EQ(log.contains("reader: stored \"k\"", core::LogLevel::Error), c.logged) << c.what;
    }
}

}  // namespace
}  // namespace plimora
