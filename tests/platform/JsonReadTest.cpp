/*
 * Checks that JSON nested too deeply is refused, both as raw text and as a built value, and that a
 * member is handed out only when its value fits the asked type, with nullopt or nullptr as the
 * answer otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "platform/JsonRead.h"

namespace platform {
namespace {

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonRead, RefusesDeepNestingBeforeParsingAndNamesTheSource) {
    core::LogCapture log;
    EXPECT_TRUE(JsonRead::parse(nested(JsonRead::MAX_DEPTH), "shallow.json").has_value());
    EXPECT_FALSE(JsonRead::parse(nested(70000), "deep.json").has_value());
    EXPECT_TRUE(log.contains("deep.json", core::LogLevel::Error));
    // Brackets inside strings, escaped quotes included, are not nesting.
    EXPECT_TRUE(JsonRead::textWithinDepth("{\"a\":\"\\\"[[[[[[\"}", 2));
    EXPECT_FALSE(JsonRead::parse("{\"a\":", "cut.json").has_value());
}

TEST(JsonRead, DepthOfABuiltValueIsCheckedWithoutRecursion) {
    Json deep = Json::array();
    Json* tip = &deep;
    // emplace_back returns the new innermost array, so each turn goes one level down and leaves
    // 1001 nested arrays.
    for (int i = 0; i < 1000; ++i) tip = &tip->emplace_back(Json::array());
    EXPECT_FALSE(JsonRead::withinDepth(deep));
    // Outer array, object, inner array: three levels, as the scalars add none, so a limit of 3
    // passes and 2 fails.
    EXPECT_TRUE(JsonRead::withinDepth(Json::parse("[[1],{\"a\":[2]}]"), 3));
    EXPECT_FALSE(JsonRead::withinDepth(Json::parse("[[1],{\"a\":[2]}]"), 2));
}

TEST(JsonRead, MembersAreReadOnlyWithTheirType) {
    const Json doc =
        Json::parse(R"({"s":"x","b":true,"i":-3,"u":18446744073709551615,"big":4294967296,"d":1.5})");
    EXPECT_EQ(JsonRead::string(doc, "s"), "x");
    EXPECT_EQ(JsonRead::string(doc, "i"), std::nullopt);
    EXPECT_EQ(JsonRead::boolean(doc, "b"), true);
    EXPECT_EQ(JsonRead::boolean(doc, "i"), std::nullopt);
    EXPECT_EQ(JsonRead::int64(doc, "i"), -3);
    EXPECT_EQ(JsonRead::int64(doc, "u"), std::nullopt);
    EXPECT_EQ(JsonRead::int64(doc, "d"), std::nullopt);
    // 2^32 cut to 32 bits would read as 0, so a value out of range has to come back empty.
    EXPECT_EQ(JsonRead::int32(doc, "big"), std::nullopt);
    EXPECT_EQ(JsonRead::int64(doc, "big"), 4294967296);
    EXPECT_EQ(JsonRead::number(doc, "i"), -3.0);
    EXPECT_EQ(JsonRead::number(doc, "missing"), std::nullopt);
    EXPECT_EQ(JsonRead::find(Json::array(), "s"), nullptr);
    EXPECT_EQ(JsonRead::string(Json("text"), "s"), std::nullopt);
}

}  // namespace
}  // namespace platform
