// One-shot delayed calls and repeating timers in real elapsed milliseconds (the run's monotonic clock, so
// moving the device's calendar clock neither stalls nor fires them), fired between frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Handle.h"
#include "core/MonotonicClock.h"
#include "core/Time.h"

namespace engine {

class Entity;

namespace detail {
struct TimerState {
    bool active = true;
};
}  // namespace detail

// Cancels its timer on demand (not when dropped). Harmless when the timer has fired or is gone.
class TimerHandle {
  public:
    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<detail::TimerState> state) : state_(std::move(state)) {}
    void cancel() {
        if (auto s = state_.lock()) s->active = false;
    }
    // A one-shot timer that fired, or any cancelled timer, is no longer active.
    [[nodiscard]] bool active() const {
        auto s = state_.lock();
        return s && s->active;
    }

  private:
    std::weak_ptr<detail::TimerState> state_;
};

class Timers {
  public:
    // The clock must outlive the timers.
    explicit Timers(const core::MonotonicClock& clock) : clock_(&clock) {}

    // Fires once when `delay` has passed on the monotonic clock (at the first run() from then on).
    TimerHandle delayedCall(core::Milliseconds delay, std::function<void()> callback);
    // Fires every `interval` (at most once per run(): a clock jump does not cause a burst).
    TimerHandle repeating(core::Milliseconds interval, std::function<void()> callback);
    // The same, bound to an entity: once it is disposed the timer is dropped without firing.
    TimerHandle delayedCall(core::Milliseconds delay, const core::Handle<Entity>& owner,
                            std::function<void()> callback);
    TimerHandle repeating(core::Milliseconds interval, const core::Handle<Entity>& owner,
                          std::function<void()> callback);

    // Fires the due timers, earliest first. Timers made by a callback wait for the next run.
    // An exception from a callback is reported to the engine's uncaught-error signal.
    void run();
    void cancelAll();
    [[nodiscard]] std::size_t pending() const;

  private:
    struct Timer {
        std::shared_ptr<detail::TimerState> state;
        std::function<void()> callback;
        core::MonotonicTime due;
        core::Milliseconds interval{0};  // 0 for one-shot
        std::uint64_t order = 0;
        bool owned = false;
        core::Handle<Entity> owner;
    };
    TimerHandle schedule(core::Milliseconds delay, core::Milliseconds interval,
                         std::function<void()> callback, const core::Handle<Entity>* owner = nullptr);

    const core::MonotonicClock* clock_;
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
