// Moves an animated value by an amount over seconds with easing, counted from its value when it starts.
#pragma once

#include "engine/AnimateValue.h"

namespace engine {

class AnimateBy final : public AnimateValue {
  public:
    AnimateBy(AnimatedFloat& value, float by, float seconds, EaseFunction ease = nullptr)
        : AnimateValue(value, by, true, seconds, ease) {}
};

}  // namespace engine
