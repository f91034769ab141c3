/*
 * Moves a value directly or linearly over time; set, animateTo and update all store it through
 * assign, so an equal value is never announced.
 */
#include "game/SuperCreatureFill.h"

#include <algorithm>
#include <cmath>

namespace plimora {

void SuperCreatureFill::assign(double value) {
    if (value == value_) return;
    const double old = value_;
    value_ = value;
    changed.emit(value_, old);
}

void SuperCreatureFill::set(double value) {
    // The run ends before the change is announced, so a run started by a listener survives.
    run_.reset();
    assign(value);
}

void SuperCreatureFill::animateTo(double target, double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        set(target);
        return;
    }
    run_ = Run{.from = value_, .to = target, .seconds = seconds, .elapsed = 0};
}

void SuperCreatureFill::update(double dt) {
    if (!run_) return;
    if (std::isfinite(dt) && dt > 0) run_->elapsed += dt;
    if (run_->elapsed >= run_->seconds) {
        const double last = run_->to;
        // Dropped before the last change is announced, so that a listener may start a new run.
        run_.reset();
        assign(last);
        return;
    }
    // From 1 to 0 over 8 seconds, after 2 seconds: 1 + (0 - 1) * 0.25 = 0.75.
    assign(run_->from + (run_->to - run_->from) * (run_->elapsed / run_->seconds));
}

double SuperCreatureFill::secondsLeft() const {
    return run_ ? std::max(0.0, run_->seconds - run_->elapsed) : 0;
}

}  // namespace plimora
