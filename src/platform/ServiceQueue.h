// Callbacks that simulated services answer with, run between frames by poll() once they are due.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace platform {

class ServiceQueue {
  public:
    using Clock = std::function<std::chrono::milliseconds()>;
    using Ticket = std::uint64_t;

    // Without a clock the queue reads the steady clock; tests give one they advance by hand.
    explicit ServiceQueue(Clock clock = {});

    // Runs fn at the first poll() at least delay after now. A callback posted during poll() waits for the
    // next one.
    Ticket post(std::chrono::milliseconds delay, std::function<void()> fn);
    Ticket post(std::function<void()> fn) { return post(std::chrono::milliseconds(0), std::move(fn)); }
    // False when the callback already ran or was cancelled.
    bool cancel(Ticket ticket);

    // Runs every callback that is due, earliest due time first, then in posting order.
    void poll();

    [[nodiscard]] std::chrono::milliseconds now() const { return clock_(); }
    [[nodiscard]] std::size_t pending() const { return entries_.size(); }
    // How long until the next callback is due (0 when one is due now); -1 ms when none is waiting.
    [[nodiscard]] std::chrono::milliseconds untilNext() const;

  private:
    struct Key {
        std::chrono::milliseconds due;
        Ticket ticket;
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : ticket < other.ticket;
        }
    };

    Clock clock_;
    std::map<Key, std::function<void()>> entries_;
    std::map<Ticket, std::chrono::milliseconds> dueByTicket_;
    Ticket next_ = 1;
};

// A clock for tests and the headless runner: time moves only when told to.
class ManualClock {
  public:
    [[nodiscard]] std::chrono::milliseconds now() const { return now_; }
    void advance(std::chrono::milliseconds by) { now_ += by; }
    [[nodiscard]] ServiceQueue::Clock source() {
        return [this] { return now_; };
    }

  private:
    std::chrono::milliseconds now_{0};
};

}  // namespace platform
