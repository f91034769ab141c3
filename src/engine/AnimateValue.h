// The body that AnimateTo and AnimateBy share: eases an animated value from where it stands when the action
// starts to a target fixed then.
#pragma once

#include "core/Handle.h"
#include "engine/Action.h"
#include "engine/AnimatedFloat.h"
#include "engine/Easing.h"

namespace engine {

// A value that is gone when the action starts, or meanwhile, ends the action without being touched.
class AnimateValue : public Action {
  public:
    float update(float dt, Entity& actor) override;
    void reset() override;

  protected:
    // `relative`: the target is the start value plus `amount`, else `amount` itself.
    AnimateValue(AnimatedFloat& value, float amount, bool relative, float seconds, EaseFunction ease)
        : value_(&value), amount_(amount), seconds_(seconds), ease_(ease), relative_(relative) {}

  private:
    core::Handle<AnimatedFloat> value_;
    float amount_, seconds_;
    EaseFunction ease_;
    bool relative_;
    float from_ = 0, elapsed_ = 0;
    bool started_ = false;
};

}  // namespace engine
