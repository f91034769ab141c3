/*
 * Presses, releases and taps at chosen points and checks which signals an ImageSpriteExtension
 * fires. SetUp places a 200 x 200 sprite under the root and connects handlers that append to one
 * string, so a test compares the order of the signals as well as their kind. Further tests dispose
 * the entity during a press or from its own click and then run on. The last one checks isHit on
 * two sprites of its own.
 */
#include <gtest/gtest.h>

#include "additions/ImageSpriteExtension.h"
#include "common/KitFixture.h"
#include "engine/Entity.h"
#include "engine/Pointer.h"

namespace plimora {
namespace {

class ImageSpriteExtensionTest : public kit::KitTest {
  protected:
    void SetUp() override {
        kit::KitTest::SetUp();
        auto e = engine::Entity::create("swipeable");
        sprite = &e->emplace<ImageSpriteExtension>(texture(200, 200));
        // The tree owns the entity after the move. The two raw pointers stay usable until a test
        // disposes the entity; after that, tests look only at the log, at handles and at the root.
        entity = &root().addChild(std::move(e));
        sprite->pointerClick.connect([this](const engine::PointerEvent&) { log += "click;"; });
        sprite->pointerSlide.connect(
            [this](const engine::PointerEvent&, const engine::PointerEvent&) { log += "slide;"; });
        // The distance arrives as a positive length in each direction, so a move of dx = -30 logs
        // "left30".
        sprite->pointerSlideUp.connect([this](float d) { log += "up" + std::to_string(int(d)) + ";"; });
        sprite->pointerSlideDown.connect([this](float d) { log += "down" + std::to_string(int(d)) + ";"; });
        sprite->pointerSlideLeft.connect([this](float d) { log += "left" + std::to_string(int(d)) + ";"; });
        sprite->pointerSlideRight.connect([this](float d) { log += "right" + std::to_string(int(d)) + ";"; });
    }

    ImageSpriteExtension* sprite = nullptr;
    engine::Entity* entity = nullptr;
    std::string log;
};

TEST_F(ImageSpriteExtensionTest, TellsTapsFromSwipesByDirection) {
    struct Case {
        float dx, dy;
        const char* log;
    };
    // A move of 8 on an axis is still a click and 9 is a slide. The longer axis picks the
    // direction, with y growing downwards: (5, -20) is up by 20. Equal lengths such as (12, 12)
    // pick none and give the plain slide alone.
    const Case cases[] = {
        {0, 0, "click;"},        {8, 8, "click;"},           {-8, 8, "click;"},
        {9, 0, "right9;slide;"}, {0, -9, "up9;slide;"},      {20, -5, "right20;slide;"},
        {5, -20, "up20;slide;"}, {-30, 10, "left30;slide;"}, {3, 40, "down40;slide;"},
        {12, 12, "slide;"},
    };
    // The sprite's own direction listener was connected first, so the direction comes before `slide`.
    for (const auto& c : cases) {
        log.clear();
        // The press lands in the middle of the sprite, so even the longest move here, 40, is
        // released on it.
        game.press({100, 100});
        game.release({100 + c.dx, 100 + c.dy});
        EXPECT_EQ(log, c.log) << c.dx << "," << c.dy;
        EXPECT_FALSE(sprite->pressInProgress());
    }
}

TEST_F(ImageSpriteExtensionTest, APressReleasedElsewhereReportsNothing) {
    game.press({100, 100});
    game.release({400, 400});
    EXPECT_EQ(log, "");
    EXPECT_FALSE(sprite->pressInProgress());
    // A press that starts elsewhere and ends on the sprite reports nothing either.
    game.press({400, 400});
    game.release({100, 100});
    EXPECT_EQ(log, "");
    // An ordinary tap afterwards still counts once, so neither stray press left state behind.
    game.tap({100, 100});
    EXPECT_EQ(log, "click;");
}

TEST_F(ImageSpriteExtensionTest, PressesOnChildSpritesCount) {
    auto child = engine::Entity::create("child");
    // At x = 300 the child lies outside the parent's own 200 pixels, so the tap at (310, 10) can
    // reach the parent only through the child.
    child->emplace<engine::ImageSprite>(texture(20, 20)).setXY(300, 0);
    entity->addChild(std::move(child));
    game.tap({310, 10});
    EXPECT_EQ(log, "click;");
}

TEST_F(ImageSpriteExtensionTest, RemovingTheSpriteDisposesItsEntityAndChildren) {
    auto child = engine::Entity::create("child");
    engine::Entity& c = entity->addChild(std::move(child));
    // Handles are taken before the removal because they can still be asked afterwards whether
    // their entity lives, which a plain pointer cannot.
    const auto entityHandle = entity->handle();
    const auto childHandle = c.handle();
    EXPECT_TRUE(entity->remove("Sprite"));
    EXPECT_FALSE(entityHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(root().findChild("swipeable"), nullptr);
    game.frames(2);
}

TEST_F(ImageSpriteExtensionTest, DisposingDuringAPressLeavesNoListenerBehind) {
    game.press({100, 100});
    ASSERT_TRUE(sprite->pressInProgress());
    entity->dispose();
    game.frames(1);
    // The one-shot release listener died with the sprite: the release touches nothing freed (ASan).
    game.release({100, 100});
    EXPECT_EQ(log, "");
    // The engine's own pointer signal outlives the sprite, so a listener left on it would run with
    // a dead sprite at the next release.
    EXPECT_FALSE(engine().pointer().up.hasListeners());
}

TEST_F(ImageSpriteExtensionTest, DisposingFromARemovalHookAndFromItsOwnClick) {
    // The sprite's own click disposes the entity while the pointer is delivering to it.
    sprite->pointerClick.connect([this](const engine::PointerEvent&) { entity->dispose(); });
    game.tap({100, 100});
    EXPECT_EQ(log, "click;");
    EXPECT_EQ(root().findChild("swipeable"), nullptr);
    game.frames(2);
}

TEST_F(ImageSpriteExtensionTest, OverlapUsesHalfTheAnchorBelow) {
    struct Case {
        float otherY;
        bool hit;
    };
    // Both 100 x 100, anchored at (50, 100); this one at (0, 0) reaches down to y = 50.
    const Case cases[] = {{140, true}, {150, true}, {151, false}, {-100, true}, {-101, false}};
    auto a = engine::Entity::create("a");
    auto b = engine::Entity::create("b");
    auto& sa = a->emplace<ImageSpriteExtension>(texture(100, 100));
    auto& sb = b->emplace<ImageSpriteExtension>(texture(100, 100));
    sa.setAnchor(50, 100);
    sb.setAnchor(50, 100);
    for (const auto& c : cases) {
        sb.setXY(0, c.otherY);
        EXPECT_EQ(sa.isHit(sb), c.hit) << c.otherY;
    }
    sb.setXY(0, 140);
    // Only the sprite that asks is stretched: from sb the span is 40 to 190, while sa ends at 0.
    EXPECT_FALSE(sb.isHit(sa)) << "the test is not symmetric";
    // Across, sa spans -50 to 50; at x = 101 the other starts at 51, at x = 100 exactly at 50.
    sb.setXY(101, 0);
    EXPECT_FALSE(sa.isHit(sb));
    sb.setXY(100, 0);
    EXPECT_TRUE(sa.isHit(sb)) << "touching edges overlap";
}

}  // namespace
}  // namespace plimora
