/*
 * Builds the offer as an entity tree and returns it for the caller to push. The coin, star and
 * later buttons share one state object, so a press on one holds off the other two while it is
 * answered. A buy press goes straight to the caller's click callback, which reports whether the
 * eggs are bought now. After a short pause the popup closes, or the pressed button is armed again.
 * The handlers outlive build(), so what they need is held in shared pointers and handles rather
 * than in locals.
 */
#include "game/store/HalfTimeEggPopup.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Handle.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "engine/Timers.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PopUpComposer.h"
#include "game/store/HalfTimeEggPurchase.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// One offer button: its picture, and whether a press of any of the three is being answered.
struct OfferButton {
    // Atlas name of the resting picture. The pressed picture is this name plus "_pressed", such as
    // "half_time_coin_pressed", so the atlas needs both.
    std::string picture;
    core::Handle<engine::Entity> entity;
    engine::ImageSprite* sprite = nullptr;
};

// Shared by the handlers of the three buttons. The popup is kept as a handle because the delayed
// answer may run after it is gone. The flag is true from an accepted press until the end of its
// pause.
struct OfferState {
    core::Handle<Popup> popup;
    bool answering = false;
};

void afterPress(const core::Handle<engine::Entity>& owner, std::function<void()> then) {
    engine::Engine::current().timers().delayedCall(core::Milliseconds(HalfTimeEggPopup::PRESS_MS), owner,
                                                   std::move(then));
}

}  // namespace

engine::EntityPtr HalfTimeEggPopup::build(const Button& itemCoinButton, const Button& itemStarButton,
                                          const BuyClick& click) {
    TexturePackerAssetPack* atlas = GameContext::atlas;
    // Tested before anything is created, so a refusal leaves nothing half-built behind.
    if (!PopupManager::instance() || !atlas) {
        core::Log::error("HalfTimeEggPopup: \"half_time\" not shown, no popup stack or main atlas yet");
        return nullptr;
    }
    auto entity = engine::Entity::create(std::string(ID));
    engine::TexturePtr picture = PopUpComposer::getHalfTimeTexture(*entity);
    auto& sprite = PopUpComposer::putPanel(*entity, picture);
    // The buttons are placed by fractions of the panel's natural size, so they keep their places
    // if the picture's size changes.
    const float w = sprite.naturalWidth();
    const float h = sprite.naturalHeight();
    auto& popup = entity->emplace<Popup>(std::string(ID), &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    popup.isDisposeWhenClose = true;
    auto state = std::make_shared<OfferState>();
    state->popup = popup.handle();

    // Each press is heard once: a press that does not buy re-arms its button.
    auto arm = std::make_shared<std::function<void(std::shared_ptr<OfferButton>, std::optional<bool>)>>();
    *arm = [state, click, atlas, weakArm = std::weak_ptr(arm)](const std::shared_ptr<OfferButton>& button,
                                                               std::optional<bool> useStars) {
        // The sprite is a raw pointer into the button's entity, so the handle must still resolve
        // before the pointer is followed.
        if (!button->sprite || !button->entity.get()) return;
        button->sprite->pointerDown.connectOnce(
            [state, click, atlas, button, useStars, weakArm](const engine::PointerEvent&) {
                // connectOnce has used up this listener by now. A press during another button's
                // pause is therefore armed again at once, or that button would stay dead after the
                // offer is kept open.
                if (state->answering) {
                    if (auto rearm = weakArm.lock()) (*rearm)(button, useStars);
                    return;
                }
                state->answering = true;
                button->sprite->setTexture(atlas->getTexture(button->picture + "_pressed"));
                // The later button carries no currency, so the callback is skipped and the press
                // counts as "close". Otherwise false stands for coins and true for stars. The
                // purchase runs here, at the press; the pause delays just the visible answer.
                const bool bought = !useStars || click(*useStars);
                afterPress(button->entity, [state, atlas, button, useStars, bought, weakArm] {
                    button->sprite->setTexture(atlas->getTexture(button->picture));
                    // Cleared before the button is armed again, so that the next press is
                    // accepted.
                    state->answering = false;
                    if (bought) {
                        if (Popup* p = state->popup.get()) p->close();
                        return;
                    }
                    // The arming function is reached through a weak pointer. A shared one captured
                    // inside the function itself would form a cycle and keep it alive for good.
                    if (auto rearm = weakArm.lock()) (*rearm)(button, useStars);
                });
            });
    };

    // Adds one button to the panel and returns its record, whose sprite the next button is placed
    // against. Without a button to mirror, the image keeps its own pointer and alpha settings;
    // with an empty price text, no label is made.
    const auto addButton = [&](const char* name, const std::string& pictureName, float x, float y,
                               const Button* mirrored, const std::string& priceText) {
        auto buttonEntity = engine::Entity::create(name);
        auto& image = buttonEntity->emplace<engine::ImageSprite>(atlas->getTexture(pictureName));
        image.setXY(x, y);
        if (mirrored) {
            image.setPointerEnabled(mirrored->pointerEnabled());
            image.setAlpha(mirrored->alpha);
        }
        if (!priceText.empty() && GameContext::fontRobotoBlackItalic) {
            auto textEntity = engine::Entity::create(std::string(name) + "_price");
            auto& text =
                textEntity->emplace<engine::TextSprite>(GameContext::fontRobotoBlackItalic, priceText);
            text.setAlign(engine::TextAlign::Right);
            // Anchored at its own right end, so a longer price grows to the left and keeps its
            // distance from the button's edge. On a panel 1000 wide that distance is 40.
            text.setAnchor(text.naturalWidth(), 0);
            text.setXY(image.naturalWidth() - 0.04f * w, px(18));
            text.setPointerEnabled(false);
            buttonEntity->addChild(std::move(textEntity));
        }
        auto button = std::make_shared<OfferButton>();
        button->picture = pictureName;
        button->sprite = &image;
        // The handle is taken before the entity moves into the tree; afterwards the local pointer
        // is empty.
        button->entity = buttonEntity->handle();
        entity->addChild(std::move(buttonEntity));
        return button;
    };

    // The buttons stand in a row, a gap of 3% of the panel width between them. On a panel 1000
    // wide with a coin button 280 wide, the coin starts at 50 and the star at 50 + 280 + 30 = 360.
    auto coin = addButton("half_time_coin", "half_time_coin", 0.05f * w, 0.8f * h, &itemCoinButton,
                          Helpers::formatNumber(HalfTimeEggPurchase::priceCoins(), 1));
    auto star = addButton("half_time_stars", "half_time_stars",
                          coin->sprite->x + coin->sprite->naturalWidth() + 0.03f * w, coin->sprite->y,
                          &itemStarButton, std::to_string(HalfTimeEggPurchase::priceStars()));
    auto later =
        addButton("half_time_later", "half_time_later",
                  star->sprite->x + star->sprite->naturalWidth() + 0.03f * w, coin->sprite->y, nullptr, {});
    (*arm)(coin, false);
    (*arm)(star, true);
    (*arm)(later, std::nullopt);
    // The arming function lives as long as the popup.
    engine::Disposer::of(*entity).add(std::function<void()>([arm] {}));
    return entity;
}

}  // namespace plimora
