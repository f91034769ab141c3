// Fades the new scene in over the old one.
#pragma once

#include "engine/Easing.h"
#include "engine/Handle.h"
#include "engine/Transition.h"

namespace engine {

class Sprite;

// Scenes without a sprite get a plain one so that their alpha can change.
class FadeTransition final : public Transition {
  public:
    explicit FadeTransition(float seconds, EaseFunction ease = nullptr) : seconds_(seconds), ease_(ease) {}
    void init(Entity& from, Entity& to, float width, float height) override;
    bool update(float dt) override;
    void complete() override;

  private:
    float seconds_;
    EaseFunction ease_;
    float elapsed_ = 0;
    Handle<Sprite> to_;
};

}  // namespace engine
