// Slides the new scene in from one side while the old one slides out the other.
#pragma once

#include "core/Handle.h"
#include "engine/TimedTransition.h"

namespace engine {

// The side the new scene comes from.
enum class SlideFrom { Right, Left, Bottom, Top };

class SlideTransition final : public TimedTransition {
  public:
    explicit SlideTransition(float seconds, EaseFunction ease = nullptr, SlideFrom from = SlideFrom::Right)
        : TimedTransition(seconds, ease), direction_(from) {}
    void init(Entity& from, Entity& to, float width, float height) override;
    void complete() override;

  private:
    void show(float progress) override;

    SlideFrom direction_;
    float dx_ = 0, dy_ = 0;
    core::Handle<Sprite> from_, to_;
    float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
};

}  // namespace engine
