// One-shot delayed calls and repeating timers in wall-clock milliseconds, fired between frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Handle.h"

namespace engine {

class Entity;
class WallClock;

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
    explicit Timers(const WallClock& clock) : clock_(&clock) {}
    void setClock(const WallClock& clock) { clock_ = &clock; }

    // Fires once when the wall clock has advanced by `delay` (at the first run() from then on).
    TimerHandle delayedCall(std::chrono::milliseconds delay, std::function<void()> callback);
    // Fires every `interval` (at most once per run(): a clock jump does not cause a burst).
    TimerHandle repeating(std::chrono::milliseconds interval, std::function<void()> callback);
    // The same, bound to an entity: once it is disposed the timer is dropped without firing.
    TimerHandle delayedCall(std::chrono::milliseconds delay, core::Handle<Entity> owner,
                            std::function<void()> callback);
    TimerHandle repeating(std::chrono::milliseconds interval, core::Handle<Entity> owner,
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
        std::int64_t due = 0;
        std::int64_t interval = 0;  // 0 for one-shot
        std::uint64_t order = 0;
        bool owned = false;
        core::Handle<Entity> owner;
    };
    TimerHandle schedule(std::int64_t delay, std::int64_t interval, std::function<void()> callback,
                         const core::Handle<Entity>* owner = nullptr);

    const WallClock* clock_;
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
