// The scene stack: the top scene is a child of the director's entity; the others wait detached.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Transition.h"

namespace engine {

// Put it on an entity under the root. Only one transition runs at a time: starting a change while one
// runs completes the running one first. Disposing a scene that is on the stack drops it from the stack.
class Director final : public Component {
  public:
    static constexpr std::string_view Key = "Director";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // The size a slide moves scenes by.
    Director(float width, float height) : width_(width), height_(height) {}
    void setSize(float width, float height) {
        width_ = width;
        height_ = height;
    }

    void pushScene(EntityPtr scene, std::unique_ptr<Transition> transition = nullptr);
    // Disposes the top scene and shows the one beneath, if any.
    void popScene(std::unique_ptr<Transition> transition = nullptr);
    // Disposes every scene on the stack and shows `scene` alone.
    void unwindToScene(EntityPtr scene, std::unique_ptr<Transition> transition = nullptr);

    [[nodiscard]] Entity* topScene() const;
    // Bottom first.
    [[nodiscard]] std::vector<Entity*> scenes() const;
    [[nodiscard]] bool isTransitioning() const { return transition_ != nullptr; }

    // A new scene became the top (after its transition ended).
    core::Signal<Entity*> sceneChanged;

  protected:
    void onUpdate(float dt) override;
    void onAdded() override;
    void onRemoved() override;

  private:
    struct Slot {
        core::Handle<Entity> scene;
        EntityPtr parked;  // owns the scene while it is not attached to the director's entity
    };
    void prune();
    void attach(Slot& slot);
    void park(Slot& slot);
    void show(Entity& scene);
    void hide(Entity& scene);
    // Runs the change from `from` to the new top; `disposeFrom` for pops and unwinds, else it is parked.
    void change(Entity* from, bool disposeFrom, std::unique_ptr<Transition> transition);
    void finishChange();
    void completeTransition();

    float width_, height_;
    std::vector<Slot> stack_;
    std::unique_ptr<Transition> transition_;
    core::Handle<Entity> from_, to_;
    bool disposeFrom_ = false;
};

}  // namespace engine
