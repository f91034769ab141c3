/*
 * Draws one star pack and starts its purchase. The tile builds its button, texts and picture when
 * it is added to an entity, and reload() then fills in the price, taking the store's local price
 * before the configured one. A press on the button pushes a spinner popup, and billing is asked
 * once that popup has opened. The result arrives elsewhere: PurchasesController credits the stars
 * and closes popups, finding the spinner by its id "wait".
 */
#include "game/store/PurchaseItem.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/CurrencySignMap.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/WaitPopup.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// The parent's tree owns the new text; the caller uses the returned reference to place it. Pointer
// input is off, so the price on the buy button does not take the button's presses.
engine::TextSprite& addText(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font,
                            std::string text) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::TextSprite>(font, std::move(text));
    sprite.setPointerEnabled(false);
    parent.addChild(std::move(entity));
    return sprite;
}

// The cast is needed because std::isdigit is undefined for negative values, and the bytes of a
// currency sign such as the euro's can be negative as plain char.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// The members are declared with the record before the id, so the id is copied from the stored
// record and not from the parameter, which has been moved from by then.
PurchaseItem::PurchaseItem(InAppPurchaseConfig record)
    : engine::ImageSprite(GameContext::atlas->getTexture("store_purchase_bg_small")),
      data(std::move(record)),
      id(data.id) {}

std::string PurchaseItem::formatLocalPrice(const std::string& text) {
    // Only the cents of a whole amount go: in "Rp 15.000" the dot groups thousands.
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs a digit before the dot and no digit after the two zeros. "$5.00" becomes "$5" and
        // "5.00 €" becomes "5 €", while "$0.99" stays. In "15.000" a third zero follows, so
        // nothing is cut.
        const bool wholeCents = text.compare(i, 3, ".00") == 0 && i > 0 && isDigit(text[i - 1]) &&
                                (i + 3 == text.size() || !isDigit(text[i + 3]));
        if (wholeCents) {
            // Two characters here and one from the loop's own step skip the three of ".00".
            i += 2;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

std::string PurchaseItem::formatConfigPrice(const std::string& text) {
    // For "0.99 USD" the space is at 4, giving the amount "0.99" and the code "USD". A second
    // space ends the code, so later words are dropped. Without a space the whole text is the
    // amount and the code is empty.
    const auto space = text.find(' ');
    const std::string amount = text.substr(0, space);
    std::string code;
    if (space != std::string::npos) {
        const auto end = text.find(' ', space + 1);
        code = text.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
    }
    return amount + " " + CurrencySignMap::getSign(code);
}

void PurchaseItem::reload() {
    // Before the tile is added to an entity there is no text to fill, so a call that early does
    // nothing.
    if (!priceText) return;
    if (data.localPrice) {
        priceText->setText(formatLocalPrice(*data.localPrice));
    } else {
        const auto price = data.field("price");
        if (!price.is_string())
            core::Log::error("configuration: the star pack \"" + id +
                             "\" has no text \"price\"; no price shown");
        priceText->setText(formatConfigPrice(price.is_string() ? price.get<std::string>() : std::string()));
    }
    // The width changes with the text, so the centre anchor is set again after each change.
    priceText->setAnchor(priceText->naturalWidth() / 2, 0);
}

void PurchaseItem::onAdded() {
    engine::ImageSprite::onAdded();
    engine::Entity& self = *owner();
    const float w = naturalWidth();

    auto buttonEntity = engine::Entity::create("purchase_buy_" + id);
    auto& button = buttonEntity->emplace<Button>(GameContext::atlas->getTexture("store_buy_button"),
                                                 GameContext::atlas->getTexture("store_buy_button_pressed"));
    button.centerAnchor();
    button.setXY(w / 2, px(262));
    buyButton = &button;
    // Starts empty; reload() at the end of this method sets the price and centres it.
    auto& price = addText(*buttonEntity, "purchase_price", GameContext::fontRobotoCurrency, "");
    price.setAlign(engine::TextAlign::Center);
    price.setXY(button.naturalWidth() / 2, px(10));
    // Both this pointer and the button's are borrowed: the child entities own the objects.
    priceText = &price;
    self.addChild(std::move(buttonEntity));

    addAmountTexts();
    addPackPicture();
    reload();
}

void PurchaseItem::addAmountTexts() {
    engine::Entity& self = *owner();
    const auto value = data.field("value");
    // A pack without a number is logged and shown with 0 instead of being left out of the row.
    if (!value.is_number())
        core::Log::error("configuration: the star pack \"" + id + "\" has no number \"value\"; 0 shown");
    std::string amountText = Helpers::formatNumber(value.is_number() ? value.get<double>() : 0.0, 1);
    // Makes capitals of letters in the formatted number, so a shortened amount reads "2.5K".
    for (char& c : amountText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto& amount =
        addText(self, "purchase_amount", GameContext::newFontRobotoBoldItem, std::move(amountText));
    auto& word = addText(self, "purchase_stars_word", GameContext::newFontRobotoBold, "Stars");
    // The pair is centred on the tile, 7 dp apart: anchored at fixed places, a long amount such as
    // "2.5K" would run off the tile's left edge. It and the button sit low enough to clear the picture.
    const float gap = px(7);
    // Half of what the pair leaves free. With a tile 240 wide, an amount of 60, a gap of 7 and a
    // word of 80, the left edge is (240 - 60 - 7 - 80) / 2 = 46.5; the word then ends at 193.5,
    // the same 46.5 from the right edge.
    const float left = (naturalWidth() - amount.naturalWidth() - gap - word.naturalWidth()) / 2;
    // The amount hangs from its bottom right corner and the word from its bottom left, at the same
    // height, so fonts of different sizes share a bottom line.
    amount.setAnchor(amount.naturalWidth(), amount.naturalHeight());
    amount.setXY(left + amount.naturalWidth(), px(212));
    word.setAnchor(0, word.naturalHeight());
    word.setXY(left + amount.naturalWidth() + gap, px(212));
}

void PurchaseItem::addPackPicture() {
    const auto image = data.field("image");
    engine::TexturePtr texture =
        image.is_string() ? GameContext::atlas->getTexture(image.get<std::string>(), false) : nullptr;
    // A pack without a picture is logged, and its tile keeps its amount, price and button.
    if (!texture) {
        core::Log::error("configuration: the star pack \"" + id + "\" names no picture of the main atlas");
        return;
    }
    auto entity = engine::Entity::create("purchase_picture");
    auto& picture = entity->emplace<engine::ImageSprite>(std::move(texture));
    picture.setPointerEnabled(false);
    picture.centerAnchor();
    picture.setXY(naturalWidth() / 2, px(70));
    owner()->addChild(std::move(entity));
}

void PurchaseItem::onStart() {
    engine::ImageSprite::onStart();
    if (!buyButton) return;
    // The listener captures this tile, so the connection is given to the Disposer of the tile's
    // own entity.
    engine::Disposer::of(*owner()).connect(buyButton->clicked, [this](engine::Entity*) { onBuyClicked(); });
}

void PurchaseItem::onBuyClicked() {
    auto* manager = PopupManager::instance();
    if (!manager) return;
    auto entity = engine::Entity::create("wait_popup");
    entity->emplace<WaitPopup>();
    auto& popup = entity->emplace<Popup>("wait", &PopupAnimation::none, PopupAnimationFn{}, true);
    const core::Handle<Popup> handle = popup.handle();
    // Billing is asked only after the spinner has opened, so a result that comes at once still
    // finds "wait" on the popup stack. The listener copies the product id and holds the popup by
    // handle, and so does not depend on the tile.
    engine::Disposer::of(*entity).connect(popup.opened, [handle, productId = id](Popup*) {
        // When billing accepts the request, the spinner stays up until the purchased signal is
        // handled; a refusal closes it here.
        if (InAppPurchases::purchase(productId)) return;
        core::Log::info("star packs: \"" + productId + "\" cannot be bought now; the wait ends");
        if (auto* p = handle.get()) p->close();
    });
    manager->push(std::move(entity));
}

}  // namespace plimora
