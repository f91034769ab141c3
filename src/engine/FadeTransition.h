// Fades the new scene in over the old one.
#pragma once

#include "core/Handle.h"
#include "engine/TimedTransition.h"

namespace engine {

// Scenes without a sprite get a plain one so that their alpha can change.
class FadeTransition final : public TimedTransition {
  public:
    explicit FadeTransition(float seconds, EaseFunction ease = nullptr) : TimedTransition(seconds, ease) {}
    void init(Entity& from, Entity& to, float width, float height) override;
    void complete() override;

  private:
    void show(float progress) override;

    core::Handle<Sprite> to_;
};

}  // namespace engine
