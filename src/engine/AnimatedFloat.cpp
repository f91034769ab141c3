/*
 * Holds a float that is written directly or by a behaviour, each write passing through assign(),
 * which emits changed. Starting an animation replaces the running one and applies its first value
 * at once. From then on update() must be called with the time passed to move it along.
 */
#include "engine/AnimatedFloat.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

Tween::Tween(float from, float to, float seconds, EaseFunction ease)
    : from_(from), to_(to), seconds_(std::max(0.0f, seconds)), ease_(ease) {}

float Tween::update(float dt) {
    elapsed_ += std::max(0.0f, dt);
    // Tested before the division, so a tween of zero seconds never divides by zero. From 10 to 20
    // over 2 s with a linear ease, 0.5 s gives 10 + 10 * 0.25 = 12.5.
    if (isComplete()) return to_;
    return from_ + (to_ - from_) * Easing::apply(ease_, elapsed_ / seconds_);
}

AnimatedFloat::~AnimatedFloat() {
    if (token_) token_->alive = false;
}

const std::shared_ptr<core::LifeToken>& AnimatedFloat::lifeToken() const {
    if (lifeOwner_) return lifeOwner_->lifeToken();
    if (!token_) token_ = std::make_shared<core::LifeToken>();
    return token_;
}

void AnimatedFloat::assign(float value) {
    if (value == value_) return;
    const float old = value_;
    value_ = value;
    changed.emit(value_, old);
}

void AnimatedFloat::set(float value) {
    behavior_.reset();
    assign(value);
}

void AnimatedFloat::animate(float from, float to, float seconds, EaseFunction ease) {
    set(from);
    setBehavior(std::make_unique<Tween>(from, to, seconds, ease));
}

void AnimatedFloat::animateTo(float to, float seconds, EaseFunction ease) {
    setBehavior(std::make_unique<Tween>(value_, to, seconds, ease));
}

// Counts from the current value, not from a running tween's target: at 3 on the way to 10, by 5
// ends at 8.
void AnimatedFloat::animateBy(float by, float seconds, EaseFunction ease) {
    setBehavior(std::make_unique<Tween>(value_, value_ + by, seconds, ease));
}

void AnimatedFloat::setBehavior(std::unique_ptr<Behavior> behavior) {
    behavior_ = std::move(behavior);
    update(0);
}

void AnimatedFloat::update(float dt) {
    if (!behavior_) return;
    const float next = behavior_->update(dt);
    if (behavior_->isComplete()) {
        // Dropped before the last change is announced, so that a listener may start a new one.
        const auto finished = std::move(behavior_);
        assign(next);
    } else {
        // Comes last, since a listener may replace or drop behavior_ during the call.
        assign(next);
    }
}

}  // namespace engine
