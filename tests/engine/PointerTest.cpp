/*
 * Checks how pointer and touch input travels through a tree of sprites. The fixture nests a button
 * in a panel and logs every signal of both, along with the global press and release, so one string
 * shows who was told and in which order. Points are submitted straight to the Pointer, which finds
 * the hit sprite, sends enter and leave, then delivers from that sprite outwards and finally to
 * its own signals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Pointer.h"
#include "engine/Sprite.h"
#include "support/BoxSprite.h"

namespace engine {
namespace {

using Box = support::BoxSprite;

// root > panel (200x200 at 0,0) > button (50x50 at 10,10)
struct PointerFixture : ::testing::Test {
    // Members are initialised in the order they are declared, and each one builds on those above:
    // the pointer needs root, the panel needs its entity, the button's entity needs the panel's.
    // Reordering them would use objects that do not exist yet.
    EntityPtr root = Entity::create("root");
    Pointer pointer{root.get()};
    Entity& panelEntity = root->addChild(Entity::create("panel"));
    Box& panel = panelEntity.add(std::make_unique<Box>(200, 200));
    Entity& buttonEntity = panelEntity.addChild(Entity::create("button"));
    Box& button = buttonEntity.add(std::make_unique<Box>(50, 50));
    std::string log;

    PointerFixture() {
        button.setXY(10, 10);
        watch(panel, "panel");
        watch(button, "button");
        pointer.down.connect(
            [this](const PointerEvent& e) { log += std::string("global.down(") + hitName(e) + ") "; });
        pointer.up.connect([this](const PointerEvent&) { log += "global.up "; });
    }
    static const char* hitName(const PointerEvent& e) {
        // The hit is a handle, so "none" covers two cases: nothing was under the pointer, or a
        // listener has since disposed the sprite that was.
        if (!e.hit.get()) return "none";
        return e.hit->owner()->name().c_str();
    }
    void watch(Sprite& s, const std::string& name) {
        // The name is captured by value because the parameter is gone once watch returns, while
        // the listeners stay connected.
        s.pointerDown.connect([this, name](const PointerEvent&) { log += name + ".down "; });
        s.pointerUp.connect([this, name](const PointerEvent&) { log += name + ".up "; });
        s.pointerMove.connect([this, name](const PointerEvent&) { log += name + ".move "; });
        s.pointerIn.connect([this, name](const PointerEvent&) { log += name + ".in "; });
        s.pointerOut.connect([this, name](const PointerEvent&) { log += name + ".out "; });
    }
};

TEST_F(PointerFixture, PressGoesToTheHitSpriteThenItsAncestorsThenGlobally) {
    pointer.submitDown(20, 20);
    // Enter runs from the outside in, the press from the inside out.
    EXPECT_EQ(log, "panel.in button.in button.down panel.down global.down(button) ");
    log.clear();
    pointer.submitUp(20, 20);
    EXPECT_EQ(log, "button.up panel.up global.up ");
}

TEST_F(PointerFixture, PressOutsideEverySpriteIsOnlyGlobal) {
    pointer.submitDown(500, 500);
    EXPECT_EQ(log, "global.down(none) ");
    EXPECT_TRUE(pointer.isDown());
}

TEST_F(PointerFixture, StoppingPropagationEndsTheDelivery) {
    // Runs ahead of the fixture's own listener, yet button.down is still logged. Stopping
    // therefore cuts off the panel and the global signal, not the other listeners of the same
    // sprite.
    button.pointerDown.connect([](const PointerEvent& e) { e.stopPropagation(); }, /*prepend=*/true);
    pointer.submitDown(20, 20);
    EXPECT_EQ(log, "panel.in button.in button.down ");
}

TEST_F(PointerFixture, EventCarriesViewPointAndCurrentTarget) {
    std::string currents;
    auto record = [&](const PointerEvent& e) {
        currents += e.current->owner()->name() + " ";
        // The point is the same at both stops and not relative to the sprite; measured from the
        // button's corner it would be (20, 30).
        EXPECT_FLOAT_EQ(e.viewX, 30);
        EXPECT_FLOAT_EQ(e.viewY, 40);
        EXPECT_EQ(e.hit.get(), &button);
    };
    button.pointerDown.connect(record);
    panel.pointerDown.connect(record);
    pointer.submitDown(30, 40);
    EXPECT_EQ(currents, "button panel ");
}

TEST_F(PointerFixture, EnterAndLeaveFollowThePointer) {
    pointer.submitMove(100, 100);
    EXPECT_EQ(log, "panel.in panel.move ");
    log.clear();
    pointer.submitMove(20, 20);
    // Moving onto the button does not leave the panel, since the button is its child.
    EXPECT_EQ(log, "button.in button.move panel.move ");
    log.clear();
    pointer.submitMove(100, 100);
    EXPECT_EQ(log, "button.out panel.move ");
    log.clear();
    pointer.submitMove(500, 500);
    EXPECT_EQ(log, "panel.out ");
}

TEST_F(PointerFixture, HiddenAndDisabledSpritesAreSkippedForTheirAncestors) {
    button.setVisible(false);
    pointer.submitDown(20, 20);
    EXPECT_EQ(log, "panel.in panel.down global.down(panel) ");
    pointer.submitUp(20, 20);
    log.clear();
    panel.setPointerEnabled(false);
    pointer.submitDown(20, 20);
    // Disabling the panel sends no leave by itself; it comes with the next press, which now hits
    // nothing.
    EXPECT_EQ(log, "panel.out global.down(none) ");
}

TEST_F(PointerFixture, ListenerDisposingTheHitEntityStillReachesLiveAncestors) {
    // Connected after the fixture's listener, so button.down is logged before the entity goes.
    button.pointerDown.connect([this](const PointerEvent&) { buttonEntity.dispose(); });
    pointer.submitDown(20, 20);
    EXPECT_EQ(log, "panel.in button.in button.down panel.down global.down(none) ");
    EXPECT_EQ(panelEntity.childCount(), 0u);
    log.clear();
    // The button is gone, so the release hits the panel beneath the same point.
    pointer.submitUp(20, 20);
    EXPECT_EQ(log, "panel.up global.up ");
}

TEST_F(PointerFixture, IsDownIsAlreadyFalseWhenTheReleaseIsHeard) {
    // Starts as true so that the test also fails if the release is never heard.
    bool downDuringUp = true;
    pointer.up.connect([&](const PointerEvent&) { downDuringUp = pointer.isDown(); });
    pointer.submitDown(20, 20);
    pointer.submitUp(300, 300);
    EXPECT_FALSE(downDuringUp);
    EXPECT_FALSE(pointer.isDown());
}

TEST_F(PointerFixture, FirstTouchDrivesThePointerAndReleaseSendsNoLeave) {
    int touchDowns = 0;
    pointer.touchDown.connect([&](const Pointer::TouchPoint&) { ++touchDowns; });
    pointer.submitTouchDown(7, 20, 20);
    pointer.submitTouchDown(8, 100, 100);  // a second finger: tracked, not a press
    EXPECT_EQ(touchDowns, 2);
    EXPECT_EQ(pointer.touchPoints().size(), 2u);
    EXPECT_EQ(log, "panel.in button.in button.down panel.down global.down(button) ");
    log.clear();

    pointer.submitTouchMove(8, 120, 120);
    pointer.submitTouchUp(8, 120, 120);
    // The second finger neither moves nor releases the pointer, which stays down for as long as
    // finger 7 does.
    EXPECT_EQ(log, "");
    EXPECT_TRUE(pointer.isDown());

    pointer.submitTouchUp(7, 20, 20);
    EXPECT_EQ(log, "button.up panel.up global.up ");
    EXPECT_FALSE(pointer.isDown());
    EXPECT_TRUE(pointer.touchPoints().empty());

    log.clear();
    pointer.submitTouchDown(9, 100, 100);  // the next press elsewhere sends the leave
    // The button was still counted as entered after the finger lifted, so its leave arrives now.
    // The panel was never left and gets no second enter.
    EXPECT_EQ(log, "button.out panel.down global.down(panel) ");
}

TEST_F(PointerFixture, BackKeyIsSignalled) {
    int backs = 0;
    pointer.backPressed.connect([&] { ++backs; });
    pointer.submitBack();
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace engine
