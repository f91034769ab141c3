// The one popup stack over the current scene: a dimming overlay beneath the top popup, opening and closing
// sequences, and the static signals that tell when popups start to open, appear and are all gone.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "common/Popup.h"
#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/PointerEvent.h"
#include "engine/Sequence.h"

namespace engine {
class FillSprite;
}

namespace plimora {

class PopupManager {
  public:
    // Becomes `instance()` (replacing an earlier manager as the instance). The stack, overlay and container
    // exist from the first attach on.
    explicit PopupManager(float width = 0, float height = 0);
    ~PopupManager();
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    [[nodiscard]] static PopupManager* instance();
    // A copy of the stack, bottom first; empty without a manager.
    [[nodiscard]] static std::vector<Popup*> current();
    [[nodiscard]] static bool isShowingPopup();
    // Holds the overlay and the open popups; a child of the scene only while popups are shown.
    [[nodiscard]] static engine::Entity* container();

    // Any popup starts to open (every push) / the overlay has faded in for a popup pushed onto an empty
    // stack / the last popup has closed and the overlay has faded out. None of the last two fire while
    // `show` replaces open popups.
    static core::Signal<Popup*> opening;
    static core::Signal<Popup*> opened;
    static core::Signal<Popup*> closed;

    // Gives a fresh popup entity to the manager, which keeps it (out of the scene) until it is shown and
    // owns it from then on. Answers the entity.
    engine::Entity& adopt(engine::EntityPtr popupEntity);

    // Opens the popup in place of the open ones. The entity must have a parent (it is moved into the
    // container) or have been adopted; the EntityPtr forms adopt it first.
    void show(engine::Entity& popupEntity, PopupAnimationFn startAnimation = {});
    void show(engine::EntityPtr popupEntity, PopupAnimationFn startAnimation = {});
    // Opens the popup on top of the open ones. Throws "Cannot push Popup without Sprite" when it has none.
    void push(engine::Entity& popupEntity, PopupAnimationFn startAnimation = {});
    void push(engine::EntityPtr popupEntity, PopupAnimationFn startAnimation = {});

    void resize(float width, float height, std::optional<float> centerX = std::nullopt,
                std::optional<float> centerY = std::nullopt);
    // The screen took another size: as resize, and the overlay and every popup, open or kept, follow the
    // centre.
    void relayout(float width, float height);

    // Closes popups from the top down until target is on top (all of them for null or a target not
    // on the stack), one after the other.
    void popUntil(Popup* target, bool immediate = false);
    // Builds the closing sequence of the top popup and, when startNow is set, runs it (the answer is then
    // null: the runner owns it); otherwise answers it to the caller. Null when there is nothing to close.
    std::unique_ptr<engine::Sequence> pop(const PopupAnimationFn& animation = {}, bool immediate = false,
                                          bool startNow = true);
    void onOverlayPointerDown(const engine::PointerEvent* event);
    [[nodiscard]] Popup* topPopup() const;
    [[nodiscard]] bool isOnStack(const Popup& popup) const;
    void clickOverlay();
    void clear(bool immediate = false);
    // Binds the manager to a new scene: the stack is emptied without closing or signalling, kept popups
    // go back to the manager (not open any more), and a new overlay and container are made.
    void attach(engine::Entity& scene);

    // True while any opening or closing sequence runs (a count, so an interrupted one cannot stick).
    [[nodiscard]] bool isAnimating() const { return animating_ > 0; }
    [[nodiscard]] engine::FillSprite* overlay() const;
    [[nodiscard]] engine::Entity* currentScene() const { return currentScene_.get(); }

    float width = 0;
    float height = 0;
    float widthCenter = 0;
    float heightCenter = 0;
    float overlayTargetAlpha = 0.5f;
    float overlayAppearTime = 0.1f;
    float overlayDisappearTime = 0.1f;
    bool isPopupShowCalled = false;

  private:
    class BusyToken;
    class Watcher;
    struct Entry {
        core::Handle<Popup> popup;
        Popup* raw = nullptr;  // identity only
    };
    struct Deferred {
        core::Handle<engine::Entity> entity;
        PopupAnimationFn animation;
    };

    void removeDeadPopups();
    void recoverIfLost();
    void placeInContainer(engine::Entity& popupEntity);
    [[nodiscard]] bool containerInScene() const;
    void addContainerToScene();
    void removeContainerFromScene();
    static void moveToTop(engine::Entity& child);
    void park(engine::Entity& popupEntity);
    void runDeferredPushes();
    void runPendingShow(const Popup* closedPopup);
    engine::Entity& runOn(engine::Entity& parent, engine::ActionPtr action);
    static engine::Entity& scriptHost();
    std::shared_ptr<BusyToken> busyToken();

    std::vector<Entry> popups_;
    std::vector<Deferred> deferredPushes_;  // pushes waiting for the last popup to finish closing
    std::optional<Deferred> pendingShow_;   // a show waiting for the former top popup to close
    const Popup* pendingShowAwaits_ = nullptr;
    engine::EntityPtr ownContainer_;  // the container while it is out of the scene
    core::Handle<engine::Entity> container_;
    core::Handle<engine::Entity> overlayEntity_;
    core::Handle<engine::Entity> currentScene_;
    engine::EntityPtr storage_;  // adopted and closed kept popups, never drawn nor updated
    int animating_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plimora
