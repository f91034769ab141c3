// Slides the new scene in from one side while the old one slides out the other.
#pragma once

#include "engine/Easing.h"
#include "engine/Handle.h"
#include "engine/Transition.h"

namespace engine {

class Sprite;

// The side the new scene comes from.
enum class SlideFrom { Right, Left, Bottom, Top };

class SlideTransition final : public Transition {
  public:
    explicit SlideTransition(float seconds, EaseFunction ease = nullptr, SlideFrom from = SlideFrom::Right)
        : seconds_(seconds), ease_(ease), direction_(from) {}
    void init(Entity& from, Entity& to, float width, float height) override;
    bool update(float dt) override;
    void complete() override;

  private:
    void place(float progress);

    float seconds_;
    EaseFunction ease_;
    SlideFrom direction_;
    float elapsed_ = 0;
    float dx_ = 0, dy_ = 0;
    Handle<Sprite> from_, to_;
    float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
};

}  // namespace engine
