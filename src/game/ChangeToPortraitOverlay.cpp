/*
 * Covers the stage with a picture while a touch device is held sideways. update() is the way in
 * for the layout: it builds or removes the overlay and reports which. The overlay entity carries
 * this class as a component, whose onUpdate() counts time and then locks the orientation once,
 * while the static handle remembers which entity to dispose.
 */
#include "game/ChangeToPortraitOverlay.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/Stage.h"
#include "game/GameContext.h"

namespace plimora {

bool ChangeToPortraitOverlay::isNeeded(const engine::Stage& stage) {
    return stage.touchSupported() && stage.width() > stage.height();
}

// Each call that finds the overlay needed builds it afresh, because its parts are sized only at
// creation. That also starts the lock delay again.
bool ChangeToPortraitOverlay::update(const engine::Stage& stage) {
    if (!isNeeded(stage)) {
        hide();
        return false;
    }
    show();
    return true;
}

void ChangeToPortraitOverlay::show() {
    hide();
    if (!GameContext::splashPack) throw std::logic_error("The turn-the-device overlay needs the splash pack");
    engine::Engine& engine = engine::Engine::current();
    const auto w = static_cast<float>(engine.stage().width());
    const auto h = static_cast<float>(engine.stage().height());

    auto overlay = engine::Entity::create("change_to_portrait_overlay");
    overlay->addChild(engine::Entity::create("background"))
        .emplace<engine::FillSprite>(engine::Color::fromRgb(BACKGROUND_COLOR), w, h);
    auto& picture = overlay->addChild(engine::Entity::create("picture"))
                        .emplace<engine::ImageSprite>(GameContext::splashPack->texture("change_to_portrait"));
    // The smaller ratio lets the whole picture fit: a 400 by 600 picture on an 800 by 600 stage
    // gives min(2, 1) = 1. The floor of 1 on the natural sizes prevents a division by zero.
    const float scale =
        std::min(w / std::max(1.0f, picture.naturalWidth()), h / std::max(1.0f, picture.naturalHeight()));
    picture.centerAnchor().setScale(scale).setXY(w / 2, h / 2);
    overlay->emplace<ChangeToPortraitOverlay>();
    // Ownership moves to the root here, so the handle is taken from the reference that addChild()
    // returns.
    showing_ = &engine.root().addChild(std::move(overlay));
}

void ChangeToPortraitOverlay::hide() {
    if (engine::Entity* shown = showing_.get()) shown->dispose();
    showing_.reset();
}

void ChangeToPortraitOverlay::onUpdate(float dt) {
    // Frame times add up until the delay is reached; the flag then keeps later frames from locking
    // again.
    isRecheckedDT_ += dt;
    if (isRechecked_ || isRecheckedDT_ < LOCK_DELAY_SECONDS) return;
    isRechecked_ = true;
    // The game is played in portrait, whichever way the device reports itself turned: a lock to anything
    // else would keep a portrait game sideways for good.
    engine::Engine::current().stage().lockOrientation(engine::Orientation::Portrait);
}

}  // namespace plimora
