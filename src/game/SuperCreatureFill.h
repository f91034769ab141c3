// The fill of a super creature, from 0 to 1: set directly, or run linearly toward a target over a
// number of seconds. It moves only when update is called, and each value is worked out from the time
// elapsed since the run began, so a run of whole seconds ends exactly on its last second.
#pragma once

#include <optional>

#include "core/Signal.h"

namespace plimora {

class SuperCreatureFill {
  public:
    explicit SuperCreatureFill(double value = 0) : value_(value) {}
    SuperCreatureFill(const SuperCreatureFill&) = delete;
    SuperCreatureFill& operator=(const SuperCreatureFill&) = delete;

    [[nodiscard]] double get() const { return value_; }
    // Ends any run; `changed` fires only when the value differs.
    void set(double value);
    // Runs from the current value to `target`; a run of no time (zero, negative or not finite seconds)
    // lands on the target at once.
    void animateTo(double target, double seconds);
    void update(double dt);

    [[nodiscard]] bool isAnimating() const { return run_.has_value(); }
    // Seconds until the running run lands; 0 without one.
    [[nodiscard]] double secondsLeft() const;

    // (new, old) on every real change.
    core::Signal<double, double> changed;

  private:
    struct Run {
        double from = 0;
        double to = 0;
        double seconds = 0;
        double elapsed = 0;
    };
    void assign(double value);

    double value_;
    std::optional<Run> run_;
};

}  // namespace plimora
