// Node of the scene tree: named components, ordered children, depth-first update and one disposal path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Handle.h"
#include "engine/Component.h"

namespace engine {

class Entity;
class Sprite;

// Dropping an EntityPtr disposes the entity; the memory is freed when no traversal is running.
struct EntityDeleter {
    void operator()(Entity* entity) const;
};
using EntityPtr = std::unique_ptr<Entity, EntityDeleter>;

class Entity {
  public:
    explicit Entity(std::string name = {});
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity();

    // The usual way to make one: owned by the caller until handed to addChild.
    static EntityPtr create(std::string name = {});

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- components
    // Takes ownership, replacing (removing) any component with the same key, then calls onAdded.
    // Returns the component. Adding to a disposed entity frees the component at once.
    template <typename T>
    T& add(std::unique_ptr<T> component) {
        static_assert(std::is_base_of_v<Component, T>);
        T& ref = *component;
        addComponent(std::unique_ptr<Component>(std::move(component)));
        return ref;
    }
    template <typename T, typename... Args>
    T& emplace(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    [[nodiscard]] Component* get(std::string_view key) const;
    // The first component that is a T (in the order they were added).
    template <typename T>
    [[nodiscard]] T* get() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
        }
        return nullptr;
    }
    [[nodiscard]] bool has(std::string_view key) const { return get(key) != nullptr; }
    // The component under the key "Sprite", whatever its class.
    [[nodiscard]] Sprite* sprite() const;
    // Calls onRemoved and frees the component; false when there was none.
    bool remove(std::string_view key);
    bool remove(Component& component);
    [[nodiscard]] std::vector<Component*> components() const;

    // ---- children
    // Appends (or puts first) and returns the child. Adding to a disposed entity disposes the child.
    Entity& addChild(EntityPtr child, bool append = true);
    // Detaches a direct child and hands it back; dropping the result disposes it. Null when not a child.
    EntityPtr removeChild(Entity& child);
    // Disposes every child.
    void disposeChildren();
    [[nodiscard]] Entity* parent() const { return parent_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] Entity* childAt(std::size_t index) const;
    // A copy of the children list, safe to iterate while the tree changes.
    [[nodiscard]] std::vector<Entity*> children() const;
    // The direct children first, then each child's subtree in order; not this entity itself. Null when none.
    [[nodiscard]] Entity* findChild(std::string_view name) const;

    // Updates the components (onStart first where due), then the children, in order, over snapshots:
    // anything added during the update waits for the next one; anything removed is skipped.
    // An exception escaping a component is reported to the engine's uncaught-error signal.
    void update(float dt);

    // Detaches from the parent, removes every component and disposes every child. Idempotent; safe from
    // inside a component's own hooks. Handles resolve to null from here on.
    void dispose();
    [[nodiscard]] bool disposed() const { return disposed_; }

    [[nodiscard]] const std::shared_ptr<core::LifeToken>& lifeToken() const;
    [[nodiscard]] core::Handle<Entity> handle() { return core::Handle<Entity>(this); }

  private:
    void addComponent(std::unique_ptr<Component> component);
    void removeAt(std::size_t index);

    std::string name_;
    Entity* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<EntityPtr> children_;
    std::vector<std::unique_ptr<Component>> late_;  // given after disposal; freed with the entity
    bool disposed_ = false;
    mutable std::shared_ptr<core::LifeToken> token_;
};

}  // namespace engine
