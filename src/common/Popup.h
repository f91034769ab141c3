// Makes an entity that carries a sprite a popup of the popup stack: its id, animations, flags and signals.
#pragma once

#include <string>
#include <string_view>

#include "common/PopupAnimation.h"
#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Component.h"

namespace engine {
class Entity;
class Sprite;
}  // namespace engine

namespace plimora {

class PopupManager;

class Popup : public engine::Component {
  public:
    static constexpr std::string_view Key = "Popup";

    // The popup manager must exist first: the popup copies its centre point.
    explicit Popup(std::string id, PopupAnimationFn startAnimation = {}, PopupAnimationFn endAnimation = {},
                   bool dialog = false);
    ~Popup() override;

    [[nodiscard]] std::string_view name() const override { return Key; }

    // Opens in place of the open popups. Nothing when open or not on an entity; throws std::runtime_error
    // "Cannot start Popup without Sprite" when the entity has no sprite. A given animation replaces the
    // popup's own for this and later openings.
    void show(PopupAnimationFn startAnimation = {});
    // Opens on top of the open popups; as with show, a given animation becomes the popup's own. (The
    // manager's push is the one whose animation applies to a single opening.)
    void push(PopupAnimationFn startAnimation = {});
    // Closes this popup and every popup above it, top first. Nothing when not open.
    void close(bool immediate = false);
    // The manager's overlay tap, when this popup is on top.
    void clickOverlay();

    [[nodiscard]] const PopupAnimationFn& startAnimation() const { return startAnimation_; }
    // An empty function stores PopupAnimation::none.
    void setStartAnimation(PopupAnimationFn animation);

    // The sprite taken at the last show or push; before that, the entity's sprite.
    [[nodiscard]] engine::Sprite* sprite() const;
    [[nodiscard]] engine::Entity* entity() const { return owner(); }
    [[nodiscard]] core::Handle<Popup> handle() { return core::Handle<Popup>(this); }

    std::string id;
    PopupAnimationFn endAnimation;  // empty: closes without animation
    bool isDialog;
    bool isDisposeWhenClose = true;
    bool isOpened = false;
    float widthCenter = 0;
    float heightCenter = 0;
    PopupManager* manager = nullptr;
    core::Handle<Popup> above;  // the popup beneath this one when it was pushed

    core::Signal<Popup*> opening, opened, closing, closed, overlayDown;

  protected:
    void onAdded() override;
    void onStart() override;
    void onRemoved() override;

    virtual void onOpening(Popup* popup);
    virtual void onClosed(Popup* popup);

  private:
    friend class PopupManager;
    void requireSprite(const char* message);

    PopupAnimationFn startAnimation_;
    core::Handle<engine::Sprite> sprite_;
    core::Handle<engine::Entity> currentScript_;  // entity of the runner of the running sequence
    Popup* aboveRaw_ = nullptr;                   // identity of `above` on the stack, never dereferenced
    core::SignalConnection openingConnection_, closedConnection_;
};

}  // namespace plimora
