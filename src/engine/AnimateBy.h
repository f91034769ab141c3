// Moves an animated value by an amount over seconds with easing, counted from its value when it starts.
#pragma once

#include "engine/Action.h"
#include "engine/AnimatedFloat.h"
#include "engine/Easing.h"
#include "engine/Handle.h"

namespace engine {

class AnimateBy final : public Action {
  public:
    AnimateBy(AnimatedFloat& value, float by, float seconds, EaseFunction ease = nullptr)
        : value_(&value), by_(by), seconds_(seconds), ease_(ease) {}
    float update(float dt, Entity& actor) override;
    void reset() override;

  private:
    Handle<AnimatedFloat> value_;
    float by_, seconds_;
    EaseFunction ease_;
    float from_ = 0, elapsed_ = 0;
    bool started_ = false;
};

}  // namespace engine
