/*
 * Runs scripts of actions on an entity tree and checks how time flows through them. A test hands
 * composed actions to the runner, then advances the root by fixed frames; the update reaches the
 * runner, which passes the time on to its actions. Steps leave traces in a log or counter, so the
 * tests can tell in which frame a step ran, or that it was dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ActionRunner.h"
#include "engine/AnimateBy.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Entity.h"
#include "engine/FirstOf.h"
#include "engine/Parallel.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

ActionPtr call(std::function<void()> fn) { return std::make_unique<CallFunction>(std::move(fn)); }
ActionPtr delay(float s) { return std::make_unique<Delay>(s); }
// The comma fold adds the steps from left to right, and that order is the order they run in. Each
// one is moved in, so the sequence takes over its ownership.
template <typename... A>
ActionPtr sequence(A... actions) {
    auto s = std::make_unique<Sequence>();
    (s->add(std::move(actions)), ...);
    return s;
}

// The members depend on their declaration order: the root owns the tree, and actor and runner are
// references into it. Time is always fed in at the root, so sibling entities are updated in the
// same frame as the runner.
struct Actions : ::testing::Test {
    EntityPtr root = Entity::create("root");
    Entity& actor = root->addChild(Entity::create("actor"));
    ActionRunner& runner = actor.emplace<ActionRunner>();
    std::string log;

    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) root->update(dt);
    }
};

TEST_F(Actions, SequencePassesLeftoverTimeToTheNextStep) {
    runner.run(sequence(delay(0.3f), call([&] { log += "a"; }), delay(0.3f), call([&] { log += "b"; })));
    // The first delay uses 0.3 of the 0.5 s and the remaining 0.2 s goes into the second, which
    // then needs only 0.1 s more.
    frames(1, 0.5f);
    EXPECT_EQ(log, "a");
    frames(1, 0.1f);
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(Actions, LeftoverReachesAnAnimation) {
    AnimatedFloat value(0);
    runner.run(sequence(delay(0.5f), std::make_unique<AnimateTo>(value, 10.0f, 1.0f)));
    // Half a second is left after the delay, half of the animation's length, hence 5 on the way
    // from 0 to 10.
    frames(1, 1.0f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(Actions, EmptySequenceFinishesAtOnce) {
    runner.run(sequence(std::make_unique<Sequence>(), call([&] { log += "after"; })));
    // Even a frame of no length must get through steps that need no time.
    frames(1, 0);
    EXPECT_EQ(log, "after");
}

TEST_F(Actions, ParallelEndsWithItsLongestMember) {
    auto parallel = std::make_unique<Parallel>();
    parallel->add(sequence(delay(0.2f), call([&] { log += "short "; }))).add(delay(0.5f));
    runner.run(sequence(std::move(parallel), call([&] { log += "end"; })));
    frames(1, 0.3f);
    EXPECT_EQ(log, "short ");
    frames(1, 0.3f);
    EXPECT_EQ(log, "short end");
}

TEST_F(Actions, FirstOfEndsWithTheFirstAndAbandonsTheRest) {
    auto first = std::make_unique<FirstOf>();
    first->add(delay(0.2f)).add(sequence(delay(0.5f), call([&] { log += "never "; })));
    runner.run(sequence(std::move(first), call([&] { log += "end"; })));
    // One second in all, well past the 0.5 s of the losing branch, so "never" would show up if
    // that branch were still being updated.
    frames(10, 0.1f);
    EXPECT_EQ(log, "end");
}

TEST_F(Actions, RepeatCountsRoundsAndCarriesTime) {
    int rounds = 0;
    runner.run(sequence(std::make_unique<Repeat>(sequence(delay(0.1f), call([&] { ++rounds; })), 3),
                        call([&] { log += "end"; })));
    // Three rounds use 0.3 s of this single frame; the rest is carried on, so the closing call
    // runs in the same update.
    frames(1, 1.0f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(log, "end");
}

TEST_F(Actions, RepeatForeverRunsAnInstantActionOncePerUpdate) {
    int calls = 0;
    // A round that takes no time could repeat without end inside one update, so the repeat has to
    // yield after each such round.
    runner.run(std::make_unique<Repeat>(call([&] { ++calls; })));
    frames(4, 0.1f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(runner.runningCount(), 1u);
    runner.stopAll();
    frames(1, 0.1f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(Actions, AnimateToAndByEndExactlyOnceOnTheirTargets) {
    AnimatedFloat x(2), y(2);
    int ends = 0;
    runner.run(sequence(std::make_unique<AnimateTo>(x, 10.0f, 0.3f, Easing::quadOut), call([&] { ++ends; })));
    runner.run(
        sequence(std::make_unique<AnimateBy>(y, 5.0f, 0.3f, Easing::sineInOut), call([&] { ++ends; })));
    frames(2, 0.1f);
    EXPECT_GT(x.get(), 2);
    EXPECT_LT(x.get(), 10);
    frames(5, 0.1f);
    // Compared exactly, not approximately: the last step has to set the target itself, here 10 and
    // 2 + 5 = 7, however far the frames overshoot 0.3 s.
    EXPECT_EQ(x.get(), 10.0f);
    EXPECT_EQ(y.get(), 7.0f);
    EXPECT_EQ(ends, 2);
}

TEST_F(Actions, StartValueIsReadWhenTheAnimationStarts) {
    AnimatedFloat x(0);
    runner.run(sequence(delay(0.5f), std::make_unique<AnimateBy>(x, 10.0f, 1.0f)));
    x = 100;  // changed before the step begins
    // Uses up the delay exactly; the animation then starts from 100, not from the 0 that held when
    // it was built.
    frames(1, 0.5f);
    frames(1, 1.0f);
    EXPECT_FLOAT_EQ(x, 110);
}

TEST_F(Actions, AnimationOfARemovedSpriteEndsWithoutTouchingIt) {
    // The target's entity is updated (and disposed) before the runner's in the same frame.
    Entity& target = root->addChild(Entity::create("target"), /*append=*/false);
    Sprite& sprite = target.emplace<Sprite>();
    int changes = 0;
    sprite.alpha.changed.connect([&](float, float) { ++changes; });
    runner.run(sequence(std::make_unique<AnimateTo>(sprite.alpha, 0.0f, 1.0f), call([&] { log += "end"; })));
    frames(1, 0.1f);
    ASSERT_EQ(changes, 1);

    // Added only after one frame of animation, so the target vanishes midway. The animation must
    // notice this, leave the value alone and still let the sequence go on to its next step.
    struct Killer : Component {
        [[nodiscard]] std::string_view name() const override { return "Killer"; }
        void onUpdate(float) override { owner()->dispose(); }
    };
    target.emplace<Killer>();
    frames(1, 0.1f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(log, "end");
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(Actions, StepThatDisposesItsRunnersEntityEndsTheScript) {
    runner.run(sequence(call([&] { log += "before "; }), call([&] { actor.dispose(); }),
                        call([&] { log += "after"; })));
    // Queued behind the disposing script in the same runner, so it must not run even once: the
    // disposal stops the runner's whole pass.
    runner.run(std::make_unique<Repeat>(call([&] { log += "other "; })));
    frames(3, 0.1f);
    EXPECT_EQ(log, "before ");
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(Actions, StoppedActionNeverReportsItsEnd) {
    Action& running = runner.run(sequence(delay(0.5f), call([&] { log += "end"; })));
    frames(1, 0.1f);
    EXPECT_TRUE(runner.stop(running));
    frames(10, 0.1f);
    EXPECT_EQ(log, "");
    EXPECT_FALSE(runner.stop(running));
}

TEST_F(Actions, ActionsStartedByAStepWaitForTheNextUpdate) {
    runner.run(call([&] {
        log += "first ";
        // Adds to the runner while it is going through its actions; the new one is held back until
        // the next update.
        runner.run(call([&] { log += "second"; }));
    }));
    frames(1, 0.1f);
    EXPECT_EQ(log, "first ");
    frames(1, 0.1f);
    EXPECT_EQ(log, "first second");
}

}  // namespace
}  // namespace engine
