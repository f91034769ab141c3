// A monotonic clock that moves only when told to (tests, the headless runner). Kept in microseconds so that
// frames of 1/60 s add up without drift.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "core/MonotonicClock.h"

namespace core {

class ManualMonotonicClock final : public MonotonicClock {
  public:
    [[nodiscard]] MonotonicTime now() const override {
        return MonotonicTime(std::chrono::duration_cast<Milliseconds>(elapsed_));
    }
    // Any std::chrono duration (10ms, Seconds(dt)); real time does not run backwards, so a negative step is
    // a programming error.
    template <typename Rep, typename Period>
    void advance(std::chrono::duration<Rep, Period> by) {
        const auto step = std::chrono::round<std::chrono::microseconds>(by);
        if (step.count() < 0) throw std::invalid_argument("a monotonic clock cannot go back");
        elapsed_ += step;
    }

  private:
    std::chrono::microseconds elapsed_{0};
};

}  // namespace core
