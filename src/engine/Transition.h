// Animates the change from one scene to another; the director drives it with its frame updates.
#pragma once

namespace engine {

class Entity;

class Transition {
  public:
    virtual ~Transition() = default;
    // Both scenes are in the director's tree from here until complete(); `to` is on top.
    virtual void init(Entity& from, Entity& to, float width, float height) = 0;
    // True once the transition has finished.
    virtual bool update(float dt) = 0;
    // Puts both scenes back to rest (also when the transition is cut short).
    virtual void complete() = 0;
};

}  // namespace engine
