/*
 * Fills the not-enough-stars panel once it starts: first the texts, then the close button and the
 * star-pack row. The children hang on the panel's own entity and are placed in its coordinates.
 * The close button works through the Popup component expected on that same entity, while buying is
 * left to the row's tiles.
 */
#include "game/store/NoMoneyPopup.h"

#include <memory>
#include <utility>

#include "additions/FontPlus.h"
#include "common/Popup.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/store/Purchases.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// Centred on x, its top at y.
engine::TextSprite& addCentredText(engine::Entity& parent, const char* name,
                                   const std::shared_ptr<FontPlus>& font, const std::string& text, float x,
                                   float y, float lineSpacing = 0) {
    // Builds the sprite on an entity of its own and gives that to the parent, which owns it from
    // then on; the returned reference is borrowed.
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::TextSprite>(font, text);
    sprite.setAlign(engine::TextAlign::Center);
    // Zero leaves the font's own line spacing in place.
    if (lineSpacing != 0) sprite.setLineSpacing(lineSpacing);
    sprite.setPointerEnabled(false);
    // The anchor is half the width measured now, so a text 300 wide is anchored at 150. It does
    // not follow later text changes.
    sprite.setAnchor(sprite.naturalWidth() / 2, 0);
    sprite.setXY(x, y);
    parent.addChild(std::move(entity));
    return sprite;
}

}  // namespace

// The picture is fetched while the base class is being built, so the main atlas must be loaded
// before a popup of this type is made.
NoMoneyPopup::NoMoneyPopup()
    : engine::ImageSprite(GameContext::atlas->getTexture("No_money_popup_bg")),
      storeString("OOPS!"),
      descriptionString("You don't have enough stars\n\t\tto buy this item. For more stars,"),
      purchaseString("PURCHASE A STARS-PACK:") {}

// The children need an owning entity, which the constructor does not have yet; that is why they
// are added here.
void NoMoneyPopup::onStart() {
    engine::ImageSprite::onStart();
    createBgTexture();
    addWrapper();
}

void NoMoneyPopup::createBgTexture() {
    // The title's shadow is a text of its own, added before the title and set px(3) to the left of
    // it and px(6) above it.
    engine::Entity& self = *owner();
    addCentredText(self, "no_money_title_shadow", GameContext::newFontLuckiestGuyTitleShadow, storeString,
                   px(517), px(59));
    addCentredText(self, "no_money_title", GameContext::newFontLuckiestGuyTitle, storeString, px(520),
                   px(65));
    addCentredText(self, "no_money_description", GameContext::fontLuckiestGuySecondaryText, descriptionString,
                   px(520), px(250), px(30));
    addCentredText(self, "no_money_purchase", GameContext::fontLuckiestGuyPopupMainLight, purchaseString,
                   px(520), px(400));
}

void NoMoneyPopup::addWrapper() {
    engine::Entity& self = *owner();
    const float w = naturalWidth();
    const float h = naturalHeight();

    auto closeEntity = engine::Entity::create("no_money_close");
    auto& close = closeEntity->emplace<engine::ImageSprite>(GameContext::atlas->getTexture("close_button"));
    close.setXY(0.83f * w, 0.025f * h);
    self.addChild(std::move(closeEntity));
    // If the entity carries no Popup, the handle stays empty and the close button just plays its
    // sound. The handle also spares the listener from holding a pointer to a popup that may be
    // gone.
    Popup* popup = self.get<Popup>();
    const core::Handle<Popup> handle = popup ? popup->handle() : core::Handle<Popup>();
    engine::Disposer::of(self).connect(close.pointerDown, [handle](const engine::PointerEvent&) {
        if (auto* p = handle.get()) p->close();
        if (GameScene::ctx) GameScene::ctx->playSound("button_click");
    });

    auto rowEntity = engine::Entity::create("no_money_purchases");
    auto& row = rowEntity->emplace<Purchases>();
    // Anchored at its middle, so the scale below shrinks the row evenly around the point it is
    // placed at. The row knows its size from its constructor, before its tiles are on entities.
    row.setAnchor(row.getNaturalWidth() / 2, row.getNaturalHeight() / 2);
    // At full size the four tiles are wider than the cream body, and the pack pictures rise into the line
    // above: a little smaller and lower, they stand on the body.
    row.setScale(0.94f);
    row.setXY(0.5f * w - px(8), px(690));
    self.addChild(std::move(rowEntity));
}

}  // namespace plimora
