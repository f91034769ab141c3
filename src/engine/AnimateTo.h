// Moves an animated value to a target over seconds with easing; lands exactly on the target.
#pragma once

#include "engine/AnimateValue.h"

namespace engine {

class AnimateTo final : public AnimateValue {
  public:
    AnimateTo(AnimatedFloat& value, float to, float seconds, EaseFunction ease = nullptr)
        : AnimateValue(value, to, false, seconds, ease) {}
};

}  // namespace engine
