// A step of an action script: advanced by dt, it reports when it has finished and how much time it used.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Entity;

// update() answers a negative value while running; once finished, the seconds of this dt it used
// (<= dt), so that what follows gets the rest. A finished action resets itself and can run again
// (Repeat relies on that). Actions that animate a value never touch it once it is gone.
class Action {
  public:
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    virtual float update(float dt, Entity& actor) = 0;
    // Back to the state before its first update (used when an action is abandoned half-way).
    virtual void reset() {}
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace engine
