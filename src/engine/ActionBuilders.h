// Short builders for action scripts, so that a script reads as its steps: inTurn(wait(0.2f), call(f)).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Action.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace engine {

template <typename T, typename... Args>
[[nodiscard]] ActionPtr act(Args&&... args) {
    return std::make_unique<T>(std::forward<Args>(args)...);
}

[[nodiscard]] inline ActionPtr call(std::function<void()> fn) { return act<CallFunction>(std::move(fn)); }

[[nodiscard]] inline ActionPtr wait(float seconds) { return act<Delay>(seconds); }

[[nodiscard]] inline ActionPtr animateTo(AnimatedFloat& value, float to, float seconds,
                                         EaseFunction ease = nullptr) {
    return act<AnimateTo>(value, to, seconds, ease);
}

[[nodiscard]] inline ActionPtr together(std::vector<ActionPtr> actions) {
    return act<Parallel>(std::move(actions));
}

[[nodiscard]] inline ActionPtr inTurn(std::vector<ActionPtr> actions) {
    return act<Sequence>(std::move(actions));
}

// Move-only actions cannot sit in an initializer list, so the steps come as arguments.
template <typename... Actions>
[[nodiscard]] std::vector<ActionPtr> steps(ActionPtr first, Actions... rest) {
    std::vector<ActionPtr> list;
    list.push_back(std::move(first));
    (list.push_back(std::move(rest)), ...);
    return list;
}

template <typename... Actions>
[[nodiscard]] ActionPtr together(ActionPtr first, Actions... rest) {
    return together(steps(std::move(first), std::move(rest)...));
}

template <typename... Actions>
[[nodiscard]] ActionPtr inTurn(ActionPtr first, Actions... rest) {
    return inTurn(steps(std::move(first), std::move(rest)...));
}

// Both scales at once, height first (its end is what a squash reads as).
[[nodiscard]] inline ActionPtr scaleTo(Sprite& sprite, float sx, float sy, float seconds,
                                       EaseFunction ease = nullptr) {
    return together(animateTo(sprite.scaleY, sy, seconds, ease), animateTo(sprite.scaleX, sx, seconds, ease));
}

}  // namespace engine
