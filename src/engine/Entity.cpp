/*
 * Runs the scene tree while hooks may add, remove or dispose parts of it at any moment. An update
 * walks snapshots of raw pointers and checks each entry again before using it. Removing a
 * component and disposing an entity follow one order: mark and detach, run the hooks, then hand
 * the memory to DisposalScope, so objects still in use further up the call stack stay readable. An
 * entity is released by whoever owned it: the deleter when a caller held the pointer, dispose()
 * itself when a parent did.
 */
#include "engine/Entity.h"

#include <algorithm>
#include <exception>

#include "core/Log.h"
#include "engine/DisposalScope.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// One stack of snapshots shared by the nested updates of a frame, so that a frame allocates nothing once
// the stack has grown. Entries are read by index: nested updates push beyond and pop back.
template <typename T>
class SnapshotStack {
  public:
    // The slice of the shared stack that one update call owns. A root with three children holds
    // indices 0 to 2; the first child's own two children take 3 and 4, and are cut off again
    // before the root reads index 1. The destructor does the cutting, so an early return or an
    // exception leaves the stack right as well.
    class Frame {
      public:
        explicit Frame(std::vector<T*>& stack) : stack_(stack), base_(stack.size()) {}
        ~Frame() { stack_.resize(base_); }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        [[nodiscard]] std::size_t begin() const { return base_; }
        [[nodiscard]] T* at(std::size_t i) const { return stack_[i]; }

      private:
        std::vector<T*>& stack_;
        std::size_t base_;
    };
    static std::vector<T*>& stack() {
        // One vector for each T and thread; component and entity snapshots never mix.
        thread_local std::vector<T*> s;
        return s;
    }
};

}  // namespace

void EntityDeleter::operator()(Entity* entity) const {
    if (!entity) return;
    // A pointer held outside the tree has no parent, so dispose() does not release the entity and
    // the next line does.
    entity->dispose();
    DisposalScope::release(entity);
}

Entity::Entity(std::string name) : name_(std::move(name)) {}

// Does nothing after the deleter's dispose(); it matters for an entity that was constructed
// directly.
Entity::~Entity() { dispose(); }

EntityPtr Entity::create(std::string name) { return EntityPtr(new Entity(std::move(name))); }

const std::shared_ptr<core::LifeToken>& Entity::lifeToken() const {
    if (!token_) {
        token_ = std::make_shared<core::LifeToken>();
        // A token first asked for after disposal must start out dead, since dispose() has already
        // passed the point where it would clear it.
        token_->alive = !disposed_;
    }
    return token_;
}

// ---- components

void Entity::addComponent(std::unique_ptr<Component> component) {
    if (!component) return;
    DisposalScope scope;
    if (!disposed_) {
        const std::string_view key = component->name();
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (components_[i]->name() == key) {
                // One match is enough: this replacement keeps a second component from being added
                // under the same key.
                removeAt(i);
                break;
            }
        }
    }
    Component* raw = component.get();
    // Tested again, not as an else: the replaced component's onRemoved may have disposed this
    // entity.
    if (disposed_) {
        // Kept (without hooks, unattached) until this entity is freed, so the caller's reference stays good.
        core::Log::warning("Entity: component \"" + std::string(raw->name()) +
                           "\" added to a disposed entity");
        raw->removed_ = true;
        if (raw->token_) raw->token_->alive = false;
        late_.push_back(std::move(component));
        return;
    }
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // Runs last, so the hook finds the component attached and listed. An exception from it goes to
    // the caller, and the component stays attached.
    raw->onAdded();
}

Component* Entity::get(std::string_view key) const {
    for (const auto& c : components_) {
        if (c->name() == key) return c.get();
    }
    return nullptr;
}

// Null also when the component under that key is not a Sprite.
Sprite* Entity::sprite() const { return dynamic_cast<Sprite*>(get("Sprite")); }

bool Entity::remove(std::string_view key) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->name() == key) {
            removeAt(i);
            return true;
        }
    }
    return false;
}

bool Entity::remove(Component& component) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i].get() == &component) {
            removeAt(i);
            return true;
        }
    }
    return false;
}

// Detached from the list before its hook runs, so that a hook that disposes this entity (or removes
// other components) never meets it again.
void Entity::removeAt(std::size_t index) {
    DisposalScope scope;
    Component* c = components_[index].release();
    components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(index));
    c->removed_ = true;
    if (c->token_) c->token_->alive = false;
    std::exception_ptr error;
    try {
        // The owner is still set here, so the hook can reach its entity; it is cleared right
        // after.
        c->onRemoved();
    } catch (...) {
        error = std::current_exception();
    }
    c->owner_ = nullptr;
    c->started_ = false;
    DisposalScope::release(c);
    // Reported only after the clean-up, because the report can itself throw (std::bad_alloc, or no
    // live engine).
    if (error) Engine::reportUncaught(error, "onRemoved");
}

std::vector<Component*> Entity::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

// ---- children

Entity& Entity::addChild(EntityPtr child, bool append) {
    // The child must not be null. The reference is taken now because the pointer is moved away
    // below.
    Entity& ref = *child;
    if (disposed_ || child->disposed_) {
        if (disposed_)
            core::Log::warning("Entity: child \"" + child->name_ + "\" added to a disposed entity");
        child.reset();  // disposes; freed when the running traversal ends
        return ref;
    }
    child->parent_ = this;
    if (append) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin(), std::move(child));
    }
    return ref;
}

EntityPtr Entity::removeChild(Entity& child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const EntityPtr& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    EntityPtr out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void Entity::disposeChildren() {
    DisposalScope scope;
    while (!children_.empty()) {
        Entity* first = children_.front().get();
        // dispose() takes the child out of this list, so the front is a new child on each pass,
        // and children added by hooks meanwhile go too.
        if (first->disposed_) {
            // Not reachable through the public interface; kept so the loop always ends.
            first->parent_ = nullptr;
            children_.erase(children_.begin());
            continue;
        }
        first->dispose();
    }
}

Entity* Entity::childAt(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Entity*> Entity::children() const {
    std::vector<Entity*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

Entity* Entity::findChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    for (const auto& c : children_) {
        // Each subtree is searched to its full depth before the next sibling's: with children a
        // and b, a match at a/c/x wins over one at b/x.
        if (Entity* found = c->findChild(name)) return found;
    }
    return nullptr;
}

// ---- update and disposal

void Entity::update(float dt) {
    if (disposed_) return;
    DisposalScope scope;
    {
        auto& stack = SnapshotStack<Component>::stack();
        SnapshotStack<Component>::Frame frame(stack);
        for (const auto& c : components_) stack.push_back(c.get());
        const std::size_t end = stack.size();
        for (std::size_t i = frame.begin(); i < end; ++i) {
            if (disposed_) return;
            Component* c = frame.at(i);
            if (c->owner_ != this) continue;  // removed meanwhile; its memory lives until the scope ends
            try {
                if (!c->started_) {
                    // Set before the call, so an onStart that throws is not run again; the
                    // component gets its onUpdate from the next frame on.
                    c->started_ = true;
                    c->onStart();
                }
                // onStart may have removed this component or disposed the entity.
                if (c->owner_ == this && !disposed_) c->onUpdate(dt);
            } catch (...) {
                Engine::reportUncaught(std::current_exception(), "update");
            }
        }
    }
    auto& stack = SnapshotStack<Entity>::stack();
    SnapshotStack<Entity>::Frame frame(stack);
    // Listed after the components have run, so a child that one of them has just added is updated
    // in this same pass.
    for (const auto& c : children_) stack.push_back(c.get());
    const std::size_t end = stack.size();
    for (std::size_t i = frame.begin(); i < end; ++i) {
        if (disposed_) return;
        Entity* child = frame.at(i);
        if (child->parent_ != this || child->disposed_) continue;
        child->update(dt);
    }
}

void Entity::dispose() {
    if (disposed_) return;
    DisposalScope scope;
    // Set before any hook runs: a nested dispose() returns at once, and components or children
    // added from a hook are turned away, so the loops below come to an end.
    disposed_ = true;
    if (token_) token_->alive = false;
    bool ownedByParent = false;
    if (parent_) {
        // The parent's owning pointer is given up here; this entity frees itself when the scope ends.
        static_cast<void>(parent_->removeChild(*this).release());
        ownedByParent = true;
    }
    while (!components_.empty()) removeAt(0);
    disposeChildren();
    if (ownedByParent) DisposalScope::release(this);
}

}  // namespace engine
