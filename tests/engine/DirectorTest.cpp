/*
 * Drives a Director's stack of scenes through push, pop and unwind, with and without transitions,
 * and checks which scenes are in the entity tree at each moment. Scenes report their shown and
 * hidden signals into one shared log string, so a single comparison proves both which signals came
 * and their order. Time passes only through frames(), which updates the root; the director and the
 * attached scenes get their updates from there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Entity.h"
#include "engine/FadeTransition.h"
#include "engine/Scene.h"
#include "engine/SlideTransition.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Counts the updates its entity receives, which tells whether a scene is really in the tree. It
// holds a reference, so the counter must outlive the updates.
class Ticker : public Component {
  public:
    explicit Ticker(int& count) : count_(count) {}
    [[nodiscard]] std::string_view name() const override { return "Ticker"; }
    void onUpdate(float) override { ++count_; }

  private:
    int& count_;
};

struct DirectorFixture : ::testing::Test {
    // Declared before the director because members are initialised in order and the director is
    // created inside this tree, which owns it.
    EntityPtr root = Entity::create("root");
    // The size of 100 by 50 is what the slide test's halfway positions are derived from.
    Director& director =
        root->addChild(Entity::create("director")).add(std::make_unique<Director>(100.0f, 50.0f));
    std::string log;

    // The signals are connected before the scene reaches the director, so even its first shown is
    // logged. The name is captured by copy because the lambdas live longer than this call.
    EntityPtr scene(const std::string& name, int* ticks = nullptr) {
        EntityPtr e = Entity::create(name);
        Scene& marker = e->emplace<Scene>();
        marker.shown.connect([this, name] { log += name + ".shown "; });
        marker.hidden.connect([this, name] { log += name + ".hidden "; });
        if (ticks) e->emplace<Ticker>(*ticks);
        return e;
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) root->update(dt);
    }
    // Scenes in the tree are children of the director's owner, so this can be lower than
    // scenes().size(), which also counts the covered ones.
    std::size_t attached() const { return director.owner()->childCount(); }
};

TEST_F(DirectorFixture, OnlyTheTopSceneIsInTheTree) {
    int aTicks = 0, bTicks = 0;
    director.pushScene(scene("a", &aTicks));
    director.pushScene(scene("b", &bTicks));
    EXPECT_EQ(log, "a.shown a.hidden b.shown ");
    EXPECT_EQ(director.topScene()->name(), "b");
    EXPECT_EQ(director.scenes().size(), 2u);
    EXPECT_EQ(attached(), 1u);
    frames(1, 0.1f);
    // Scene a is still on the stack but detached, so the frame does not reach it.
    EXPECT_EQ(aTicks, 0);
    EXPECT_EQ(bTicks, 1);

    // A handle reads as null once its entity is destroyed, which lets the test see that popping
    // disposes the scene.
    const core::Handle<Entity> b(director.topScene());
    log.clear();
    director.popScene();
    EXPECT_EQ(log, "b.hidden a.shown ");
    EXPECT_EQ(b.get(), nullptr);
    frames(1, 0.1f);
    EXPECT_EQ(aTicks, 1);
}

TEST_F(DirectorFixture, FadeRunsOnFramesWithBothScenesShown) {
    director.pushScene(scene("a"));
    director.pushScene(scene("b"), std::make_unique<FadeTransition>(1.0f));
    // The scene helper adds no sprite, so a non-null one here means that starting the fade
    // supplied it. The new scene already counts as the top while it fades in.
    Sprite* b = director.topScene()->sprite();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(director.isTransitioning());
    EXPECT_EQ(attached(), 2u);
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(b->alpha, 0.5f);
    // Halfway through, a.hidden and b.shown are both still to come; they are sent when the fade
    // ends.
    EXPECT_EQ(log, "a.shown ");
    frames(1, 0.5f);
    EXPECT_FALSE(director.isTransitioning());
    EXPECT_FLOAT_EQ(b->alpha, 1);
    EXPECT_EQ(attached(), 1u);
    EXPECT_EQ(log, "a.shown a.hidden b.shown ");
}

TEST_F(DirectorFixture, SlideMovesBothScenesByTheDirectorSize) {
    // A slide moves both scenes by the full director size, so halfway is 50 across or 25 down.
    // From the right, the new scene goes from 100 to 0 and the old one from 0 to -100.
    const struct {
        SlideFrom from;
        float outX, outY, inX, inY;  // halfway positions of the old and the new scene
    } cases[] = {
        {SlideFrom::Right, -50, 0, 50, 0},
        {SlideFrom::Left, 50, 0, -50, 0},
        {SlideFrom::Bottom, 0, -25, 0, 25},
        {SlideFrom::Top, 0, 25, 0, -25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // Unwinding drops the scenes of the previous round, so each case starts with a stack of
        // one.
        director.unwindToScene(scene("old"));
        // The old scene is given its sprite here so the test can keep a reference to it; the scene
        // stays on the stack under the new one, so the reference holds for the whole round.
        Sprite& old = director.topScene()->emplace<Sprite>();
        // The null easing gives linear motion, which is why half the time means half the distance.
        director.pushScene(scene("new"), std::make_unique<SlideTransition>(1.0f, nullptr, c.from));
        Sprite& fresh = *director.topScene()->sprite();
        frames(1, 0.5f);
        EXPECT_FLOAT_EQ(old.x, c.outX);
        EXPECT_FLOAT_EQ(old.y, c.outY);
        EXPECT_FLOAT_EQ(fresh.x, c.inX);
        EXPECT_FLOAT_EQ(fresh.y, c.inY);
        frames(1, 0.5f);
        EXPECT_FLOAT_EQ(fresh.x, 0);
        EXPECT_FLOAT_EQ(fresh.y, 0);
        EXPECT_FLOAT_EQ(old.x, 0);  // put back to rest for when it shows again
        EXPECT_EQ(attached(), 1u);
    }
}

TEST_F(DirectorFixture, UnwindDisposesEveryOlderSceneAfterItsTransition) {
    director.pushScene(scene("a"));
    director.pushScene(scene("b"));
    const core::Handle<Entity> a(director.scenes()[0]);
    const core::Handle<Entity> b(director.scenes()[1]);
    director.unwindToScene(scene("c"), std::make_unique<FadeTransition>(0.2f));
    EXPECT_EQ(a.get(), nullptr);  // beneath the top: at once
    EXPECT_NE(b.get(), nullptr);  // the top leaves through the fade
    // The step equals the fade's whole length, so a single frame finishes it and disposes the
    // outgoing scene.
    frames(1, 0.2f);
    EXPECT_EQ(b.get(), nullptr);
    ASSERT_EQ(director.scenes().size(), 1u);
    EXPECT_EQ(director.topScene()->name(), "c");
}

TEST_F(DirectorFixture, NewChangeCompletesTheRunningTransitionFirst) {
    director.pushScene(scene("a"));
    director.pushScene(scene("b"), std::make_unique<FadeTransition>(1.0f));
    Sprite* b = director.topScene()->sprite();
    frames(1, 0.2f);
    // This push comes 0.2 s into a one-second fade. The fade is brought to its end first, so b
    // gets full alpha and its shown signal before it is hidden again in favour of c.
    director.pushScene(scene("c"));
    EXPECT_FLOAT_EQ(b->alpha, 1);
    EXPECT_EQ(log, "a.shown a.hidden b.shown b.hidden c.shown ");
    EXPECT_EQ(director.scenes().size(), 3u);
    EXPECT_EQ(attached(), 1u);
}

TEST_F(DirectorFixture, DisposedTopSceneGivesWayToTheOneBeneath) {
    int aTicks = 0;
    director.pushScene(scene("a", &aTicks));
    director.pushScene(scene("b"));
    // The scene is disposed behind the director's back, without popScene(). The log is cleared
    // afterwards so that only the director's reaction on the next frame is compared.
    director.topScene()->dispose();
    log.clear();
    frames(2, 0.1f);
    EXPECT_EQ(log, "a.shown ");
    EXPECT_EQ(aTicks, 2);  // back in the tree in the very frame that noticed
    EXPECT_EQ(director.topScene()->name(), "a");
    // Popping the last scene is allowed and leaves a null top and an empty stack.
    director.popScene();
    EXPECT_EQ(director.topScene(), nullptr);
    EXPECT_TRUE(director.scenes().empty());
}

}  // namespace
}  // namespace engine
