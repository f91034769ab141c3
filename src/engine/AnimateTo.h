// Moves an animated value to a target over seconds with easing; lands exactly on the target.
#pragma once

#include "engine/Action.h"
#include "engine/AnimatedFloat.h"
#include "engine/Easing.h"
#include "engine/Handle.h"

namespace engine {

// The start value is read when the action first runs. A value that is gone by then, or meanwhile,
// ends the action without being touched.
class AnimateTo final : public Action {
  public:
    AnimateTo(AnimatedFloat& value, float to, float seconds, EaseFunction ease = nullptr)
        : value_(&value), to_(to), seconds_(seconds), ease_(ease) {}
    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    Handle<AnimatedFloat> value_;
    float to_, seconds_;
    EaseFunction ease_;
    float from_ = 0, elapsed_ = 0;
    bool started_ = false;
};

}  // namespace engine
