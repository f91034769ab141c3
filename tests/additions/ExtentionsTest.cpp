/*
 * Tests the search for a record by a pattern of fields and the loose comparison of values. The
 * search gives back a pointer to the record itself or to the caller's default, so several checks
 * compare addresses and not only contents.
 */
#include <gtest/gtest.h>

#include "additions/Extentions.h"

namespace plimora {
namespace {

using json = platform::Json;

TEST(ExtentionsTest, FindByMatchesFieldsLoosely) {
    const json list =
        json::parse(R"([{"id": "a", "index": 1}, {"id": "b", "index": 3}, {"id": "c", "index": "3"}])");
    struct Case {
        json pattern;
        json expected;
    };
    // The first match in list order wins: index "3" gives record b with the number 3, though c
    // holds the very text "3". All fields of a pattern must match, so adding id "c" skips b, and
    // an empty pattern takes the first record.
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
    const json fallback = "fallback";
    for (const auto& c : cases)
        EXPECT_EQ(*Extentions::findBy(list, c.pattern, &fallback), c.expected) << c.pattern;
}

TEST(ExtentionsTest, EmptyOrNonListGivesTheDefault) {
    const json seven = 7;
    EXPECT_EQ(Extentions::findBy(json::array(), json::object()), nullptr);
    // Compares addresses: the default comes back as the same object, not a copy.
    EXPECT_EQ(Extentions::findBy(json::array(), json::object(), &seven), &seven);
    EXPECT_EQ(Extentions::findBy(json::object(), json::object(), &seven), &seven);
    // The elements 1 and 2 are plain numbers without fields, so neither can match an id.
    EXPECT_EQ(Extentions::findBy(json::array({1, 2}), json{{"id", 1}}, &seven), &seven);
}

// Billing writes the local price into the star pack it found: the list must see it.
TEST(ExtentionsTest, FindByAnswersTheRecordItselfForEditing) {
    json packs = json::parse(R"([{"id": "stars_pack_1"}, {"id": "stars_pack_2"}])");
    json* found = Extentions::findBy(packs, {{"id", "stars_pack_2"}});
    ASSERT_EQ(found, &packs[1]);
    (*found)["local_price"] = "1,99 EUR";
    EXPECT_EQ(packs[1]["local_price"], "1,99 EUR");
    EXPECT_FALSE(packs[0].contains("local_price"));
}

TEST(ExtentionsTest, LooseEquality) {
    EXPECT_TRUE(Extentions::looselyEqual(json(true), json(1)));
    EXPECT_TRUE(Extentions::looselyEqual(json(" 2 "), json(2)));
    // Text counts as a number only as a whole: spaces around it are ignored, a trailing letter is
    // not.
    EXPECT_FALSE(Extentions::looselyEqual(json("2x"), json(2)));
    // Null differs from 0, which is why the pattern "missing": 0 above finds nothing.
    EXPECT_FALSE(Extentions::looselyEqual(json(nullptr), json(0)));
    EXPECT_FALSE(Extentions::looselyEqual(json("a"), json("A")));
}

}  // namespace
}  // namespace plimora
