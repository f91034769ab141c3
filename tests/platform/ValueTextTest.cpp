/*
 * Checks the text form in which JSON values are stored, mostly by writing a value, reading it back
 * and comparing the two strictly. Damaged or truncated text must be refused with a reason, and
 * values the format cannot hold must be refused when written. The same nesting limit is checked in
 * both directions.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Log.h"
#include "platform/JsonRead.h"
#include "platform/ValueText.h"

using platform::Json;
using platform::ValueText;

namespace {

// Equal in type, value, real bits and key order, which Json's own == does not check.
void expectIdentical(const Json& a, const Json& b) {
    // Types are compared first because Json's == treats 1 and 1.0 as equal, and because the
    // branches below rely on both sides having the same kind.
    ASSERT_EQ(a.type(), b.type()) << a.dump() << " vs " << b.dump();
    switch (a.type()) {
        case Json::value_t::number_float:
            // Comparing bits tells -0.0 from 0.0, which are equal as doubles.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.get<double>()),
                      std::bit_cast<std::uint64_t>(b.get<double>()));
            break;
        case Json::value_t::array:
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) expectIdentical(a[i], b[i]);
            break;
        case Json::value_t::object: {
            ASSERT_EQ(a.size(), b.size());
            // Both objects are walked in step, so a key in another position fails even if its
            // value matches. The size check above keeps the second iterator from running past its
            // end.
            auto ib = b.items().begin();
            for (const auto& [key, value] : a.items()) {
                EXPECT_EQ(key, ib.key());
                expectIdentical(value, ib.value());
                ++ib;
            }
            break;
        }
        default:
            EXPECT_EQ(a, b);
    }
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failure the
// test goes on with whatever was read, and the caller's comparison may fail as well.
Json roundTrip(const Json& value) {
    std::string text;
    EXPECT_TRUE(ValueText::write(value, text)) << value.dump();
    Json back;
    std::string error;
    EXPECT_TRUE(ValueText::tryRead(text, back, error)) << error;
    return back;
}

}  // namespace

TEST(ValueText, EveryKindOfValueComesBackIdentical) {
    // The length is given because the text has a zero byte after the first letter, where a plain C
    // string would end. The other bytes include invalid UTF-8 and characters the format itself
    // uses.
    const std::string bytes("a\0b\xff\xfe\n\"\\:;", 10);
    Json ordered = Json::object();
    // Keys are added out of alphabetical order, so an object that came back sorted would be
    // noticed.
    ordered["zeta"] = 1;
    ordered["alpha"] = Json::array({true, nullptr, "x"});
    ordered[""] = Json::object();
    ordered[bytes] = -0.0;
    const Json cases[] = {
        nullptr,
        true,
        false,
        0,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(),
        0.1,
        -0.0,
        1e308,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::max(),
        "",
        bytes,
        Json::array(),
        Json::object(),
        ordered,
        Json::array({Json::array({Json::array({1, 2.5, "three"})}), ordered}),
    };
    for (const auto& value : cases) expectIdentical(value, roundTrip(value));
}

TEST(ValueText, ValuesThatCannotBeStoredAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Json deep = nullptr;
    for (int i = 0; i < 300; ++i) deep = Json::array({deep});
    const Json cases[] = {
        nan,
        inf,
        -inf,
        Json{{"fine", 1}, {"bad", Json::array({1, inf})}},
        Json::binary({1, 2, 3}),
        Json(Json::value_t::discarded),
        deep,
    };
    for (const auto& value : cases) {
        std::string text;
        EXPECT_FALSE(ValueText::write(value, text)) << value.type_name();
    }
}

TEST(ValueText, DamagedTextGivesTheDefaultAndSaysWhy) {
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "a1:";
    deep += "n";
    // A tag comes first, then a value or a count: "s1:a" is a one-byte string, "a2:" opens an
    // array of two elements and "n" is null. So "o2:s1:ans1:an" is an object with two members,
    // both named "a" and both null, and is refused for the repeated key.
    const std::string cases[] = {
        "",                         // nothing at all
        "x",                        // unknown tag
        "i12",                      // number cut off
        "i;",                       // no digits
        "i99999999999999999999;",   // beyond 64 bits
        "u-1;",                     // negative unsigned
        "s5:abc",                   // string cut off
        "s99999999999999999999:a",  // absurd length
        "a2:n",                     // array cut off
        "a999999:n",                // count larger than the text
        "r3ff000000000000",         // real cut off
        "r7ff0000000000000;",       // infinity smuggled in
        "r3ff00000000000g;",        // bad hex
        "o1:s1:a",                  // object value missing
        "o1:i1;n",                  // key that is no string
        "o2:s1:ans1:an",            // duplicate key
        "nn",                       // trailing data
        deep,                       // nesting beyond the limit
    };
    for (const auto& text : cases) {
        core::LogCapture log;
        const Json fallback = {{"default", true}};
        EXPECT_EQ(ValueText::read(text, fallback), fallback) << text;
        EXPECT_TRUE(log.contains("stored value unreadable", core::LogLevel::Error)) << text;
    }
}

TEST(ValueText, EveryTruncationOfAValidTextIsRejected) {
    const Json value = {
        {"name", "Pobbo"}, {"level", 12}, {"fill", 0.75}, {"list", {1, "two", nullptr, false}}};
    std::string text;
    ASSERT_TRUE(ValueText::write(value, text));
    // Runs from the empty text to the text short of its last byte; the complete text is left out
    // because it is valid.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        Json back;
        std::string error;
        EXPECT_FALSE(ValueText::tryRead(std::string_view(text).substr(0, cut), back, error)) << cut;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ValueText, StoredNullIsNotTheDefault) {
    std::string text;
    ASSERT_TRUE(ValueText::write(nullptr, text));
    // A stored null is a value that was read successfully, so the default 42 must not take its
    // place.
    EXPECT_TRUE(ValueText::read(text, 42).is_null());
}

TEST(ValueText, TheLogNamesWhatCouldNotBeRead) {
    core::LogCapture log;
    EXPECT_EQ(ValueText::read("s9:short", 1, "plimoragameState"), 1);
    // The text promises nine bytes but holds five. The name given as third argument replaces
    // "stored value" in the message.
    EXPECT_TRUE(log.contains("plimoragameState unreadable (truncated string", core::LogLevel::Error));
}

TEST(ValueText, LargeObjectsKeepTheirOrder) {
    Json big = Json::object();
    // Appends to the underlying container directly. Adding through operator[] would search the
    // existing keys each time, which is slow with 50,000 members.
    auto& members = big.get_ref<Json::object_t&>();
    for (int i = 50000; i > 0; --i) members.emplace_back("k" + std::to_string(i), i);
    const Json back = roundTrip(big);
    ASSERT_EQ(back.size(), big.size());
    EXPECT_EQ(back.begin().key(), "k50000");
    EXPECT_EQ(back["k1"], 1);
}

// The limit is the one outside JSON has: whatever is read back nests no deeper than JsonRead allows.
TEST(ValueText, NestingStopsAtTheOutsideJsonLimit) {
    // levels arrays, one in the other, the innermost empty.
    const auto nested = [](int levels) {
        // For three levels this builds "a1:a1:a0:", two arrays of one element around an empty one.
        std::string text;
        for (int i = 1; i < levels; ++i) text += "a1:";
        return text + "a0:";
    };
    Json value;
    std::string error;
    ASSERT_TRUE(ValueText::tryRead(nested(platform::JsonRead::MAX_DEPTH), value, error)) << error;
    EXPECT_TRUE(platform::JsonRead::withinDepth(value));
    std::string text;
    EXPECT_TRUE(ValueText::write(value, text));
    for (const int levels : {platform::JsonRead::MAX_DEPTH + 1, 70'000}) {
        EXPECT_FALSE(ValueText::tryRead(nested(levels), value, error)) << levels;
        EXPECT_NE(error.find("nesting too deep"), std::string::npos) << error;
    }
    // value must still be the array from the successful read, so the failed reads above may not
    // leave something shallower in it. One more array around it goes past the limit, and writing
    // refuses it too.
    value = Json::array({value});
    EXPECT_FALSE(ValueText::write(value, text));
}
