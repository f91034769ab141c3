/*
 * Steps popup animations through time and compares the sprite's scale and alpha with tables of
 * expected values. The fixture's check builds a fresh popup, starts the animation on an action
 * runner and advances the game from sample to sample, so a table must list its samples by rising
 * time. The placement test runs no frames: it looks at what creating an opening animation has
 * already done to the sprite.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/KitFixture.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "engine/ActionRunner.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"

namespace plimora {
namespace {

class PopupAnimationTest : public kit::KitTest {
  protected:
    struct Sample {
        float at;  // seconds since the start
        float scaleX, scaleY, alpha;
    };

    // Runs the animation of a fresh popup and checks the sprite at each sample time.
    void check(const std::function<engine::ActionPtr(Popup&)>& animation, float startScale,
               const std::vector<Sample>& samples) {
        PopupManager manager(400, 600);
        auto& e = root().addChild(engine::Entity::create("p"));
        auto& sprite = e.emplace<engine::ImageSprite>(texture(100, 50));
        sprite.setScale(startScale);
        auto& popup = e.emplace<Popup>("p");
        e.emplace<engine::ActionRunner>().run(animation(popup));
        float t = 0;
        for (const auto& s : samples) {
            // The small slack absorbs float error in the summed steps; without it a sum just under
            // 0.3 would run one frame too many. A sample at 0 runs no frame and sees the starting
            // state.
            while (t + 1e-4f < s.at) {
                game.frames(1, 0.025f);
                t += 0.025f;
            }
            EXPECT_NEAR(sprite.scaleX.get(), s.scaleX, 2e-3) << "at " << s.at;
            EXPECT_NEAR(sprite.scaleY.get(), s.scaleY, 2e-3) << "at " << s.at;
            EXPECT_NEAR(sprite.alpha.get(), s.alpha, 2e-3) << "at " << s.at;
        }
        e.dispose();
    }
};

TEST_F(PopupAnimationTest, OpeningsPlaceTheSpriteAtTheCentre) {
    // The popup is not handed the manager, yet its centre comes from the manager's size: 400 by
    // 600 gives 200 and 300.
    PopupManager manager(400, 600);
    for (const auto& animation : {&PopupAnimation::none, &PopupAnimation::tvIn, &PopupAnimation::fadeIn,
                                  &PopupAnimation::elasticIn}) {
        engine::Entity e;
        auto& sprite = e.emplace<engine::ImageSprite>(texture(100, 50));
        auto& popup = e.emplace<Popup>("p");
        EXPECT_EQ(popup.widthCenter, 200);
        EXPECT_EQ(popup.heightCenter, 300);
        (void)animation(popup);
        EXPECT_EQ(sprite.x.get(), 200);
        EXPECT_EQ(sprite.y.get(), 300);
        // Half of the 100 by 50 texture, so the sprite's middle lies on the centre point.
        EXPECT_EQ(sprite.anchorX.get(), 50);
        EXPECT_EQ(sprite.anchorY.get(), 25);
    }
}

TEST_F(PopupAnimationTest, TvInAndTvOut) {
    check(PopupAnimation::tvIn, 1,
          {{0.0f, 0, 0, 1},
           {0.1f, 0.5f, 0.005f, 1},
           {0.2f, 1, 0.01f, 1},
           {0.25f, 1, 0.505f, 1},
           {0.3f, 1, 1, 1}});
    check(PopupAnimation::tvOut, 1,
          {{0.05f, 1, 0.505f, 1}, {0.1f, 1, 0.01f, 1}, {0.2f, 0.5f, 0.005f, 1}, {0.3f, 0, 0, 1}});
}

// Starts at 0.75 because a start of 1 could not tell a kept scale from one reset to 1.
TEST_F(PopupAnimationTest, FadeInKeepsTheScale) {
    check(PopupAnimation::fadeIn, 0.75f,
          {{0.0f, 0.75f, 0.75f, 0}, {0.15f, 0.75f, 0.75f, 0.5f}, {0.3f, 0.75f, 0.75f, 1}});
}

TEST_F(PopupAnimationTest, ElasticInAndBackOut) {
    // At 0.25 s backOut is halfway through its 0.5 s. backIn is negative there, so one minus it
    // exceeds 1.
    const float overshoot = 1 - engine::Easing::backIn(0.5f);
    check(PopupAnimation::elasticIn, 1, {{0.0f, 0, 0, 1}, {1.0f, 1, 1, 1}});
    check(PopupAnimation::backOut, 1, {{0.25f, overshoot, overshoot, 1}, {0.5f, 0, 0, 1}});
    EXPECT_GT(overshoot, 1) << "back-in first swells the popup";
}

}  // namespace
}  // namespace plimora
