// A wait for one answer that ends once: by the answer or by its time-out, whichever comes first. What
// comes after the end (a late answer, a second one) changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Time.h"
#include "engine/Timers.h"

namespace plimora {

class TimedWait : public std::enable_shared_from_this<TimedWait> {
  public:
    enum class End { Answered, TimedOut };

    // Starts the time-out on the timers; `then` runs once with how the wait ended. `what` names the wait
    // in the log line of a time-out.
    [[nodiscard]] static std::shared_ptr<TimedWait> start(engine::Timers& timers, core::Milliseconds timeout,
                                                          std::string what, std::function<void(End)> then);

    // The answer: true when it ended the wait, false when the wait had already ended.
    bool answer();
    [[nodiscard]] bool ended() const { return !then_; }

  private:
    TimedWait(std::string what, std::function<void(End)> then)
        : what_(std::move(what)), then_(std::move(then)) {}
    void finish(End how);

    std::string what_;
    std::function<void(End)> then_;
    engine::TimerHandle timer_;
};

}  // namespace plimora
