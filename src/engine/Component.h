// Behaviour attached to one entity under its key, with the life-cycle hooks the entity calls.
#pragma once

#include <memory>
#include <string_view>

#include "core/Handle.h"

namespace engine {

class Entity;

// Life cycle: added -> started (just before its first update in the tree) -> updated every frame ->
// removed -> freed. An entity holds at most one component per key(); adding another with the same key
// replaces (removes) the first. Removal frees the component once the running traversal has ended.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The component key; every sprite class answers "Sprite".
    [[nodiscard]] virtual std::string_view name() const = 0;

    // Null before it is added and once it has been removed.
    [[nodiscard]] Entity* owner() const { return owner_; }
    // Removes this component from its entity (which frees it); harmless when not attached.
    void dispose();
    [[nodiscard]] bool started() const { return started_; }

    [[nodiscard]] const std::shared_ptr<core::LifeToken>& lifeToken() const;

  protected:
    virtual void onAdded() {}
    // Called once just before the first onUpdate after being added (again after a re-add).
    virtual void onStart() {}
    virtual void onUpdate(float dt) { static_cast<void>(dt); }
    // owner() still answers the entity here; the component is freed afterwards.
    virtual void onRemoved() {}

  private:
    friend class Entity;
    Entity* owner_ = nullptr;
    bool started_ = false;
    bool removed_ = false;
    mutable std::shared_ptr<core::LifeToken> token_;
};

}  // namespace engine
