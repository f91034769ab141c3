/*
 * Turns billing's purchase signals into stars and a claim popup. A successful purchase is credited
 * and saved first; after that the popups in the way are closed and the claim is shown, so trouble
 * with the display cannot cost the player the stars. Purchases left over from earlier take the
 * same path through checkUnclaimedPurchases(). One controller listens at a time, recorded in a
 * pointer shared by the class.
 */
#include "game/store/PurchasesController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PopUpComposer.h"
#include "game/PurchaseCredits.h"
#include "game/Resources.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// The stars a pack gives; a pack whose "value" is no whole number gives none (logged: the player paid).
std::int64_t starsOf(const InAppPurchaseConfig& product) {
    const auto value = product.field("value");
    // Whole numbers are read as such, without passing through a double.
    if (value.is_number_integer() || value.is_number_unsigned()) return value.get<std::int64_t>();
    // A fraction is cut towards zero: 2.5 credits 2 stars.
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    core::Log::error("configuration: the star pack \"" + product.id +
                     "\" has no number \"value\"; the purchase credits no stars");
    return 0;
}

// The stars, the buyer count and the purchase's token go into the document together and out in one save;
// should the save fail, billing's ledger has the purchase credited again at the next start.
void creditStars(const InAppPurchaseConfig& product) {
    Resources::credit(Resources::Currency::Stars, static_cast<double>(starsOf(product)));
    auto& state = GameContext::gameState;
    if (state.is_object()) {
        // A missing or unreadable count is taken as 0, so the first purchase writes 1.
        const auto count = ConfigValue::toNumber(ConfigValue::member(state, "purchasedCount")).value_or(0);
        state["purchasedCount"] = static_cast<std::int64_t>(count) + 1;
    }
    // Without a token there is nothing to record, but the stars and the count stand and are saved
    // all the same.
    if (product.purchaseToken.empty()) {
        core::Log::error("star packs: the purchase of \"" + product.id + "\" came without its token");
    } else {
        PurchaseCredits::add(product.purchaseToken, InAppPurchases::isStillNeeded);
    }
    if (!GameContext::save())
        core::Log::error("star packs: the stars of \"" + product.id + "\" are credited but not saved yet");
}

// The popup whose closing shows the claim: "no-money" under the spinner, else the spinner itself.
Popup* popupToCloseFirst() {
    // The top popup is last. With "no-money" then "wait" on the stack, the second from the end is
    // returned; with "wait" alone, the spinner is. Null means neither is in the way, as when a
    // leftover purchase is claimed with no popup open. The size test also keeps the unsigned
    // subtraction from wrapping round.
    const std::vector<Popup*> stack = PopupManager::current();
    if (stack.size() >= 2 && stack[stack.size() - 2]->id == "no-money") return stack[stack.size() - 2];
    if (!stack.empty() && stack.back()->id == "wait") return stack.back();
    return nullptr;
}

}  // namespace

// The newest controller takes over and the earlier one drops its connections. With two listening,
// one purchase would be credited twice.
PurchasesController::PurchasesController() {
    if (listening_) listening_->stopListening();
    listening_ = this;
    purchased_ = InAppPurchases::purchased.connect(
        [this](bool success, const InAppPurchaseConfig& product) { onPurchased(success, product); });
    consumed_ = InAppPurchases::consumed.connect(
        [this](bool success, const InAppPurchaseConfig& product) { onConsumed(success, product); });
}

PurchasesController::~PurchasesController() {
    // A controller that has been replaced must not clear the pointer, since it names its successor
    // by then.
    if (listening_ == this) listening_ = nullptr;
}

void PurchasesController::stopListening() {
    purchased_.dispose();
    consumed_.dispose();
}

// A failed or cancelled purchase credits nothing and ends the spinner, provided it is the top
// popup; another popup on top is left alone.
void PurchasesController::onPurchased(bool success, const InAppPurchaseConfig& product) {
    if (!success) {
        const std::vector<Popup*> stack = PopupManager::current();
        if (!stack.empty() && stack.back()->id == "wait") stack.back()->close();
        return;
    }
    creditStars(product);
    Popup* first = popupToCloseFirst();
    if (!first) {
        showPopup(product);
        return;
    }
    // Connected before close() is called, so that a popup which closes at once is still heard. The
    // product is copied, because the reference may not last until then.
    first->closed.connectOnce([product](Popup*) { showPopup(product); });
    first->close();
}

// Does nothing with the outcome: the stars were credited when the purchase was reported, so they
// do not wait for consumption.
void PurchasesController::onConsumed(bool success, const InAppPurchaseConfig& product) {
    static_cast<void>(success);
    static_cast<void>(product);
}

void PurchasesController::checkUnclaimedPurchases() {
    for (const auto& product : InAppPurchases::takeUnclaimed()) {
        // Credit and save come before consumption. In the reverse order, a stop between the two
        // would leave a purchase used up with no stars given.
        onPurchased(true, product);
        // A purchase credited from the ledger alone may be consumed already.
        if (InAppPurchases::isOwned(product.purchaseToken)) InAppPurchases::consume(product.id);
    }
}

// Only shows what has been credited already, so the early returns lose the message and not the
// stars. The number comes from the same starsOf() as the credit, so the two agree.
void PurchasesController::showPopup(const InAppPurchaseConfig& product) {
    auto* manager = PopupManager::instance();
    if (!manager) return;
    auto entity = engine::Entity::create("purchase_claimed_popup");
    auto text = engine::Entity::create("purchase_claimed_text");
    engine::TexturePtr picture = PopUpComposer::getGetStarsTexture(
        *text, starsOf(product), "Use Stars to get Vedoro,\nget and upgrade Super Vedoro,\nand much more!");
    if (!picture) {
        core::Log::error("star packs: the claim popup has no picture; the stars are credited all the same");
        return;
    }
    auto& sprite = entity->emplace<engine::ImageSprite>(picture);
    auto& popup =
        entity->emplace<Popup>("purchase claimed popup", &PopupAnimation::elasticIn, PopupAnimationFn{});
    entity->addChild(std::move(text));

    auto okEntity = engine::Entity::create("purchase_claimed_ok");
    auto& ok = okEntity->emplace<Button>(GameContext::atlas->getTexture("Game_end_ok"),
                                         GameContext::atlas->getTexture("Game_end_ok_pressed"));
    ok.setSounds("button_click");
    ok.centerAnchor();
    // Low enough to leave the message's third line clear.
    ok.setXY(sprite.naturalWidth() * 0.5f, sprite.naturalHeight() - px(75));
    entity->addChild(std::move(okEntity));
    // The button holds the popup by handle, so a press after the popup is gone does nothing.
    engine::Disposer::of(*entity).connect(ok.clicked, [handle = popup.handle()](engine::Entity*) {
        if (auto* p = handle.get()) p->close();
    });
    manager->push(std::move(entity));
}

}  // namespace plimora
