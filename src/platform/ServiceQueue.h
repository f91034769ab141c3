// Callbacks that simulated services answer with, run between frames by poll() once they are due.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/MonotonicClock.h"
#include "core/Time.h"

namespace platform {

class ServiceQueue {
  public:
    using Ticket = std::uint64_t;

    // Delays run on the run's monotonic clock (the engine's; a manual one in tests), which must outlive the
    // queue: setting the device's calendar clock neither stalls nor hurries an answer.
    explicit ServiceQueue(const core::MonotonicClock& clock) : clock_(&clock) {}

    // Runs fn at the first poll() at least delay after now. A callback posted during poll() waits for the
    // next one.
    Ticket post(std::chrono::milliseconds delay, std::function<void()> fn);
    Ticket post(std::function<void()> fn) { return post(std::chrono::milliseconds(0), std::move(fn)); }
    // False when the callback already ran or was cancelled.
    bool cancel(Ticket ticket);

    // Runs every callback that is due, earliest due time first, then in posting order.
    void poll();

    [[nodiscard]] core::MonotonicTime now() const { return clock_->now(); }
    [[nodiscard]] std::size_t pending() const { return entries_.size(); }
    // How long until the next callback is due (0 when one is due now); -1 ms when none is waiting.
    [[nodiscard]] std::chrono::milliseconds untilNext() const;

  private:
    struct Key {
        core::MonotonicTime due;
        Ticket ticket;
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : ticket < other.ticket;
        }
    };

    const core::MonotonicClock* clock_;
    std::map<Key, std::function<void()>> entries_;
    std::map<Ticket, core::MonotonicTime> dueByTicket_;
    Ticket next_ = 1;
};

}  // namespace platform
