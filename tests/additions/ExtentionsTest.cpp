#include <gtest/gtest.h>

#include "additions/Extentions.h"

namespace plimora {
namespace {

using nlohmann::json;

TEST(ExtentionsTest, FindByMatchesFieldsLoosely) {
    const json list =
        json::parse(R"([{"id": "a", "index": 1}, {"id": "b", "index": 3}, {"id": "c", "index": "3"}])");
    struct Case {
        json pattern;
        json expected;
    };
    const Case cases[] = {
        {json::object(), list[0]},
        {{{"id", "b"}}, list[1]},
        {{{"index", "3"}}, list[1]},  // text and number compare by value
        {{{"index", 3}, {"id", "c"}}, list[2]},
        {{{"index", 3.0}}, list[1]},
        {{{"id", "z"}}, "fallback"},
        {{{"missing", nullptr}}, list[0]},  // an absent field equals null
        {{{"missing", 0}}, "fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extentions::findBy(list, c.pattern, "fallback"), c.expected) << c.pattern;
}

TEST(ExtentionsTest, EmptyOrNonListGivesTheDefault) {
    EXPECT_TRUE(Extentions::findBy(json::array(), json::object()).is_null());
    EXPECT_EQ(Extentions::findBy(json::array(), json::object(), 7), 7);
    EXPECT_EQ(Extentions::findBy(json::object(), json::object(), 7), 7);
    EXPECT_EQ(Extentions::findBy(json::array({1, 2}), json{{"id", 1}}, 7), 7);
}

TEST(ExtentionsTest, LooseEquality) {
    EXPECT_TRUE(Extentions::looselyEqual(json(true), json(1)));
    EXPECT_TRUE(Extentions::looselyEqual(json(" 2 "), json(2)));
    EXPECT_FALSE(Extentions::looselyEqual(json("2x"), json(2)));
    EXPECT_FALSE(Extentions::looselyEqual(json(nullptr), json(0)));
    EXPECT_FALSE(Extentions::looselyEqual(json("a"), json("A")));
}

}  // namespace
}  // namespace plimora
