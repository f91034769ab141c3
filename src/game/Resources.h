// The two currencies and the passive income rate as observable values; coins and stars write
// through to the game-state document and to the top bar's shown counts.
#pragma once

#include <functional>

#include "core/Signal.h"
#include "engine/ObservableValue.h"

namespace plimora {

class CurrencyDisplay;

class Resources {
  public:
    enum class Currency { Coins, Stars };

    static inline engine::ObservableValue<double> coinsPerSec{0};
    static inline engine::ObservableValue<double> coins{0};
    static inline engine::ObservableValue<double> stars{0};

    // The play scene's top bar while it exists (not owned); nullptr before.
    static inline CurrencyDisplay* topBar = nullptr;
    // Loads coins and stars from the document, connects the listeners (once, however often init
    // runs) and computes the rate. A stored amount that is not a number reads as 0 (logged).
    static void init();
    static void onCoinsChange(double value, double old);
    static void onStarsChange(double value, double old);
    static void onCoinsPerSecChange(double value, double old);
    // ---- Paying: every store, reward and flight changes a currency through these.
    // What the player may spend now: the smallest of the balance, its stored copy in the game-state
    // document and, while the top bar exists, its shown count. They agree but for a moment (a document
    // written behind the balance's back, a count the bar has not shown yet); then the smallest decides,
    // so a purchase never takes what the player cannot see nor leaves a stored copy below zero. A stored
    // copy that is no number reads as 0: nothing can be paid from it.
    [[nodiscard]] static double spendable(Currency currency);
    // The spendable amount covers amount. A negative or non-finite amount is refused (logged).
    [[nodiscard]] static bool canAfford(Currency currency, double amount);
    // Takes amount from the balance when canAfford; otherwise nothing changes.
    [[nodiscard]] static bool trySpend(Currency currency, double amount);
    // Adds amount to the balance. A negative or non-finite amount is refused (logged); nothing changes.
    static void credit(Currency currency, double amount);

    // Sum of the passive incomes of every creature recorded in every world, times the whole part of
    // the multiplier. A record whose level is not a level earns nothing; a level past the list earns
    // as the last entry.
    static void recalculateCoinsPerSec();

    // Disconnects and zeroes everything (a new run; tests).
    static void reset();

  private:
    static inline core::ScopedConnection coinsConnection_;
    static inline core::ScopedConnection starsConnection_;
    static inline core::ScopedConnection rateConnection_;
};

}  // namespace plimora
