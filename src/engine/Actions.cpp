// The stock actions: Sequence, Parallel, FirstOf, Delay, CallFunction, Repeat, AnimateTo, AnimateBy.
#include <algorithm>

#include "engine/AnimateValue.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Entity.h"
#include "engine/FirstOf.h"
#include "engine/Parallel.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"

namespace engine {

namespace {
// Float steps add up short (0.2 + 0.1 < 0.3); a wait this close to its end counts as over.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

// ---- Sequence

float Sequence::update(float dt, Entity& actor) {
    float used = 0;
    while (index_ < actions_.size()) {
        const float spent = actions_[index_]->update(std::max(0.0f, dt - used), actor);
        if (spent < 0) return -1;
        used += spent;
        ++index_;
        // A step that disposed the runner's entity ends the script here; nothing runs for a dead actor.
        if (actor.disposed()) return -1;
    }
    index_ = 0;
    return std::min(used, dt);
}

void Sequence::reset() {
    for (std::size_t i = 0; i <= index_ && i < actions_.size(); ++i) actions_[i]->reset();
    index_ = 0;
}

// ---- Parallel

Parallel::Parallel(std::vector<ActionPtr> actions)
    : actions_(std::move(actions)), done_(actions_.size(), 0) {}

Parallel& Parallel::add(ActionPtr action) {
    actions_.push_back(std::move(action));
    done_.push_back(0);
    return *this;
}

float Parallel::update(float dt, Entity& actor) {
    bool running = false;
    float used = 0;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (done_[i]) continue;
        const float spent = actions_[i]->update(dt, actor);
        if (spent < 0) {
            running = true;
        } else {
            done_[i] = 1;
            used = std::max(used, spent);
        }
    }
    if (running) return -1;
    std::fill(done_.begin(), done_.end(), 0);
    return used;
}

void Parallel::reset() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!done_[i]) actions_[i]->reset();
    }
    std::fill(done_.begin(), done_.end(), 0);
}

// ---- FirstOf

float FirstOf::update(float dt, Entity& actor) {
    if (actions_.empty()) return 0;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const float spent = actions_[i]->update(dt, actor);
        if (spent >= 0) {
            // The winner has reset itself; the others are abandoned where they stand.
            for (std::size_t j = 0; j < actions_.size(); ++j) {
                if (j != i) actions_[j]->reset();
            }
            return spent;
        }
    }
    return -1;
}

void FirstOf::reset() {
    for (auto& a : actions_) a->reset();
}

// ---- Delay

float Delay::update(float dt, Entity& actor) {
    static_cast<void>(actor);
    elapsed_ += dt;
    if (elapsed_ < seconds_ - kTimeEpsilon) return -1;
    const float used = std::clamp(dt - (elapsed_ - seconds_), 0.0f, dt);
    elapsed_ = 0;
    return used;
}

void Delay::reset() { elapsed_ = 0; }

// ---- CallFunction

float CallFunction::update(float dt, Entity& actor) {
    static_cast<void>(dt);
    static_cast<void>(actor);
    if (fn_) fn_();
    return 0;
}

void CallFunction::reset() {}

// ---- Repeat

// Leftover time carries into the next round, but a round that takes no time ends this update's share, so
// that a repeated instant action runs once per update instead of looping for ever within one.
float Repeat::update(float dt, Entity& actor) {
    if (count_ == 0) return 0;
    float used = 0;
    while (true) {
        const float spent = action_->update(std::max(0.0f, dt - used), actor);
        if (spent < 0) return -1;
        used += spent;
        ++done_;
        if (count_ > 0 && done_ >= count_) {
            done_ = 0;
            return std::min(used, dt);
        }
        if (spent <= 0 || dt - used <= 0 || actor.disposed()) return -1;
    }
}

void Repeat::reset() {
    action_->reset();
    done_ = 0;
}

// ---- AnimateTo / AnimateBy

float AnimateValue::update(float dt, Entity& actor) {
    static_cast<void>(actor);
    AnimatedFloat* value = value_.get();
    if (!value) {
        reset();
        return 0;
    }
    if (!started_) {
        started_ = true;
        from_ = value->get();
    }
    const float to = relative_ ? from_ + amount_ : amount_;
    elapsed_ += dt;
    if (seconds_ <= 0 || elapsed_ >= seconds_ - kTimeEpsilon) {
        const float used = seconds_ <= 0 ? 0.0f : std::clamp(dt - (elapsed_ - seconds_), 0.0f, dt);
        value->set(to);
        reset();
        return used;
    }
    value->set(from_ + (to - from_) * Easing::apply(ease_, elapsed_ / seconds_));
    return -1;
}

void AnimateValue::reset() {
    started_ = false;
    elapsed_ = 0;
}

}  // namespace engine
