/*
 * Builds the popup for coins earned offline and finds a moment to open it. A request that comes
 * during a world change or while another popup is open hooks itself once to the signal that ends
 * the obstacle, waits a delay and then starts again from the top. Once the way is free, build
 * assembles the whole entity tree around a panel, whose size places the parts, and the popup
 * manager takes it over. The handlers of the two buttons outlast build, so they check handles
 * before they touch the popup or the sprite.
 */
#include "game/RichPopup.h"

#include <chrono>
#include <string>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "engine/Timers.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "game/StoreHooks.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// Goes back through show instead of opening the popup directly, because another world change or
// popup may have begun during the delay; the request then waits again.
void showLater(double offlineCoins) {
    engine::Engine::current().timers().delayedCall(core::Milliseconds(RichPopup::RETRY_DELAY_MS),
                                                   [offlineCoins] { RichPopup::show(offlineCoins); });
}

engine::Entity& addText(engine::Entity& parent, const std::string& name,
                        const std::shared_ptr<FontPlus>& font, const std::string& text, float x, float y) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::TextSprite>(font, text);
    // Centred across x, its top at y, as the composer places popup texts.
    sprite.setAlign(engine::TextAlign::Center);
    // The anchor is half of the measured width, so x is the middle of the text. Code that needs
    // the left edge must subtract half the width, as the coin's placing does.
    sprite.setAnchor(sprite.naturalWidth() / 2, 0);
    sprite.setXY(x, y);
    sprite.setPointerEnabled(false);
    return parent.addChild(std::move(entity));
}

}  // namespace

void RichPopup::show(double offlineCoins) {
    // The world change is checked first. A request that waited for it still meets the popup check
    // when it returns.
    if (GameScene::isWorldChanging) {
        GameScene::worldChanged.connectOnce([offlineCoins](int, int) { showLater(offlineCoins); }, true);
        return;
    }
    if (PopupManager::isShowingPopup()) {
        PopupManager::closed.connectOnce([offlineCoins](Popup*) { showLater(offlineCoins); }, true);
        return;
    }
    // When build answers null the request ends here; no retry is scheduled. A built entity implies
    // that the manager exists, since build checks it.
    if (auto entity = build(offlineCoins)) PopupManager::instance()->show(std::move(entity));
}

engine::EntityPtr RichPopup::build(double offlineCoins) {
    TexturePackerAssetPack* atlas = GameContext::atlas;
    if (!PopupManager::instance() || !atlas) {
        core::Log::error("RichPopup: \"offline_coins\" not shown, no popup stack or main atlas yet");
        return nullptr;
    }
    auto entity = engine::Entity::create(std::string(ID));
    // The panel comes first because its natural size, w by h, is the measure for the parts added
    // below.
    auto& sprite = PopUpComposer::putPanel(*entity, PopUpComposer::cloneHeaderPopUpTexture());
    const float w = sprite.naturalWidth();
    const float h = sprite.naturalHeight();
    auto& popup = entity->emplace<Popup>(std::string(ID), &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    // The close handler holds this handle and not a reference, so a click that arrives after the
    // popup is gone does nothing.
    const core::Handle<Popup> handle = popup.handle();

    auto closeEntity = engine::Entity::create("offline_coins_close");
    auto& close = closeEntity->emplace<Button>(atlas->getTexture("close_button"));
    close.setSounds("button_click");
    close.setXY(0.82f * w, 0.04f * h);
    close.clicked.connect([handle](engine::Entity*) {
        if (Popup* p = handle.get()) p->close();
    });
    entity->addChild(std::move(closeEntity));

    auto artEntity = engine::Entity::create("popup_rich");
    auto& art = artEntity->emplace<engine::ImageSprite>(atlas->getTexture("popup_rich"));
    art.centerAnchor();
    art.setXY(w / 2, px(650));
    art.setPointerEnabled(false);
    entity->addChild(std::move(artEntity));

    // Centred and a little smaller, so that it ends before the close button.
    const char* titleText = "YOU'RE RICH!";
    constexpr float titleScale = 0.9f;
    // The layout gives the unscaled width, so it takes the same 0.9 as the layers: a title 600
    // wide shrinks to 540 and starts 270 left of the middle. Without the font the width counts as
    // 0.
    const float titleWidth = GameContext::newFontLuckiestGuyTitle
                                 ? titleScale * GameContext::newFontLuckiestGuyTitle->layout(titleText).width
                                 : 0;
    auto title = PopUpComposer::createPopUpTitle(titleText, w / 2 - titleWidth / 2, px(75));
    // The scale goes on each layer of the title, so the layers must all get the same one to stay
    // aligned.
    for (engine::Entity* layer : title->children())
        if (engine::Sprite* s = layer->sprite()) s->setScale(titleScale);
    title->setName("offline_coins_title");
    entity->addChild(std::move(title));
    if (GameContext::fontLuckiestGuySecondaryText)
        addText(*entity, "offline_coins_message", GameContext::fontLuckiestGuySecondaryText,
                "WHILE YOU WERE AWAY YOUR\n\t\t\t\t\t VEDORO GAVE YOU:", w / 2, px(250));

    if (GameContext::fontRobotoBlackItalicBig) {
        engine::Entity& amountEntity =
            addText(*entity, "offline_coins_amount", GameContext::fontRobotoBlackItalicBig,
                    Helpers::formatNumber(offlineCoins), 0.52f * w, 0.4f * h);
        const auto* amount = amountEntity.get<engine::TextSprite>();
        auto coinEntity = engine::Entity::create("offline_coins_coin");
        auto& coin = coinEntity->emplace<engine::ImageSprite>(atlas->getTexture("coin"));
        coin.centerAnchor();
        // Leaves a gap of px(50) between coin and number, however long the number is. With the
        // amount's middle at 520, its width 300, a coin 100 wide and a gap of 50, the coin's
        // middle lies at 520 - 150 - 50 - 50 = 270.
        coin.setXY(amount->x - amount->naturalWidth() / 2 - coin.naturalWidth() / 2 - px(50),
                   amount->y + px(10));
        coin.setPointerEnabled(false);
        entity->addChild(std::move(coinEntity));
    } else {
        core::Log::error("RichPopup: the amount's font is not loaded");
    }

    auto storeEntity = engine::Entity::create("offline_coins_go_to_store");
    auto& store = storeEntity->emplace<engine::ImageSprite>(atlas->getTexture("go_to_store"));
    // This sprite keeps its default anchor, so half of its width is subtracted to centre it.
    store.setXY(w / 2 - store.naturalWidth() / 2, h - px(175));
    engine::ImageSprite* storeSprite = &store;
    const core::Handle<engine::Entity> storeHandle = storeEntity->handle();
    store.pointerDown.connect([storeSprite, storeHandle, atlas](const engine::PointerEvent&) {
        // The sprite belongs to this entity, so the raw pointer may be used only while the handle
        // still answers.
        if (!storeHandle.get()) return;
        if (auto* ctx = GameContext::current()) ctx->playSound("button_click");
        storeSprite->setTexture(atlas->getTexture("go_to_store_pressed"));
        // The delay leaves the pressed picture on screen for a moment before the store opens.
        engine::Engine::current().timers().delayedCall(core::Milliseconds(STORE_DELAY_MS), storeHandle,
                                                       [] { StoreHooks::installed.showCreaturesStore(); });
    });
    entity->addChild(std::move(storeEntity));
    return entity;
}

}  // namespace plimora
