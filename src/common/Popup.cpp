/*
 * Links a popup component to the PopupManager. show and push check the popup, remember its sprite
 * and hand the owner entity to the manager, while close and clickOverlay forward to it. isOpened
 * follows the popup's opening and closed signals, not the calls themselves, through listeners that
 * live from onAdded to onRemoved.
 */
#include "common/Popup.h"

#include <stdexcept>
#include <utility>

#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace plimora {

Popup::Popup(std::string id_, PopupAnimationFn startAnimation, PopupAnimationFn endAnimation_, bool dialog)
    : id(std::move(id_)), endAnimation(std::move(endAnimation_)), isDialog(dialog) {
    setStartAnimation(std::move(startAnimation));
    // The centre is read only here; a popup made without a manager is still built and just logs.
    if (PopupManager* m = PopupManager::instance()) {
        widthCenter = m->widthCenter;
        heightCenter = m->heightCenter;
    } else {
        core::Log::error("Popup \"" + id + "\" made before the popup manager: its centre is (0, 0)");
    }
}

Popup::~Popup() {
    openingConnection_.dispose();
    closedConnection_.dispose();
}

void Popup::setStartAnimation(PopupAnimationFn animation) {
    // An empty function becomes PopupAnimation::none, and show and push replace it only with a
    // non-empty one, so startAnimation_ stays callable.
    startAnimation_ = animation ? std::move(animation) : PopupAnimationFn(&PopupAnimation::none);
}

// The sprite remembered by show or push comes first; before that, or once its handle is empty, the
// owner's present sprite is used.
engine::Sprite* Popup::sprite() const {
    if (engine::Sprite* s = sprite_.get()) return s;
    return owner() ? owner()->sprite() : nullptr;
}

// Uses owner() unchecked, so callers must rule out null first, as show and push do.
void Popup::requireSprite(const char* message) {
    if (!owner()->sprite()) throw std::runtime_error(message);
    sprite_ = owner()->sprite();
}

void Popup::show(PopupAnimationFn startAnimation) {
    PopupManager* m = PopupManager::instance();
    // isOpened turns true only with the opening signal, so the stack is asked as well and a popup
    // already on it is left alone.
    if (isOpened || !owner() || (m && m->isOnStack(*this))) return;
    requireSprite("Cannot start Popup without Sprite");
    if (startAnimation) startAnimation_ = std::move(startAnimation);
    if (!m) {
        core::Log::error("Popup \"" + id + "\" shown without a popup manager");
        return;
    }
    m->show(*owner());
}

void Popup::push(PopupAnimationFn startAnimation) {
    PopupManager* m = PopupManager::instance();
    if (isOpened || !owner() || (m && m->isOnStack(*this))) return;
    requireSprite("Cannot start Popup without Sprite");
    if (startAnimation) startAnimation_ = std::move(startAnimation);
    if (!m) {
        core::Log::error("Popup \"" + id + "\" pushed without a popup manager");
        return;
    }
    m->push(*owner());
}

void Popup::close(bool immediate) {
    if (!isOpened) return;
    if (PopupManager* m = PopupManager::instance()) m->popUntil(aboveRaw_, immediate);
}

void Popup::clickOverlay() {
    PopupManager* m = PopupManager::instance();
    if (m && m->topPopup() == this) m->clickOverlay();
}

// Both listeners capture this, so onRemoved and the destructor each drop them.
void Popup::onAdded() {
    openingConnection_ = opening.connect([this](Popup* p) { onOpening(p); }, true);
    closedConnection_ = closed.connect([this](Popup* p) { onClosed(p); }, true);
}

void Popup::onStart() { engine::Disposer::of(*owner()); }

void Popup::onRemoved() {
    openingConnection_.dispose();
    closedConnection_.dispose();
}

void Popup::onOpening(Popup*) { isOpened = true; }

void Popup::onClosed(Popup*) {
    isOpened = false;
    if (isDisposeWhenClose) {
        // The manager emits `closed` inside a disposal scope: the entity goes now, the memory only once the
        // emission and the closing step have returned.
        if (owner()) owner()->dispose();
    } else {
        // A kept popup's entity lives on, so its script runner is ended here instead.
        if (engine::Entity* runner = currentScript_.get()) runner->dispose();
        currentScript_.reset();
    }
}

}  // namespace plimora
