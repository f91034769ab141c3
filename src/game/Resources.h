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
    static inline engine::ObservableValue<double> coinsPerSec{0};
    static inline engine::ObservableValue<double> coins{0};
    static inline engine::ObservableValue<double> stars{0};

    // The play scene's top bar while it exists (not owned); nullptr before.
    static inline CurrencyDisplay* topBar = nullptr;
    // The multiply-coins super creature's modifier while it is active, else 1; SuperCreature::init sets
    // it. An empty hook counts as 1.
    static inline std::function<double()> coinsMultiplier;

    // Loads coins and stars from the document, connects the listeners (once, however often init
    // runs) and computes the rate. A stored amount that is not a number reads as 0 (logged).
    static void init();
    static void onCoinsChange(double value, double old);
    static void onStarsChange(double value, double old);
    static void onCoinsPerSecChange(double value, double old);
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
