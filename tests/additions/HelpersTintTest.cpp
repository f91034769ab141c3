/*
 * Checks the Helpers functions that tint textures, draw random numbers and write the date, each
 * against a value worked out in the test. The tint tests make new textures on the fixture's
 * renderer and read single pixels back. The random test reseeds the engine's shared generator
 * first, so its draws repeat from run to run. The date test sets the fixture's wall clock before
 * it asks for the string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <limits>

#include "additions/Helpers.h"
#include "common/KitFixture.h"

namespace plimora {
namespace {

using engine::Color;

class HelpersTintTest : public kit::KitTest {};

// Exact per-pixel maths with premultiplied colour: tint = S.rgb * C * S.a with alpha S.a^2; reverse tint =
// S.rgb + C * S.a with alpha 2 * S.a, clamped. The source is given straight and premultiplied on upload.
struct TintCase {
    const char* name;
    Color source;  // straight
    // Packed as 0xRRGGBB with no alpha of its own: 0x336699 adds {51, 102, 153} to black.
    std::uint32_t color;
    Color tinted;    // premultiplied
    Color reversed;  // premultiplied
};

TEST_F(HelpersTintTest, TintsFollowTheBlendMaths) {
    const TintCase cases[] = {
        {"white keeps opaque colours",
         {200, 100, 50, 255},
         0xFFFFFF,
         {200, 100, 50, 255},
         {255, 255, 255, 255}},
        {"red tint of white", {255, 255, 255, 255}, 0xFF0000, {255, 0, 0, 255}, {255, 255, 255, 255}},
        {"purple tint of white", {255, 255, 255, 255}, 0x8144A6, {129, 68, 166, 255}, {255, 255, 255, 255}},
        {"half alpha edge fades", {255, 255, 255, 128}, 0xFFFFFF, {64, 64, 64, 64}, {255, 255, 255, 255}},
        {"black brightened by colour", {0, 0, 0, 255}, 0x336699, {0, 0, 0, 255}, {51, 102, 153, 255}},
        {"transparent stays transparent", {255, 0, 0, 0}, 0x00FF00, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = texture(4, 4, c.source);
        const auto tinted = Helpers::getTintedTexture(*source, c.color);
        const auto reversed = Helpers::getReverseTintedTexture(*source, c.color);
        ASSERT_EQ(tinted->width(), 4);
        ASSERT_EQ(tinted->height(), 4);
        const auto t = renderer().readPixels(*tinted).pixel(1, 1);
        const auto r = renderer().readPixels(*reversed).pixel(2, 3);
        for (auto [got, want] : {std::pair{t, c.tinted}, std::pair{r, c.reversed}}) {
            // Two steps of slack cover rounding. For the half alpha case, 128 / 255 squared is
            // 0.252, and times 255 that is 64.25, where the table says 64.
            EXPECT_NEAR(got.r, want.r, 2) << ::testing::PrintToString(got);
            EXPECT_NEAR(got.g, want.g, 2) << ::testing::PrintToString(got);
            EXPECT_NEAR(got.b, want.b, 2) << ::testing::PrintToString(got);
            EXPECT_NEAR(got.a, want.a, 2) << ::testing::PrintToString(got);
        }
        // Run-time copies come back after a loss of the GPU context: the tint registers them itself.
        EXPECT_TRUE(renderer().isRestorable(*tinted));
        EXPECT_TRUE(renderer().isRestorable(*reversed));
    }
}

TEST_F(HelpersTintTest, TintOfASubTextureCoversOnlyItsRectangle) {
    engine::Image page(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            page.setPixel(x, y, x < 4 ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255});
    const auto whole = renderer().createTexture(page);
    const auto right = whole->subTexture({4, 0, 4, 4});
    // Black plus green gives exactly {0, 255, 0}. Had the tint read the page from its left edge,
    // pixel (0, 0) would be white plus green, clamped to white.
    const auto tinted = Helpers::getReverseTintedTexture(*right, 0x00FF00);
    EXPECT_EQ(tinted->width(), 4);
    EXPECT_EQ(renderer().readPixels(*tinted).pixel(0, 0), (Color{0, 255, 0, 255}));
}

TEST_F(HelpersTintTest, RandomRangesAndChanceUseTheEnginesGenerator) {
    engine().random().reseed(42);
    bool sawMin = false;
    // Just 3, 4, 5 and 6 can come out, so 2000 draws are ample to meet the minimum; the maximum 7
    // is excluded.
    for (int i = 0; i < 2000; ++i) {
        const int v = Helpers::getRandRange(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin = sawMin || v == 3;
        const double f = Helpers::getRandRangeFloat(-1.5, 2.5);
        ASSERT_GE(f, -1.5);
        ASSERT_LT(f, 2.5);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives its first argument back instead of failing.
    EXPECT_EQ(Helpers::getRandRange(3, 3), 3);
    EXPECT_EQ(Helpers::getRandRange(5, 2), 5);
    // The widest range cannot overflow: max - min is taken in 64 bits.
    for (int i = 0; i < 200; ++i) {
        const int v = Helpers::getRandRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }
    int passed = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(Helpers::chanceTest(0));
        EXPECT_TRUE(Helpers::chanceTest(100));
        passed += Helpers::chanceTest(30) ? 1 : 0;
    }
    // The expected count is 1000 * 0.3 = 300 with a standard deviation of about 14.5, so 60 allows
    // roughly four deviations.
    EXPECT_NEAR(passed, 300, 60);
    // The same seed replays the same values.
    engine().random().reseed(7);
    // With a million possible values, two equal draws by chance are very unlikely, so equality
    // shows the replay.
    const int a = Helpers::getRandRange(0, 1000000);
    engine().random().reseed(7);
    EXPECT_EQ(Helpers::getRandRange(0, 1000000), a);
}

TEST_F(HelpersTintTest, DateFollowsTheWallClock) {
    game.wallClock().set(1'700'000'000.0);  // 2023-11-14 22:13:20 UTC
    std::time_t t = 1'700'000'000;
    std::tm local{};
    // The date is the local one: at 22:13 UTC a zone two hours ahead is already on the 15th. The
    // expected text therefore goes through the machine's own time zone.
    localtime_r(&t, &local);
    char expected[48];
    // tm_year counts from 1900 and tm_mon from 0, so 123 and 10 print as 2023 and 11.
    std::snprintf(expected, sizeof expected, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    EXPECT_EQ(Helpers::getCurrentDateString(), expected);
    EXPECT_EQ(Helpers::getCurrentDateString().size(), 8u);
}

}  // namespace
}  // namespace plimora
