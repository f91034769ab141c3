/*
 * Shows how long a super creature still has to cook, with a button to the store. One entity
 * carries both this sprite, which draws the panel and holds the parts on it, and a Popup, which
 * runs the opening and closing. open puts the two together, builds the children, hands the entity
 * to the manager and only then shows it. From there onUpdate refreshes the countdown from the
 * creature's remaining time, and removal of the sprite disposes the whole entity.
 */
#include "game/RemainsPopup.h"

#include <cmath>
#include <memory>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureStoreHooks.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// A missing atlas or picture is logged and comes back as null instead of stopping the opening.
engine::TexturePtr picture(const std::string& name) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
    if (!texture) core::Log::error("time-remaining popup: no picture \"" + name + "\" in the main atlas");
    return texture;
}

}  // namespace

RemainsPopup* RemainsPopup::newReadyIn(SuperCreature& creature) {
    return open("Time_remaining_ready", creature);
}

RemainsPopup* RemainsPopup::open(const std::string& captionImage, SuperCreature& creature) {
    PopupManager* manager = PopupManager::instance();
    if (!manager) {
        core::Log::error("time-remaining popup: no popup manager; nothing opens");
        return nullptr;
    }
    auto entity = engine::Entity::create("remains_popup");
    auto& popup = entity->emplace<RemainsPopup>(creature);
    popup.contentPopup =
        &entity->emplace<Popup>(POPUP_ID, &PopupAnimation::tvIn, &PopupAnimation::tvOut, false);
    // Adds children to owner(), so it has to follow the emplace that puts the sprite on its
    // entity.
    popup.build(captionImage);
    manager->adopt(std::move(entity));
    popup.show();
    return &popup;
}

RemainsPopup::RemainsPopup(SuperCreature& creature)
    : engine::ImageSprite(picture("Time_remaining")), superCreature(&creature) {
    // Where the opening animation starts from.
    setScale(0);
    centerAnchor();
    setXY(static_cast<float>(Consts::WIDTH_CENTER), static_cast<float>(Consts::HEIGHT_CENTER));
}

std::string RemainsPopup::countdownText(double secondsLeft) {
    // Rounds to the nearest second: 89.6 gives 90, while 0.4 gives 0 and so the ready text.
    // Negative, infinite and NaN input also counts as 0.
    const double s = std::isfinite(secondsLeft) && secondsLeft > 0 ? std::floor(secondsLeft + 0.5) : 0;
    // Whole hours: a cooldown past a day must not read as a few hours.
    return s == 0 ? READY_TEXT : Helpers::getHoursClockString(s);
}

void RemainsPopup::build(const std::string& captionImage) {
    engine::Entity& self = *owner();
    const float w = naturalWidth();

    auto& caption = self.addChild(engine::Entity::create("remains_caption"))
                        .emplace<engine::ImageSprite>(picture(captionImage));
    caption.setXY(0, 0);

    auto& indicator = self.addChild(engine::Entity::create("remains_indicator"))
                          .emplace<engine::ImageSprite>(picture(superCreature->indicator_image() + "_on"));
    indicator.centerAnchor();
    indicator.setXY(w / 2, px(114));

    if (GameContext::fontRobotoBold) {
        textSprite = &self.addChild(engine::Entity::create("remains_countdown"))
                          .emplace<engine::TextSprite>(GameContext::fontRobotoBold);
        textSprite->setXY(w / 2, px(330));
        // Sets the first text at once instead of leaving it empty until the first update.
        updateCountdown();
    } else {
        core::Log::error("time-remaining popup: the fonts are not loaded; no countdown");
    }

    auto& buttonEntity = self.addChild(engine::Entity::create("remains_store_button"));
    btnStore = &buttonEntity.emplace<Button>(picture("button_upgrade"), picture("button_upgrade_pressed"));
    btnStore->setSounds("button_click");
    btnStore->centerAnchor();
    btnStore->setXY(w / 2, px(420));
    engine::Disposer::of(self).connect(btnStore->clicked, [this](engine::Entity*) { onStoreClicked(); });
}

void RemainsPopup::show() {
    if (contentPopup) contentPopup->show();
}

void RemainsPopup::onUpdate(float dt) {
    engine::ImageSprite::onUpdate(dt);
    updateCountdown();
}

void RemainsPopup::updateCountdown() {
    if (!textSprite) return;
    std::string text = countdownText(superCreature->cookingSecondsLeft());
    // onUpdate comes here each time, but a running countdown changes its text only about once a
    // second; equal text skips the work below.
    if (text == textSprite->text()) return;
    textSprite->setText(std::move(text));
    // Centred again after each change, since the new text may be wider or narrower.
    textSprite->centerAnchor();
}

void RemainsPopup::onStoreClicked() { SuperCreatureStoreHooks::installed.showSuperCreatureStore({}); }

void RemainsPopup::onRemoved() {
    engine::Entity* entity = owner();
    // Disposing takes the Popup and the children along; the disposed test keeps a removal caused
    // by the entity's own disposal from starting a second one.
    if (entity && !entity->disposed()) entity->dispose();
    engine::ImageSprite::onRemoved();
}

}  // namespace plimora
