// What the game's root needs of the creature store and the purchases in store/, which build on the root
// and so are wired in by the start-up.
#pragma once

#include "game/BoundaryHook.h"

namespace plimora {

struct StoreHooks {
    // The store's faster-eggs item: whether it is due, and offering it after a level-up.
    BoundaryHook<bool()> shouldHasHalfTimeEggItem{"StoreHooks::shouldHasHalfTimeEggItem"};
    BoundaryHook<void()> checkHalfTimeEggItem{"StoreHooks::checkHalfTimeEggItem"};
    // The store's highest level on sale less four, the level whose gift coins a present pays.
    BoundaryHook<int()> maxCreatureLevelInStore{"StoreHooks::maxCreatureLevelInStore"};

    // The table the start-up filled.
    static StoreHooks installed;
};

inline StoreHooks StoreHooks::installed{};

}  // namespace plimora
