/*
 * Tracks press and hover in observable flags and picks the picture from them. Changes to isDown
 * and isHover reach updateTexture through the listeners made in onStart. A press begins with
 * pointerDown, but its end is found by onUpdate, which polls the engine's pointer and calls onUp;
 * that emits clicked if the button still counts as hovered.
 */
#include "common/Button.h"

#include <utility>

#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Pointer.h"

namespace plimora {

// The base is initialised first and is given a copy of up; moving it there could leave nothing for
// upTexture_.
Button::Button(engine::TexturePtr up, engine::TexturePtr down, engine::TexturePtr hover)
    : engine::ImageSprite(up),
      upTexture_(std::move(up)),
      downTexture_(std::move(down)),
      hoverTexture_(std::move(hover)) {}

void Button::setUpTexture(engine::TexturePtr texture) {
    upTexture_ = std::move(texture);
    if (!isShowDown.get() && !isShowHover.get()) setTexture(upTexture_);
}

void Button::setDownTexture(engine::TexturePtr texture) {
    downTexture_ = std::move(texture);
    if (isShowDown.get()) setTexture(downTexture_);
}

void Button::setHoverTexture(engine::TexturePtr texture) {
    hoverTexture_ = std::move(texture);
    // isShowDown is tested too, because updateTexture leaves isShowHover at its old value while
    // the down picture is shown.
    if (isShowHover.get() && !isShowDown.get()) setTexture(hoverTexture_);
}

Button& Button::setSounds(std::optional<std::string> press, std::optional<std::string> release) {
    soundPress = std::move(press);
    soundRelease = std::move(release);
    return *this;
}

void Button::updateTexture() {
    isShowDown = downTexture_ && isDown.get() && isHover.get();
    if (isShowDown.get()) {
        setTexture(downTexture_);
        return;
    }
    isShowHover = hoverTexture_ && isHover.get();
    setTexture(isShowHover.get() ? hoverTexture_ : upTexture_);
}

void Button::enable() {
    setAlpha(1);
    setPointerEnabled(true);
}

void Button::disable() {
    setAlpha(0.2f);
    setPointerEnabled(false);
}

void Button::onStart() {
    engine::Disposer& disposer = engine::Disposer::of(*owner());
    disposer.connect(pointerDown, [this](const engine::PointerEvent& e) { onDown(e); });
    disposer.connect(pointerIn, [this](const engine::PointerEvent& e) { onHoverIn(e); });
    disposer.connect(pointerOut, [this](const engine::PointerEvent& e) { onHoverOut(e); });
    disposer.connect(isDown.changed, [this](bool now, bool before) { onDownChanged(now, before); });
    disposer.connect(isHover.changed, [this](bool now, bool before) { onHoverChanged(now, before); });
}

void Button::onUpdate(float dt) {
    engine::ImageSprite::onUpdate(dt);
    // A press cut short by disable() ends here, without clicked.
    if (!pointerEnabled()) {
        isDown = false;
        return;
    }
    // Polled, so a release outside the button ends the press as well.
    const bool pointerStillDown = engine::Engine::current().pointer().isDown();
    if (isDown.get() && !pointerStillDown) {
        onUp();
    } else if (setHoverOut) {
        isHover = false;
        setHoverOut = false;
    }
}

void Button::onUp() {
    isDown = false;
    if (isHover.get()) {
        const core::Handle<engine::Sprite> self(this);
        clicked.emit(owner());
        if (!self) return;  // a listener disposed the button
        setTexture(hoverTexture_ ? hoverTexture_ : upTexture_);
    }
    setHoverOut = false;
}

void Button::onDown(const engine::PointerEvent&) {
    isDown = true;
    if (soundPress && !soundPress->empty()) {
        if (soundPlayer) soundPlayer(*soundPress);
    }
    // updateTexture shows the down picture only while hovered; this line covers a press that
    // arrives without isHover set.
    if (downTexture_) setTexture(downTexture_);
}

void Button::onHoverIn(const engine::PointerEvent&) { isHover = true; }

// Only marks the exit; a later onUpdate lowers isHover. If that update also finds the pointer
// released, onUp runs first with isHover still true, so an exit arriving together with the release
// still counts as a click.
void Button::onHoverOut(const engine::PointerEvent&) { setHoverOut = true; }

void Button::onHoverChanged(bool, bool) { updateTexture(); }

void Button::onDownChanged(bool, bool) { updateTexture(); }

}  // namespace plimora
