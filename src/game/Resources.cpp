/*
 * Keeps two balances and a passive income rate in step with the game-state document and the top
 * bar. Setting a balance fires its changed signal, and the listeners that init connects copy the
 * new value into the document first and the bar second. Paying and crediting therefore only set
 * the observable and leave the rest to those listeners; before init has run, a change reaches
 * neither place. The rate is not stored: it is summed from the recorded creatures, and a change of
 * it only refreshes the bar's text.
 */
#include "game/Resources.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/CurrencyDisplay.h"
#include "game/GameContext.h"
#include "game/SuperCreature.h"

namespace plimora {

namespace {

using Json = platform::Json;

const char* keyOf(Resources::Currency currency) {
    return currency == Resources::Currency::Coins ? "coins" : "stars";
}

engine::ObservableValue<double>& balanceOf(Resources::Currency currency) {
    return currency == Resources::Currency::Coins ? Resources::coins : Resources::stars;
}

// A currency the document lacks is damage too: every new game's document holds both.
double loadedAmount(const char* key) {
    const auto amount = ConfigValue::storedNumber(GameContext::gameState, key, "currencies");
    if (!amount && ConfigValue::member(GameContext::gameState, key).is_null())
        core::Log::error(std::string("currencies: game state \"") + key + "\" is missing; read as 0");
    return amount.value_or(0);
}

// Zero passes. NaN and infinity are stopped here because a balance that took one in would not come
// back to a finite amount by later credits.
bool isAmount(Resources::Currency currency, double amount, const char* what) {
    if (std::isfinite(amount) && amount >= 0) return true;
    core::Log::error(std::string("currencies: ") + what + " of " + std::to_string(amount) + " " +
                     keyOf(currency) + " is refused");
    return false;
}

void writeAmount(const char* key, double value) {
    if (GameContext::gameState.is_object()) GameContext::gameState[key] = value;
}

}  // namespace

void Resources::init() {
    // The old listeners go before the amounts are loaded. Still connected, they would write a
    // damaged amount, read as 0, back over what the document holds.
    coinsConnection_.dispose();
    starsConnection_.dispose();
    rateConnection_.dispose();
    coins.set(loadedAmount("coins"));
    stars.set(loadedAmount("stars"));
    coinsConnection_ = coins.changed.connect(&Resources::onCoinsChange);
    starsConnection_ = stars.changed.connect(&Resources::onStarsChange);
    rateConnection_ = coinsPerSec.changed.connect(&Resources::onCoinsPerSecChange);
    // Comes after the rate's listener is connected, so that a new rate reaches the bar.
    recalculateCoinsPerSec();
}

void Resources::onCoinsChange(double value, double /*old*/) {
    writeAmount("coins", value);
    if (topBar) {
        topBar->setCoinsDisplay(value);
        topBar->updateText();
    }
}

void Resources::onStarsChange(double value, double /*old*/) {
    writeAmount("stars", value);
    if (topBar) {
        topBar->setStarsDisplay(value);
        topBar->updateText();
    }
}

void Resources::onCoinsPerSecChange(double /*value*/, double /*old*/) {
    if (topBar) topBar->updateText();
}

double Resources::spendable(Currency currency) {
    // With a balance of 500, a stored copy of 500 and 480 shown on the bar, 480 can be spent.
    double amount =
        std::min(balanceOf(currency).get(), ConfigValue::number(GameContext::gameState, keyOf(currency), 0));
    if (topBar)
        amount = std::min(amount, currency == Currency::Coins ? topBar->coinsShown() : topBar->starsShown());
    return amount;
}

bool Resources::canAfford(Currency currency, double amount) {
    return isAmount(currency, amount, "a price") && spendable(currency) >= amount;
}

bool Resources::trySpend(Currency currency, double amount) {
    if (!canAfford(currency, amount)) return false;
    auto& balance = balanceOf(currency);
    // What is spendable is at most the balance, so the difference cannot fall below 0.
    balance.set(balance.get() - amount);
    return true;
}

void Resources::credit(Currency currency, double amount) {
    if (!isAmount(currency, amount, "a credit")) return;
    auto& balance = balanceOf(currency);
    balance.set(balance.get() + amount);
}

void Resources::recalculateCoinsPerSec() {
    const Json& creaturesConfig = GameContext::gCreaturesConfig();
    double sum = 0;
    const Json& worlds = ConfigValue::member(GameContext::gameState, "worlds");
    if (worlds.is_array() && creaturesConfig.is_array() && !creaturesConfig.empty()) {
        // Levels index the list from 0: with 10 entries lastLevel is 9, and a creature of level 12
        // earns as entry 9. An empty list is ruled out above, since lastLevel would be -1.
        const auto lastLevel = static_cast<long long>(creaturesConfig.size()) - 1;
        for (const auto& world : worlds) {
            const Json& creatures = ConfigValue::member(world, "creatures");
            if (!creatures.is_array()) continue;
            for (const auto& creature : creatures) {
                const auto level = ConfigValue::toInt(ConfigValue::member(creature, "level"));
                if (!level || *level < 0) continue;
                const Json& entry =
                    creaturesConfig[static_cast<std::size_t>(std::min<long long>(*level, lastLevel))];
                sum += ConfigValue::number(entry, "base_income_passive", 0);
            }
        }
    }
    double multiplier = SuperCreature::getModifier(Consts::SUPER_CREATURE_MULTIPLY_COINS, 1);
    if (!std::isfinite(multiplier)) multiplier = 1;
    // A sum of 30 with a multiplier of 2.7 gives 60; a multiplier below 1 gives 0.
    coinsPerSec.set(sum * std::trunc(multiplier));
}

void Resources::reset() {
    // The class's own listeners must be gone before the zeroes are set below, or they would write
    // them into the game-state document.
    coinsConnection_.dispose();
    starsConnection_.dispose();
    rateConnection_.dispose();
    // A listener of an earlier run must neither hear the reset nor outlive it.
    coinsPerSec.changed.disconnectAll();
    coins.changed.disconnectAll();
    stars.changed.disconnectAll();
    coinsPerSec.set(0);
    coins.set(0);
    stars.set(0);
    topBar = nullptr;
}

}  // namespace plimora
