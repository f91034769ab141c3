/*
 * Keeps a stack of scenes of which the top one hangs in the owner's tree while those beneath are
 * parked, meaning their slot owns them. A change puts the new top in place, then either runs a
 * transition with both scenes attached or finishes at once; finishing hides the old scene, parks
 * or disposes it, and announces the new one. Slots see scenes through handles that turn null when
 * a scene dies, so push, pop and unwind first complete a running transition and prune dead slots.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/DisposalScope.h"
#include "engine/Scene.h"

namespace engine {

Entity* Director::topScene() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (Entity* e = it->scene.get()) return e;
    }
    return nullptr;
}

std::vector<Entity*> Director::scenes() const {
    std::vector<Entity*> out;
    for (const Slot& slot : stack_) {
        if (Entity* e = slot.scene.get()) out.push_back(e);
    }
    return out;
}

void Director::prune() {
    std::erase_if(stack_, [](const Slot& slot) { return !slot.scene.get(); });
}

void Director::attach(Slot& slot) {
    // Without a live owner the scene stays parked, and onAdded attaches it later.
    if (slot.parked && owner() && !owner()->disposed()) owner()->addChild(std::move(slot.parked));
}

void Director::park(Slot& slot) {
    Entity* scene = slot.scene.get();
    if (!scene || slot.parked || !scene->parent()) return;
    slot.parked = scene->parent()->removeChild(*scene);
}

void Director::show(Entity& scene) {
    // A listener of shown may dispose the scene, so the handle is asked again before sceneChanged
    // goes out.
    const core::Handle<Entity> handle(&scene);
    if (auto* marker = dynamic_cast<Scene*>(scene.get(Scene::Key))) marker->shown.emit();
    if (Entity* still = handle.get()) sceneChanged.emit(still);
}

void Director::hide(Entity& scene) {
    if (auto* marker = dynamic_cast<Scene*>(scene.get(Scene::Key))) marker->hidden.emit();
}

void Director::pushScene(EntityPtr scene, std::unique_ptr<Transition> transition) {
    if (!scene) return;
    DisposalScope scope;
    // Finish first: with a push from A to B still running, A is not parked yet and B not
    // announced.
    completeTransition();
    prune();
    Entity* from = topScene();
    Entity& to = *scene;
    stack_.push_back(Slot{core::Handle<Entity>(&to), std::move(scene)});
    attach(stack_.back());
    change(from, false, std::move(transition));
}

void Director::popScene(std::unique_ptr<Transition> transition) {
    DisposalScope scope;
    completeTransition();
    prune();
    if (stack_.empty()) return;
    // If the director is on no entity, this local slot owns the popped scene and keeps it alive
    // until return.
    Slot top = std::move(stack_.back());
    stack_.pop_back();
    Entity* from = top.scene.get();
    if (stack_.empty()) {
        hide(*from);
        from->dispose();
        return;
    }
    attach(stack_.back());
    change(from, true, std::move(transition));
}

void Director::unwindToScene(EntityPtr scene, std::unique_ptr<Transition> transition) {
    if (!scene) return;
    DisposalScope scope;
    completeTransition();
    prune();
    Entity* from = topScene();
    // Every scene beneath the top goes at once; the top leaves through the transition.
    if (!stack_.empty()) {
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
            if (Entity* e = stack_[i].scene.get()) e->dispose();
            stack_[i].parked.reset();
        }
        if (stack_.back().parked) {  // the director was not on an entity yet
            stack_.back().parked.reset();
            // The reset above let go of the scene, so from must not be used for the change.
            from = nullptr;
        }
        stack_.clear();
    }
    Entity& to = *scene;
    stack_.push_back(Slot{core::Handle<Entity>(&to), std::move(scene)});
    attach(stack_.back());
    change(from, true, std::move(transition));
}

void Director::change(Entity* from, bool disposeFrom, std::unique_ptr<Transition> transition) {
    Entity* to = topScene();
    if (!to) return;
    // A transition needs two scenes in the tree; without an owner or an old scene it is dropped
    // and the change happens at once.
    if (from && transition && owner() && to->parent()) {
        const float w = width_, h = height_;
        transition_ = std::move(transition);
        from_ = from;
        to_ = to;
        disposeFrom_ = disposeFrom;
        transition_->init(*from, *to, w, h);
        return;
    }
    from_ = from;
    to_ = to;
    disposeFrom_ = disposeFrom;
    finishChange();
}

// The old scene is hidden and parked (or disposed), then the new top is announced.
void Director::finishChange() {
    Entity* from = from_.get();
    Entity* to = to_.get();
    // Cleared before the signals below, as a listener may push or pop and start a change of its
    // own.
    from_.reset();
    to_.reset();
    if (from) {
        hide(*from);
        if (disposeFrom_) {
            from->dispose();
        } else {
            const auto it = std::find_if(stack_.begin(), stack_.end(),
                                         [&](const Slot& s) { return s.scene.get() == from; });
            if (it != stack_.end()) park(*it);
        }
    }
    if (to) show(*to);
}

void Director::completeTransition() {
    if (!transition_) return;
    // Moved out first, so a nested call finds no transition and returns.
    const auto transition = std::move(transition_);
    transition->complete();
    finishChange();
}

void Director::onUpdate(float dt) {
    if (transition_) {
        if (transition_->update(dt)) completeTransition();
        return;
    }
    // The top scene was disposed from outside: the one beneath comes back.
    if (!stack_.empty() && !stack_.back().scene.get()) {
        prune();
        if (!stack_.empty() && stack_.back().parked) {
            attach(stack_.back());
            if (Entity* top = stack_.back().scene.get()) show(*top);
        }
    }
}

void Director::onAdded() {
    if (!stack_.empty()) {
        attach(stack_.back());
        if (Entity* top = stack_.back().scene.get()) show(*top);
    }
}

void Director::onRemoved() {
    // Complete first, so the leaving scene is parked or disposed and just the top is left to take
    // back.
    completeTransition();
    // The top scene belongs to this entity's children; take it back so that the stack stays whole.
    if (!stack_.empty()) park(stack_.back());
}

}  // namespace engine
