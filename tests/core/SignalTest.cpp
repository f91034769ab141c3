/*
 * Pins down how a signal delivers to its listeners: calling order, one-shot and nested emission,
 * and what happens when a listener throws, disconnects others or destroys the signal mid-call.
 * Where order or count matters, listeners write into locals captured by reference, so the final
 * text or number shows which calls ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Signal.h"

namespace core {
namespace {

TEST(Signal, ListenersRunInOrderAndPrependedFirst) {
    Signal<int> signal;
    std::string order;
    signal.connect([&](int) { order += "a"; });
    signal.connect([&](int) { order += "b"; });
    signal.connect([&](int) { order += "p"; }, /*prepend=*/true);
    signal.emit(1);
    EXPECT_EQ(order, "pab");
}

TEST(Signal, OneShotFiresOnceEvenWhenReentered) {
    Signal<> signal;
    int calls = 0;
    // The one-shot has to be spent before the inner emit is delivered, or that emission would call
    // it again.
    signal.connectOnce([&] {
        ++calls;
        signal.emit();
    });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(signal.hasListeners());
}

TEST(Signal, ListenerMayDisconnectItselfAndOthersDuringEmit) {
    Signal<> signal;
    int first = 0, second = 0;
    SignalConnection secondConnection;
    SignalConnection firstConnection = signal.connect([&] {
        ++first;
        firstConnection.dispose();
        secondConnection.dispose();
    });
    // Connected before the emission starts, yet disposed before its turn comes, so the running
    // emission has to skip it.
    secondConnection = signal.connect([&] { ++second; });
    signal.emit();
    signal.emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(Signal, ReentrantEmissionIsDeliveredAfterTheRunningOne) {
    Signal<int> signal;
    std::string log;
    signal.connect([&](int v) {
        log += "a" + std::to_string(v);
        // Only queues the 2. Delivered on the spot, it would make the log "a1a2b2b1".
        if (v == 1) signal.emit(2);
    });
    signal.connect([&](int v) { log += "b" + std::to_string(v); });
    signal.emit(1);
    EXPECT_EQ(log, "a1b1a2b2");
}

TEST(Signal, ListenerMayDestroyTheSignal) {
    auto signal = std::make_unique<Signal<>>();
    int after = 0;
    // Destroys the signal while its own emit is still on the stack, so emit cannot touch its
    // members once this returns.
    signal->connect([&] { signal.reset(); });
    signal->connect([&] { ++after; });
    signal->emit();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(Signal, ConnectionOutlivingSignalIsHarmless) {
    SignalConnection connection;
    {
        Signal<> signal;
        connection = signal.connect([] {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.dispose();
}

TEST(Signal, ScopedConnectionDisconnectsAtEndOfScope) {
    Signal<int, int> signal;
    int sum = 0;
    {
        ScopedConnection scoped = signal.connect([&](int a, int b) { sum += a + b; });
        signal.emit(1, 2);
    }
    signal.emit(10, 20);
    EXPECT_EQ(sum, 3);
}

TEST(Signal, ThrowingListenerLeavesTheSignalUsable) {
    Signal<> signal;
    int calls = 0;
    auto throwing = signal.connect([] { throw std::runtime_error("boom"); });
    // The exception passes through emit, which must still leave its emitting state; otherwise the
    // later emit would count as nested and never be delivered.
    EXPECT_THROW(signal.emit(), std::runtime_error);
    throwing.dispose();
    signal.connect([&] { ++calls; });
    signal.emit();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

TEST(Signal, ReentrantEmissionOfATemporaryIsKeptByValue) {
    Signal<const std::string&> signal;
    std::string log;
    signal.connect([&](const std::string& text) {
        log += text + ";";
        // The temporary dies at the end of this statement, before the queued delivery, so a stored
        // reference would dangle.
        if (text == "first") signal.emit(std::string("second, long enough to live on the heap"));
    });
    signal.emit("first");
    EXPECT_EQ(log, "first;second, long enough to live on the heap;");
}

}  // namespace
}  // namespace core
