// A transition that runs for a set time with easing; each kind shows the eased progress its own way.
#pragma once

#include "engine/Easing.h"
#include "engine/Transition.h"

namespace engine {

class Sprite;

class TimedTransition : public Transition {
  public:
    bool update(float dt) final;

  protected:
    TimedTransition(float seconds, EaseFunction ease) : seconds_(seconds), ease_(ease) {}
    // Starts the clock again; every init() calls it.
    void restart() { elapsed_ = 0; }
    // Puts the scenes where they stand at `progress` (0 at the start, 1 at the end, eased).
    virtual void show(float progress) = 0;
    // The scene's sprite; a scene without one gets a plain one so that its look can change.
    static Sprite& spriteOf(Entity& scene);

  private:
    float seconds_;
    EaseFunction ease_;
    float elapsed_ = 0;
};

}  // namespace engine
