/*
 * Sells the faster eggs once, for coins or stars, and keeps the fact as a flag in the first
 * world's record inside the shared game state. The order in buy() matters: test the flag, take the
 * money, set the flag, then save, so that a refused payment leaves the flag alone and the save
 * sees both changes.
 */
#include "game/store/HalfTimeEggPurchase.h"

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/World.h"

namespace plimora {

namespace {

using Json = platform::Json;

// The first world's record, made when the document has none yet, so the mark is never dropped.
Json& firstWorldRecord() {
    // Repairs the path one level at a time: a missing list becomes an empty array, then gains one
    // empty record, which is returned. The reference points into the game state, so writing
    // through it changes the document itself.
    Json& worlds = GameContext::gameState["worlds"];
    if (!worlds.is_array()) worlds = Json::array();
    if (worlds.empty()) worlds.push_back(World::emptyRecord());
    Json& record = worlds[0];
    if (!record.is_object()) record = World::emptyRecord();
    return record;
}

}  // namespace

bool HalfTimeEggPurchase::isBought() {
    return ConfigValue::isTrue(ConfigValue::member(
        ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), 0), "halfEggTime"));
}

int HalfTimeEggPurchase::priceCoins() { return Consts::HALF_TIME_EGGS_COINS_PRICE; }

int HalfTimeEggPurchase::priceStars() { return Consts::HALF_TIME_EGGS_STARS_PRICE; }

HalfTimeEggPurchase::Result HalfTimeEggPurchase::buy(bool useStars) {
    if (isBought()) {
        core::Log::info("HalfTimeEggPurchase: faster eggs are bought already; nothing is charged");
        return Result::AlreadyBought;
    }
    TopBar* bar = GameScene::topBar;
    const int price = useStars ? priceStars() : priceCoins();
    // A failed charge returns before the flag is touched. Without a top bar the popup is left out,
    // but the result is the same.
    if (!Resources::trySpend(useStars ? Resources::Currency::Stars : Resources::Currency::Coins, price)) {
        if (bar) bar->showNoMoneyPopup();
        return Result::NotEnoughFunds;
    }
    if (auto* ctx = GameContext::current()) ctx->playSound(useStars ? "star_purchase" : "coin_purchase");
    firstWorldRecord()["halfEggTime"] = true;
    if (bar) bar->updateText();
    GameContext::services.report("half_time_eggs_bought",
                                 Json{{"currency", useStars ? "stars" : "coins"}, {"price", price}});
    // A world closing holds saves back and saves at its end.
    if (!GameScene::isClosingWorld && !GameContext::save())
        core::Log::warning("HalfTimeEggPurchase: the purchase is not saved yet; the next save keeps it");
    return Result::Bought;
}

}  // namespace plimora
