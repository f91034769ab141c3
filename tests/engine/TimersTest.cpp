/*
 * Drives the timers with hand-set clocks, so due times, cadence, cancelling and entity binding are
 * checked without waiting. step() moves the clock and then runs the timers once; a callback
 * therefore fires in the run that finds it due, not at its exact time. Two closing tests check
 * that the manual clocks themselves add up exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/Entity.h"
#include "engine/Timers.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

struct TimersFixture : ::testing::Test {
    core::ManualMonotonicClock clock;
    // `timers` is built from `clock`, so `clock` must stay declared before it.
    Timers timers{clock};
    std::string log;

    void step(std::chrono::milliseconds by) {
        clock.advance(by);
        timers.run();
    }
};

TEST_F(TimersFixture, DelayedCallFiresOnceWhenDue) {
    const TimerHandle handle = timers.delayedCall(100ms, [&] { log += "x"; });
    step(99ms);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(handle.active());
    step(1ms);
    EXPECT_EQ(log, "x");
    EXPECT_FALSE(handle.active());
    step(10s);
    EXPECT_EQ(log, "x");
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(TimersFixture, RepeatingTimerKeepsItsCadenceWithoutBursts) {
    int fired = 0;
    timers.repeating(250ms, [&] { ++fired; });
    // Runs come at multiples of 100 ms, so the call due at 250 happens at 300, yet the next stays
    // due at 500. Counting from the late call instead would give 300, 600 and 900: three calls,
    // not four.
    for (int i = 0; i < 10; ++i) step(100ms);
    EXPECT_EQ(fired, 4);  // at 250, 500, 750 and 1000 ms
    step(10s);            // the app was away: one call, not forty
    EXPECT_EQ(fired, 5);
    step(249ms);
    EXPECT_EQ(fired, 5);
    step(1ms);
    EXPECT_EQ(fired, 6);
}

TEST_F(TimersFixture, CancelledTimersStaySilent) {
    TimerHandle once = timers.delayedCall(50ms, [&] { log += "once "; });
    TimerHandle again = timers.repeating(50ms, [&] { log += "again "; });
    once.cancel();
    again.cancel();
    again.cancel();
    step(1s);
    EXPECT_EQ(log, "");
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(TimersFixture, RepeatingTimerCanCancelItselfFromItsCallback) {
    // Declared ahead and captured by reference, since the callback needs the handle that
    // repeating() returns after the lambda is made.
    TimerHandle self;
    int fired = 0;
    self = timers.repeating(10ms, [&] {
        ++fired;
        self.cancel();
    });
    step(10ms);
    step(10ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(self.active());
}

TEST_F(TimersFixture, CallbackCancellingAnotherDueTimerSilencesIt) {
    TimerHandle second;
    timers.delayedCall(10ms, [&] {
        log += "first ";
        second.cancel();
    });
    second = timers.delayedCall(20ms, [&] { log += "second"; });
    // One run finds both timers due, so the cancel has to reach a timer that is already due in the
    // run under way.
    step(30ms);
    EXPECT_EQ(log, "first ");
}

TEST_F(TimersFixture, DueTimersFireEarliestFirst) {
    timers.delayedCall(30ms, [&] { log += "c"; });
    timers.delayedCall(10ms, [&] { log += "a"; });
    timers.repeating(20ms, [&] { log += "b"; });
    step(35ms);
    EXPECT_EQ(log, "abc");
}

TEST_F(TimersFixture, TimerMadeByACallbackWaitsForTheNextRun) {
    // A delay of 0 is due at once, yet the inner timer must wait; otherwise a chain of such timers
    // could hold a single run forever.
    timers.delayedCall(0ms, [&] {
        log += "outer ";
        timers.delayedCall(0ms, [&] { log += "inner"; });
    });
    timers.run();
    EXPECT_EQ(log, "outer ");
    timers.run();
    EXPECT_EQ(log, "outer inner");
}

TEST_F(TimersFixture, TimersBoundToAnEntityAreDroppedWithIt) {
    EntityPtr world = Entity::create("world");
    EntityPtr other = Entity::create("other");
    timers.delayedCall(10ms, world->handle(), [&] { log += "late "; });
    timers.repeating(10ms, world->handle(), [&] { log += "tick "; });
    timers.delayedCall(5ms, other->handle(), [&] {
        log += "first ";
        world.reset();  // disposed by an earlier callback of the same run
    });
    step(10ms);
    EXPECT_EQ(log, "first ");
    EXPECT_EQ(timers.pending(), 0u);
    step(1s);
    EXPECT_EQ(log, "first ");
}

TEST(ManualWallClock, MillisecondStepsStayExact) {
    core::ManualWallClock clock(1'700'000'000.5);
    EXPECT_EQ(clock.milliseconds().count(), 1'700'000'000'500);
    // 0.001 has no exact binary form, so a thousand additions to seconds held as a double could
    // drift; the count must come out exactly 1000 ms higher.
    for (int i = 0; i < 1000; ++i) clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(clock.milliseconds().count(), 1'700'000'001'500);
    EXPECT_DOUBLE_EQ(clock.seconds(), 1'700'000'001.5);
}

TEST(ManualMonotonicClock, FramesAddUpWithoutDriftAndNeverGoBack) {
    core::ManualMonotonicClock clock;
    // The float nearest 1/60 is slightly too large: 600 of them make about 520 ns more than 10 s,
    // yet the clock must read 10 s exactly.
    for (int i = 0; i < 600; ++i) clock.advance(core::Seconds(1.0f / 60.0f));
    EXPECT_EQ(clock.now().time_since_epoch(), 10s);
    clock.advance(5ms);
    EXPECT_EQ(clock.now().time_since_epoch(), 10005ms);
    EXPECT_THROW(clock.advance(-1ms), std::invalid_argument);
    EXPECT_EQ(clock.now().time_since_epoch(), 10005ms);
}

}  // namespace
}  // namespace engine
