/*
 * Runs the faster-eggs row of the creature store: it reuses the creature row's layout and buttons
 * but leaves price, purchase and bought state to HalfTimeEggPurchase. Once the base class has
 * built the row, the prices are filled in, and reload only greys the buttons after the purchase.
 * The popup offer is built around the row's own two buy buttons and sends its purchase back
 * through the row's click handler. While another popup is open or the world is changing, the offer
 * waits for that to end and tries again.
 */
#include "game/store/HalfTimeEggItem.h"

#include <chrono>
#include <string>
#include <utility>

#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Handle.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "engine/Timers.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/store/HalfTimeEggPopup.h"
#include "game/store/HalfTimeEggPurchase.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

void setGreyed(Button* button, bool greyed) {
    if (!button) return;
    button->setAlpha(greyed ? 0.5f : 1.f);
    button->setPointerEnabled(!greyed);
}

// Right-aligned inside its button, as the creature rows' prices are.
void setPriceText(engine::TextSprite* text, std::string value) {
    if (!text) return;
    text->setText(std::move(value));
    // Must follow setText, as the anchor is the width of the new text.
    text->anchorX = text->naturalWidth();
}

// Runs the offer again a little after the wait ends, unless the row is gone by then.
void retryLater(const core::Handle<HalfTimeEggItem>& item) {
    engine::Engine::current().timers().delayedCall(core::Milliseconds(HalfTimeEggItem::OFFER_RETRY_MS),
                                                   [item] {
                                                       if (HalfTimeEggItem* row = item.get())
                                                           row->showPopup();
                                                   });
}

}  // namespace

HalfTimeEggItem::HalfTimeEggItem(CreaturesStore* store) : CreaturesStoreItem(store, 0, false) {}

bool HalfTimeEggItem::isBought() { return HalfTimeEggPurchase::isBought(); }

void HalfTimeEggItem::onAdded() {
    // The base class comes first because it creates the two price texts; before that the pointers
    // are null and the prices would be skipped silently.
    CreaturesStoreItem::onAdded();
    // Set once: no refresh changes them again.
    setPriceText(_priceText, Helpers::formatNumber(HalfTimeEggPurchase::priceCoins(), 1));
    setPriceText(_priceStarsText, Helpers::formatNumber(HalfTimeEggPurchase::priceStars(), 2));
}

// Leaves out the base class's refresh, so the buttons depend only on whether the item is bought,
// not on the currencies.
void HalfTimeEggItem::reload() {
    const bool done = isBought();
    setGreyed(buyWithCoinsClickable, done);
    setGreyed(buyWithStarsClickable, done);
}

int HalfTimeEggItem::getPriceStars() const { return HalfTimeEggPurchase::priceStars(); }

double HalfTimeEggItem::getPriceCoins() const { return HalfTimeEggPurchase::priceCoins(); }

// The text stays as the game always showed it, whatever the configured interval.
std::string HalfTimeEggItem::getPerSec() const { return "egg /5 sec"; }

std::string HalfTimeEggItem::getName() const { return "Fast-Eggs"; }

engine::TexturePtr HalfTimeEggItem::getImage() const {
    return GameContext::atlas ? GameContext::atlas->getTexture("Store_egg_half") : nullptr;
}

std::string HalfTimeEggItem::getBought() const { return {}; }

bool HalfTimeEggItem::buy(bool useStars) {
    if (HalfTimeEggPurchase::buy(useStars) != HalfTimeEggPurchase::Result::Bought) return false;
    // The mark is added once, and only while the row still has an entity to carry it; the purchase
    // counts either way.
    if (!_vImage && GameContext::atlas && owner()) {
        auto markEntity = engine::Entity::create("half_time_check_mark");
        auto& mark = markEntity->emplace<engine::ImageSprite>(GameContext::atlas->getTexture("Sound_on"));
        // In unscaled units the mark stands at x 45 and is centred on y 88.8; one 40 high starts
        // at 68.8.
        mark.setXY(0.05f * px(900), 0.4f * px(222) - mark.naturalHeight() / 2);
        mark.setPointerEnabled(false);
        _vImage = &mark;
        owner()->addChild(std::move(markEntity));
    }
    return true;
}

// There is no creature to deliver, so this reports success without doing anything.
bool HalfTimeEggItem::addToGame() { return true; }

// Each retry runs all the tests again, so an item bought in the meantime ends the waiting and a
// new popup prolongs it.
void HalfTimeEggItem::showPopup() {
    if (isBought()) return;
    const core::Handle<HalfTimeEggItem> self(this);
    if (PopupManager::isShowingPopup()) {
        PopupManager::closed.connectOnce([self](Popup*) { retryLater(self); });
        return;
    }
    if (GameScene::isWorldChanging) {
        GameScene::worldChanged.connectOnce([self](int, int) { retryLater(self); });
        return;
    }
    if (!buyWithCoinsClickable || !buyWithStarsClickable) return;
    auto entity =
        HalfTimeEggPopup::build(*buyWithCoinsClickable, *buyWithStarsClickable, [self](bool useStars) {
            HalfTimeEggItem* row = self.get();
            if (!row) return false;
            row->onBuyButtonClicked(useStars);
            // The click handler returns nothing, so the outcome is read from the bought state.
            return isBought();
        });
    if (entity) PopupManager::instance()->show(std::move(entity));
}

}  // namespace plimora
