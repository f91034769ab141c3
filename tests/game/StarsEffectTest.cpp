// The star flight on the played scene: it credits exactly its amount (spread over at most 1000
// pictures), the rest at once when it is cut short, nothing for an amount at or below zero.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Entity.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/StarsEffect.h"
#include "game/TopBar.h"
#include "game/gui/HudBarsFixture.h"

namespace plimora {
namespace {

class StarsEffectTest : public HudBarsFixture {
  protected:
    // The play scene has to be running before a launch, which hangs the effect under
    // GameScene::instance's owner.
    void SetUp() override {
        HudBarsFixture::SetUp();
        startPlay();
    }
    // A new effect under the play scene's own entity, as a special present makes it.
    engine::Entity& launch(int amount, float x, float y, int* finishedCount) {
        auto entity = engine::Entity::create("stars_effect");
        auto& effect = entity->emplace<StarsEffect>(amount, x, y);
        // The effect keeps the bare pointer, so the counter must outlive the flight.
        effect.finished.connect([finishedCount] { ++*finishedCount; });
        // The scene's entity takes ownership; the returned reference is good until the flight ends
        // or is disposed of.
        return GameScene::instance->owner()->addChild(std::move(entity));
    }
    static int starsFlying(const engine::Entity& e) { return static_cast<int>(e.childCount()); }
};

TEST_F(StarsEffectTest, EachFlightCreditsExactlyItsAmountAndGoesAway) {
    const engine::Vec2 target = TopBar::starTarget();
    struct Case {
        int amount;
        float x, y;
        int pictures;
        int credited;
    };
    // Above 1000 the pictures stay at 1000 and some carry more: for 1500, 500 carry 2 and 500
    // carry 1; for 2003, 997 carry 2 and 3 carry 3.
    const std::vector<Case> cases = {
        {20, 270, 700, 20, 20},
        {999, 100, 900, 999, 999},
        {1000, 270, 700, 1000, 1000},
        {1500, 270, 700, 1000, 1500},
        {2003, 50, 50, 1000, 2003},
        {0, 270, 700, 0, 0},
        {-7, 270, 700, 0, 0},
        // Start and target in one place: no bend, and still every star credits.
        {12, target.x, target.y, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const double before = Resources::stars.get();
        int finished = 0;
        engine::Entity& e = launch(c.amount, c.x, c.y, &finished);
        // The entity removes itself at the end, when e would dangle; the handle then reads null
        // instead.
        const core::Handle<engine::Entity> handle = e.handle();
        game().frames(1);
        // Skipped for amounts at or below zero, where no picture flies and e may no longer be
        // there.
        if (c.pictures > 0) {
            EXPECT_EQ(starsFlying(e), c.pictures);
            EXPECT_EQ(Resources::stars.get(), before);
        }
        game().advanceSeconds(0.7);
        if (c.amount > 0) {
            EXPECT_LT(Resources::stars.get(), before + c.credited) << "the swarm lands over time";
        }
        game().advanceSeconds(2.5);
        EXPECT_EQ(Resources::stars.get(), before + c.credited);
        // Holds for 0 and -7 too: an effect with nothing to credit still reports its end once.
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(handle.get(), nullptr);
    }
}

TEST_F(StarsEffectTest, AFlightCutShortCreditsTheStarsStillInTheAir) {
    // At 0.0 the swarm has barely started; at the later cuts part of the credit may already be in,
    // and dispose adds just the remainder.
    for (double cutAfter : {0.0, 0.5, 1.0, 1.6}) {
        SCOPED_TRACE(cutAfter);
        const double before = Resources::stars.get();
        int finished = 0;
        engine::Entity& e = launch(1500, 270, 700, &finished);
        game().frames(1);
        game().advanceSeconds(cutAfter);
        e.dispose();
        EXPECT_EQ(Resources::stars.get(), before + 1500);
        // Time runs on past a full flight to show that a star credited by the cut is not credited
        // a second time.
        game().advanceSeconds(3);
        EXPECT_EQ(Resources::stars.get(), before + 1500);
    }
}

TEST_F(StarsEffectTest, TheCreditsOfOneFlightAddUpToItsAmount) {
    for (int amount : {1, 999, 1000, 1001, 1999, 123457}) {
        SCOPED_TRACE(amount);
        // The same cap as in a flight, so n is the number of pictures that share the amount.
        const int n = std::min(amount, StarsEffect::MAX_STARS);
        long long sum = 0;
        int lowest = amount, highest = 0;
        for (int i = 0; i < n; ++i) {
            const int c = StarsEffect::creditOf(i, n, amount);
            sum += c;
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        }
        EXPECT_EQ(sum, amount);
        // The shares are as even as whole numbers allow: 123457 over 1000 pictures gives 457 of
        // them 124 and 543 of them 123.
        EXPECT_LE(highest - lowest, 1);
    }
}

}  // namespace
}  // namespace plimora
