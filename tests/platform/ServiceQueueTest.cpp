/*
 * Drives a ServiceQueue from a manual clock, so a callback becomes due only when a test advances
 * time and runs only inside poll(). The tests pin the order of due callbacks and the wait reported
 * until the next one. They also pin what posting or cancelling from inside a running callback
 * does.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ManualMonotonicClock.h"
#include "platform/ServiceQueue.h"

using namespace std::chrono_literals;

TEST(ServiceQueue, RunsDueCallbacksByTimeThenPostingOrder) {
    core::ManualMonotonicClock clock;
    platform::ServiceQueue queue(clock);
    std::string order;
    queue.post(20ms, [&] { order += 'c'; });
    queue.post(10ms, [&] { order += 'a'; });
    queue.post(10ms, [&] { order += 'b'; });
    queue.poll();
    EXPECT_EQ(order, "");
    clock.advance(10ms);
    queue.poll();
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(queue.untilNext(), 10ms);
    clock.advance(50ms);
    queue.poll();
    EXPECT_EQ(order, "abc");
    // An empty queue answers -1 ms, which no real wait can be mistaken for.
    EXPECT_EQ(queue.untilNext(), -1ms);
}

TEST(ServiceQueue, CallbackPostedDuringPollWaitsForTheNextPoll) {
    core::ManualMonotonicClock clock;
    platform::ServiceQueue queue(clock);
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // Were this run in the same poll(), the loop would never end.
        queue.post(again);
    };
    queue.post(again);
    queue.poll();
    EXPECT_EQ(runs, 1);
    queue.poll();
    EXPECT_EQ(runs, 2);
}

TEST(ServiceQueue, CancelledCallbacksNeverRunEvenFromInsideAnotherCallback) {
    core::ManualMonotonicClock clock;
    platform::ServiceQueue queue(clock);
    bool ran = false;
    platform::ServiceQueue::Ticket second = 0;
    queue.post([&] { EXPECT_TRUE(queue.cancel(second)); });
    second = queue.post([&] { ran = true; });
    queue.poll();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(queue.cancel(second));
    EXPECT_EQ(queue.pending(), 0u);
}
