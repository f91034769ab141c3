/*
 * Drives Share against a simulated share sheet and a hand-moved clock, and checks both the picture
 * handed over and the single yes or no that comes back. Share keeps static state, so the fixture
 * gives it the sheet, renderer and timers before each test and resets it afterwards. A test sets
 * the sheet's behaviour, calls shareImage with a sprite and then moves time with phone.advance.
 * The answer is read from the returned result, and the pixels from the request the sheet recorded.
 */
#include <gtest/gtest.h>

#include <string>

#include "KitFixture.h"
#include "common/Share.h"
#include "core/Log.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using engine::Color;
using platform::ShareOutcome;

constexpr auto kTimeout = 10s;
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

class ShareTest : public kit::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        init();
    }
    // Runs before the fixture's members are destroyed, so Share is reset while the sheet and
    // timers it was given still exist.
    void TearDown() override { Share::reset(); }
    void init() {
        Share::useServices(sheet(), renderer(), phone.timers, kTimeout);
        Share::init();
    }

    platform::SimulatedShareSheet& sheet() { return phone.run.services().share(); }
    // A red picture of 100.7 x 50.2 natural pixels, placed and anchored off its corner, with a blue child
    // square at (10, 10).
    engine::Entity& picture() {
        auto entity = engine::Entity::create("picture");
        auto& fill = entity->emplace<engine::FillSprite>(kRed, 100.7f, 50.2f);
        fill.setXY(30, 40).setAnchor(20, 10);
        auto child = engine::Entity::create("badge");
        // The badge covers pixels 10 to 14 in both directions, which is why the first test looks
        // for blue at (12, 12).
        child->emplace<engine::FillSprite>(kBlue, 5.f, 5.f).setXY(10, 10);
        entity->addChild(std::move(child));
        return root().addChild(std::move(entity));
    }

    // Declared before phone, which is built from its path and has to be destroyed before the
    // directory goes.
    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
};

TEST_F(ShareTest, ThePictureGoesToTheSheetAtItsNaturalSizeAndTheSpriteStaysWhereItWas) {
    auto& sprite = *picture().sprite();
    auto result = Share::shareImage(std::nullopt, std::string(), sprite);
    EXPECT_FALSE(result.settled()) << "the sheet answers later";
    EXPECT_EQ(sprite.x.get(), 30);
    EXPECT_EQ(sprite.y.get(), 40);
    EXPECT_EQ(sprite.anchorX.get(), 20);
    EXPECT_EQ(sprite.anchorY.get(), 10);

    ASSERT_EQ(sheet().requests().size(), 1u);
    const auto& shared = sheet().requests().front();
    EXPECT_EQ(shared.title, "My Vedoro");
    EXPECT_EQ(shared.text, "") << "an empty text stays empty";
    // The fraction is cut off, not rounded: 100.7 gives 100, where rounding would give 101.
    EXPECT_EQ(shared.picture.width, 100);
    EXPECT_EQ(shared.picture.height, 50);
    const auto pixel = [&shared](int x, int y) {
        // Four bytes a pixel, rows without padding: (12, 12) in a picture 100 wide starts at byte
        // (12 * 100 + 12) * 4 = 4848.
        const auto* p = &shared.picture.rgba[(static_cast<std::size_t>(y) * shared.picture.width + x) * 4];
        return Color{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), kRed) << "drawn from its own top-left corner";
    EXPECT_EQ(pixel(99, 49), kRed);
    EXPECT_EQ(pixel(12, 12), kBlue) << "with its children";

    bool answer = false;
    result.then([&answer](bool ok) { answer = ok; });
    phone.advance(1s);
    EXPECT_TRUE(answer);
    EXPECT_EQ(result.value(), true);
}

TEST_F(ShareTest, EveryOtherAnswerAndNoAnswerAreFalse) {
    struct Case {
        ShareOutcome outcome;
        std::chrono::milliseconds delay;
        // Time from the call to the moment the result must settle; the loop looks 20 ms before and
        // 20 ms after it.
        std::chrono::milliseconds settledAfter;
        bool shared;
    };
    const Case cases[] = {
        {ShareOutcome::Cancelled, 300ms, 300ms, false},
        {ShareOutcome::Failed, 300ms, 300ms, false},
        {ShareOutcome::Never, 300ms, kTimeout, false},
        {ShareOutcome::Shared, kTimeout + 5s, kTimeout, false},  // too late: the time-out answered first
    };
    auto& sprite = *picture().sprite();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        sheet().behaviour().outcome = c.outcome;
        sheet().behaviour().delay = c.delay;
        auto result = Share::shareImage("Title", "Text", sprite);
        phone.advance(c.settledAfter - 20ms);
        EXPECT_FALSE(result.settled());
        phone.advance(40ms);
        EXPECT_EQ(result.value(), c.shared);
        // Goes past both the sheet's delay and the time-out. In the last case the sheet answers at
        // 15 s, after the result settled as false at 10 s, and that late success must not change
        // it.
        phone.advance(c.delay + kTimeout);
        EXPECT_EQ(result.value(), c.shared) << "the first answer stays";
    }
    EXPECT_EQ(sheet().requests().back().title, "Title");
}

TEST_F(ShareTest, NoSharingOrNoPictureAnswersFalseBeforeTheCallReturns) {
    auto& sprite = *picture().sprite();
    sheet().behaviour().available = false;
    auto unavailable = Share::shareImage("t", "x", sprite);
    EXPECT_EQ(unavailable.value(), false);
    // Starts as true, so only a continuation really called with false can change it.
    bool heard = true;
    unavailable.then([&heard](bool shared) { heard = shared; });
    EXPECT_FALSE(heard) << "a continuation added afterwards still gets the answer";

    sheet().behaviour().available = true;
    // Cut to whole pixels, a width of 0.6 is 0, so there is nothing to draw although the height is
    // 30.
    engine::FillSprite sliver(kRed, 0.6f, 30.f);
    EXPECT_EQ(Share::shareImage("t", "x", sliver).value(), false) << "a picture below one pixel";
    EXPECT_TRUE(Share::convertImageSpriteToBitmapData(sliver).empty());
    EXPECT_TRUE(sheet().requests().empty());

    Share::reset();
    sheet().behaviour().supported = false;
    init();
    EXPECT_FALSE(Share::isShareSupported);
    EXPECT_EQ(Share::shareImage("t", "x", sprite).value(), false);
    EXPECT_TRUE(sheet().requests().empty());
}

TEST_F(ShareTest, ASpriteOfNoEntityIsDrawnAlone) {
    engine::FillSprite lone(kBlue, 8.f, 4.f);
    // The position lies far outside an 8 x 4 bitmap, so blue in both corners shows that placement
    // and anchor do not shift the drawing.
    lone.setXY(500, 500).setAnchor(4, 2);
    const engine::Image bitmap = Share::convertImageSpriteToBitmapData(lone);
    ASSERT_EQ(bitmap.width(), 8);
    ASSERT_EQ(bitmap.height(), 4);
    EXPECT_EQ(bitmap.pixel(0, 0), kBlue);
    EXPECT_EQ(bitmap.pixel(7, 3), kBlue);
    EXPECT_EQ(lone.x.get(), 500);
    EXPECT_EQ(lone.anchorX.get(), 4);
}

}  // namespace
}  // namespace plimora
