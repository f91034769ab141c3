/*
 * Runs the popup stack by turning each opening and closing into an action sequence. The stack
 * itself changes at the call, while signals and animations follow as steps, so those steps hold
 * handles and a shared alive flag rather than assuming that popup and manager still exist. A
 * popup's entity moves from its parent or the storage into the container, and back to the storage
 * when closed. attach must come before the first push. A count of running sequences tells a
 * closing in progress from popups that were lost, and blocks overlay taps meanwhile.
 */
#include "common/PopupManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Component.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/Sprite.h"

namespace plimora {

namespace {

using engine::call;

PopupManager* gInstance = nullptr;

}  // namespace

core::Signal<Popup*> PopupManager::opening;
core::Signal<Popup*> PopupManager::opened;
core::Signal<Popup*> PopupManager::closed;

// Counts one sequence as busy from the moment it is built to its last step; a sequence that is dropped
// before its last step (its runner's entity disposed) gives the count back when it is freed.
class PopupManager::BusyToken {
  public:
    BusyToken(PopupManager& manager, std::shared_ptr<bool> alive)
        : manager_(&manager), alive_(std::move(alive)) {}
    BusyToken(const BusyToken&) = delete;
    BusyToken& operator=(const BusyToken&) = delete;
    ~BusyToken() { release(); }

    void acquire() {
        if (active_ || !*alive_) return;
        active_ = true;
        ++manager_->animating_;
    }
    // Called by the last step and again by the destructor; `active_` lets the count drop once. A
    // push takes it from 0 to 1, its last step back to 0, and freeing the sequence changes
    // nothing.
    void release() {
        if (!active_) return;
        active_ = false;
        if (*alive_) --manager_->animating_;
    }

  private:
    PopupManager* manager_;
    std::shared_ptr<bool> alive_;
    bool active_ = false;
};

// Lives on the container: once per frame it lets go of popups whose entities were disposed behind the
// manager's back, so that a lost popup can never leave the overlay on the screen.
class PopupManager::Watcher final : public engine::Component {
  public:
    Watcher(PopupManager& manager, std::shared_ptr<bool> alive)
        : manager_(&manager), alive_(std::move(alive)) {}
    [[nodiscard]] std::string_view name() const override { return "PopupWatcher"; }

  protected:
    void onUpdate(float) override {
        if (*alive_) manager_->recoverIfLost();
    }

  private:
    PopupManager* manager_;
    std::shared_ptr<bool> alive_;
};

PopupManager::PopupManager(float width_, float height_) : storage_(engine::Entity::create("popup storage")) {
    gInstance = this;
    resize(width_, height_);
}

// The flag drops first, so steps and tokens that the disposal below sets free no longer touch the
// manager. A container outside the scene has no parent and goes with `ownContainer_`.
PopupManager::~PopupManager() {
    *alive_ = false;
    if (gInstance == this) gInstance = nullptr;
    if (engine::Entity* c = container_.get(); c && c->parent()) c->dispose();
}

PopupManager* PopupManager::instance() { return gInstance; }

std::vector<Popup*> PopupManager::current() {
    std::vector<Popup*> out;
    if (!gInstance) return out;
    for (const auto& e : gInstance->popups_) {
        if (Popup* p = e.popup.get()) out.push_back(p);
    }
    return out;
}

bool PopupManager::isShowingPopup() { return !current().empty(); }

engine::Entity* PopupManager::container() { return gInstance ? gInstance->container_.get() : nullptr; }

engine::FillSprite* PopupManager::overlay() const {
    engine::Entity* e = overlayEntity_.get();
    return e ? dynamic_cast<engine::FillSprite*>(e->sprite()) : nullptr;
}

void PopupManager::resize(float width_, float height_, std::optional<float> centerX,
                          std::optional<float> centerY) {
    width = width_;
    height = height_;
    widthCenter = centerX.value_or(width_ / 2);
    heightCenter = centerY.value_or(height_ / 2);
}

void PopupManager::relayout(float width_, float height_) {
    // Measured against the old centre, so it must come before resize. Going from 800 by 600 to
    // 1000 by 700 gives 100 and 50: a popup at 400, 300 lands on 500, 350, and one that was moved
    // aside keeps its offset.
    const float dx = width_ / 2 - widthCenter, dy = height_ / 2 - heightCenter;
    resize(width_, height_);
    if (engine::FillSprite* o = overlay()) {
        o->width = width;
        o->height = height;
    }
    const auto follow = [dx, dy](Popup& popup) {
        popup.widthCenter += dx;
        popup.heightCenter += dy;
        if (engine::Sprite* s = popup.sprite()) s->setXY(s->x.get() + dx, s->y.get() + dy);
    };
    for (const Entry& e : popups_)
        if (Popup* p = e.popup.get()) follow(*p);
    for (const auto& kept : storage_->children())
        if (auto* p = kept->get<Popup>()) follow(*p);
}

Popup* PopupManager::topPopup() const {
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) {
        if (Popup* p = it->popup.get()) return p;
    }
    return nullptr;
}

bool PopupManager::isOnStack(const Popup& popup) const {
    return std::any_of(popups_.begin(), popups_.end(),
                       [&](const Entry& e) { return e.popup.get() == &popup; });
}

std::shared_ptr<PopupManager::BusyToken> PopupManager::busyToken() {
    return std::make_shared<BusyToken>(*this, alive_);
}

engine::Entity& PopupManager::adopt(engine::EntityPtr popupEntity) {
    engine::Entity& ref = *popupEntity;
    storage_->addChild(std::move(popupEntity));
    return ref;
}

// Parents own their children, so a move hands on the owning pointer that removeChild answers;
// without a parent there is none to take.
void PopupManager::park(engine::Entity& popupEntity) {
    if (popupEntity.parent() == storage_.get()) return;
    if (engine::Entity* parent = popupEntity.parent()) storage_->addChild(parent->removeChild(popupEntity));
}

void PopupManager::moveToTop(engine::Entity& child) {
    engine::Entity* parent = child.parent();
    if (!parent) return;
    parent->addChild(parent->removeChild(child));
}

void PopupManager::placeInContainer(engine::Entity& popupEntity) {
    engine::Entity* c = container_.get();
    if (!c) return;
    if (engine::Entity* parent = popupEntity.parent()) {
        c->addChild(parent->removeChild(popupEntity));
    }
}

bool PopupManager::containerInScene() const {
    const engine::Entity* c = container_.get();
    return c && c->parent() != nullptr;
}

// Moving `ownContainer_` leaves it null, so a second call does nothing; the handle `container_`
// keeps pointing at the entity in the scene.
void PopupManager::addContainerToScene() {
    engine::Entity* scene = currentScene_.get();
    if (!scene || !ownContainer_) return;
    scene->addChild(std::move(ownContainer_));
}

void PopupManager::removeContainerFromScene() {
    engine::Entity* c = container_.get();
    if (!c || !c->parent()) return;
    ownContainer_ = c->parent()->removeChild(*c);
}

engine::Entity& PopupManager::runOn(engine::Entity& parent, engine::ActionPtr action) {
    auto runnerEntity = engine::Entity::create("popup script");
    runnerEntity->emplace<engine::ActionRunner>().run(std::move(action));
    return parent.addChild(std::move(runnerEntity));
}

void PopupManager::removeDeadPopups() {
    std::erase_if(popups_, [](const Entry& e) { return !e.popup; });
}

void PopupManager::recoverIfLost() {
    removeDeadPopups();
    // While the last popup closes, the stack is already empty and the container still in the
    // scene; the running count is what tells this apart from a loss.
    if (!popups_.empty() || isAnimating() || !containerInScene()) return;
    // Every popup on screen was disposed by someone else: nothing will ever close them, so the manager
    // takes the overlay away itself and lets waiting openings go ahead.
    core::Log::warning("PopupManager: open popups were disposed without closing; clearing the overlay");
    isPopupShowCalled = false;
    if (engine::FillSprite* o = overlay()) o->alpha.set(0);
    removeContainerFromScene();
    if (pendingShow_) runPendingShow(pendingShowAwaits_);
    runDeferredPushes();
}

void PopupManager::runDeferredPushes() {
    // Swapped out first, because push may add to the list again. The first of two waiting pushes
    // brings the container back, and the second opens on top of that popup.
    auto waiting = std::exchange(deferredPushes_, {});
    for (auto& d : waiting) {
        if (engine::Entity* e = d.entity.get()) push(*e, std::move(d.animation));
    }
}

void PopupManager::runPendingShow(const Popup* closedPopup) {
    if (!pendingShow_ || closedPopup != pendingShowAwaits_) return;
    Deferred d = std::move(*pendingShow_);
    pendingShow_.reset();
    pendingShowAwaits_ = nullptr;
    // In a replacing show the flag is still true here, so push neither defers the popup nor fades
    // the overlay in again.
    if (engine::Entity* e = d.entity.get()) push(*e, std::move(d.animation));
    isPopupShowCalled = false;
}

// ---- opening

void PopupManager::push(engine::EntityPtr popupEntity, PopupAnimationFn startAnimation) {
    engine::Entity& e = adopt(std::move(popupEntity));
    push(e, std::move(startAnimation));
}

void PopupManager::show(engine::EntityPtr popupEntity, PopupAnimationFn startAnimation) {
    engine::Entity& e = adopt(std::move(popupEntity));
    show(e, std::move(startAnimation));
}

void PopupManager::push(engine::Entity& popupEntity, PopupAnimationFn startAnimation) {
    Popup* popup = popupEntity.get<Popup>();
    if (!popup) return;
    if (!popupEntity.sprite()) throw std::runtime_error("Cannot push Popup without Sprite");
    if (!container_) {
        core::Log::error("PopupManager: popup \"" + popup->id + "\" pushed before the manager was attached");
        return;
    }
    if (!popupEntity.parent()) {
        core::Log::error("PopupManager: popup \"" + popup->id + "\" has no owner; adopt it first");
        return;
    }
    if (isOnStack(*popup)) return;
    removeDeadPopups();

    if (popups_.empty() && !isPopupShowCalled && containerInScene()) {
        // The last popup is still closing: open once it has gone, with a fresh fade-in.
        deferredPushes_.push_back({popupEntity.handle(), std::move(startAnimation)});
        return;
    }

    popup->sprite_ = popupEntity.sprite();
    popup->manager = this;
    Popup* top = topPopup();
    popup->above = top;
    popup->aboveRaw_ = top;

    const core::Handle<Popup> self = popup->handle();
    const auto token = busyToken();
    const bool first = popups_.empty() && !isPopupShowCalled;
    auto sequence = std::make_unique<engine::Sequence>();
    // Acquired while building, so isAnimating holds before the first step runs.
    token->acquire();
    sequence->add(call([self] {
        if (Popup* p = self.get()) PopupManager::opening.emit(p);
    }));
    if (first) {
        addContainerToScene();
        if (engine::FillSprite* o = overlay()) {
            sequence->add(
                std::make_unique<engine::AnimateTo>(o->alpha, overlayTargetAlpha, overlayAppearTime));
        }
        sequence->add(call([self] {
            if (Popup* p = self.get()) PopupManager::opened.emit(p);
        }));
    } else if (engine::Entity* o = overlayEntity_.get()) {
        // The overlay becomes the container's last child and placeInContainer then adds the popup
        // after it, so the overlay lies over the older popups and beneath the new one.
        moveToTop(*o);
    }
    sequence->add(call([self] {
        if (Popup* p = self.get()) p->opening.emit(p);
    }));
    // The given animation serves this opening without being stored in the popup. It is called now,
    // which sets the sprite's start state before the steps play.
    const PopupAnimationFn& animation = startAnimation ? startAnimation : popup->startAnimation();
    sequence->add(animation(*popup));
    sequence->add(call([token, self] {
        engine::DisposalScope scope;
        Popup* p = self.get();
        if (!p) return;
        engine::Entity* runner = p->currentScript_.get();
        // Cleared before `opened` is emitted, so a listener that closes the popup does not have
        // pop dispose this runner as an interrupted opening.
        p->currentScript_.reset();
        token->release();
        p->opened.emit(p);
        if (runner) runner->dispose();
    }));

    popup->currentScript_ = runOn(popupEntity, std::move(sequence)).handle();
    placeInContainer(popupEntity);
    popups_.push_back({self, popup});
}

void PopupManager::show(engine::Entity& popupEntity, PopupAnimationFn startAnimation) {
    removeDeadPopups();
    if (popups_.empty()) {
        recoverIfLost();
        push(popupEntity, std::move(startAnimation));
        return;
    }
    pendingShow_ = Deferred{popupEntity.handle(), std::move(startAnimation)};
    // With A and B open, showing C awaits B: clear queues B's closing before A's, and C opens at
    // B's last step while A has yet to close.
    pendingShowAwaits_ = topPopup();
    // Must be set before clear, because pop reads it while building: the steps then leave the
    // container in the scene and the overlay lit for the next popup.
    isPopupShowCalled = true;
    clear(false);
}

// ---- closing

std::unique_ptr<engine::Sequence> PopupManager::pop(const PopupAnimationFn& animation, bool immediate,
                                                    bool startNow) {
    if (popups_.empty()) return nullptr;
    const Entry entry = popups_.back();
    // Leaves the stack before a single step has run, so topPopup already answers the popup beneath
    // while this one is still closing.
    popups_.pop_back();
    Popup* popup = entry.popup.get();
    if (!popup) return nullptr;  // its entity is gone: it leaves without steps or signals

    if (engine::Entity* openingRunner = popup->currentScript_.get()) openingRunner->dispose();
    popup->currentScript_.reset();

    const core::Handle<Popup> self = popup->handle();
    // Only compared, never dereferenced: a waiting show must go ahead even when this popup was
    // freed during its closing.
    const Popup* identity = popup;
    const auto token = busyToken();
    const std::shared_ptr<bool> alive = alive_;
    auto sequence = std::make_unique<engine::Sequence>();
    token->acquire();
    sequence->add(call([self] {
        if (Popup* p = self.get()) p->closing.emit(p);
    }));
    if (!immediate) {
        const PopupAnimationFn& end = animation ? animation : popup->endAnimation;
        if (end) sequence->add(end(*popup));
    }
    // Hidden from here to the last step, which parks the entity and makes the sprite visible again
    // for a later opening.
    sequence->add(call([self] {
        if (Popup* p = self.get(); p && p->sprite()) p->sprite()->setVisible(false);
    }));
    // Chosen at the call, not when the step plays: the popup that empties the stack takes the
    // overlay with it, unless a show is replacing it.
    if (popups_.empty() && !isPopupShowCalled) {
        if (!immediate) {
            if (engine::FillSprite* o = overlay()) {
                sequence->add(std::make_unique<engine::AnimateTo>(o->alpha, 0, overlayDisappearTime));
            }
        }
        // The container leaves before `closed` is emitted, so a listener can push a new popup at
        // once instead of having it deferred. The flag is read again afterwards because a listener
        // may destroy the manager.
        sequence->add(call([this, alive, self] {
            if (!*alive) return;
            removeContainerFromScene();
            if (Popup* p = self.get()) PopupManager::closed.emit(p);
            if (*alive) runDeferredPushes();
        }));
    } else {
        // The overlay was raised above the popup beneath when this one was pushed. With A and B
        // open the children are A, overlay, B; moving A to the end puts it back over the overlay.
        const core::Handle<Popup> beneath = popup->above;
        sequence->add(call([beneath] {
            if (Popup* p = beneath.get(); p && p->owner() && p->owner()->parent()) moveToTop(*p->owner());
        }));
    }
    sequence->add(call([this, alive, token, self, identity] {
        engine::DisposalScope scope;  // disposal inside `closed` waits until the emission has returned
        token->release();
        if (Popup* p = self.get()) {
            // Parking comes before the emission so that the entity has a parent when a listener or
            // the waiting show opens it again.
            if (*alive && p->owner()) park(*p->owner());
            if (p->sprite()) p->sprite()->setVisible(true);
            p->closed.emit(p);
        }
        if (*alive) runPendingShow(identity);
    }));

    if (!startNow) return sequence;
    // Closings run under the root entity so that they finish even when the popup's own entity goes.
    popup->currentScript_ = runOn(scriptHost(), std::move(sequence)).handle();
    return nullptr;
}

engine::Entity& PopupManager::scriptHost() { return engine::Engine::current().root(); }

void PopupManager::popUntil(Popup* target, bool immediate) {
    if (popups_.empty()) return;
    const bool onStack = target && std::any_of(popups_.begin(), popups_.end(),
                                               [&](const Entry& e) { return e.raw == target; });
    auto sequence = std::make_unique<engine::Sequence>();
    // pop removes an entry even for a popup that is gone, so the loop ends. With A, B, C and
    // target A, the closings of C and B play in turn and A stays.
    while (!popups_.empty() && (!onStack || popups_.back().raw != target)) {
        if (auto step = pop({}, immediate, false)) sequence->add(std::move(step));
    }
    // The last step needs the runner, which exists only after the sequence is handed over; the
    // shared handle is filled in then.
    auto runner = std::make_shared<core::Handle<engine::Entity>>();
    sequence->add(call([runner] {
        if (engine::Entity* e = runner->get()) e->dispose();
    }));
    *runner = runOn(scriptHost(), std::move(sequence)).handle();
}

void PopupManager::clear(bool immediate) { popUntil(nullptr, immediate); }

void PopupManager::clickOverlay() {
    if (overlayEntity_) onOverlayPointerDown(nullptr);
}

void PopupManager::onOverlayPointerDown(const engine::PointerEvent*) {
    removeDeadPopups();
    if (popups_.empty()) {
        recoverIfLost();
        return;
    }
    // Two quick taps with A and B open close B alone: the second arrives while B's closing is
    // counted.
    if (isAnimating()) return;
    Popup* top = topPopup();
    const core::Handle<Popup> self = top->handle();
    top->overlayDown.emit(top);
    removeDeadPopups();
    // The listener may have closed, disposed or covered the popup, so it must still be on top
    // here. A dialog gets `overlayDown` but stays open.
    if (popups_.empty() || !self || popups_.back().popup.get() != self.get() || self->isDialog) return;
    pop(self->endAnimation);
}

// ---- scenes

void PopupManager::attach(engine::Entity& scene) {
    engine::DisposalScope scope;
    // Kept popups survive the change of scene closed, ready to be opened again; the others go with the
    // former container.
    for (const auto& entry : popups_) {
        Popup* p = entry.popup.get();
        if (!p) continue;
        if (engine::Entity* runner = p->currentScript_.get()) runner->dispose();
        p->currentScript_.reset();
        p->isOpened = false;
        // Moved out before the old container is disposed, or it would go with it.
        if (!p->isDisposeWhenClose && p->owner()) {
            park(*p->owner());
            if (p->sprite()) p->sprite()->setVisible(true);
        }
    }
    popups_.clear();
    deferredPushes_.clear();
    pendingShow_.reset();
    pendingShowAwaits_ = nullptr;
    isPopupShowCalled = false;
    if (engine::Entity* old = container_.get(); old && old->parent()) old->dispose();
    ownContainer_.reset();

    currentScene_ = scene.handle();
    auto overlayEntity = engine::Entity::create("popup overlay");
    auto& fill = overlayEntity->emplace<engine::FillSprite>(engine::Color{0, 0, 0, 255}, width, height);
    fill.setAlpha(0);
    const std::shared_ptr<bool> alive = alive_;
    engine::Disposer::of(*overlayEntity)
        .connect(fill.pointerDown, [this, alive](const engine::PointerEvent& e) {
            if (*alive) onOverlayPointerDown(&e);
        });
    // Handles are taken before ownership moves on. The container waits outside the scene until the
    // first push adds it.
    overlayEntity_ = overlayEntity->handle();
    ownContainer_ = engine::Entity::create("popups");
    ownContainer_->emplace<Watcher>(*this, alive_);
    ownContainer_->addChild(std::move(overlayEntity));
    container_ = ownContainer_->handle();
}

}  // namespace plimora
