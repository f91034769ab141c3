// What the game's root needs of the creature store and the purchases in store/, which build on the root
// and so are wired in by the start-up.
#pragma once

#include <functional>

#include "game/BoundaryHook.h"

namespace engine {
class Entity;
}

namespace plimora {

struct StoreHooks {
    // The store's faster-eggs item: whether it is due, and offering it after a level-up.
    BoundaryHook<bool()> shouldHasHalfTimeEggItem{"StoreHooks::shouldHasHalfTimeEggItem"};
    BoundaryHook<void()> checkHalfTimeEggItem{"StoreHooks::checkHalfTimeEggItem"};
    // The store's highest level on sale less four, the level whose gift coins a present pays.
    BoundaryHook<int()> maxCreatureLevelInStore{"StoreHooks::maxCreatureLevelInStore"};
    // Opens the creature store's popup in place of the open ones.
    BoundaryHook<void()> showCreaturesStore{"StoreHooks::showCreaturesStore"};
    // Calls the listener at once with whether the store holds a new item, and again on each change, for
    // as long as the store lives.
    BoundaryHook<void(std::function<void(bool hasNewItem)>)> watchStoreNewItem{
        "StoreHooks::watchStoreNewItem"};
    // The store adds and refreshes its items for the worlds as they now stand.
    BoundaryHook<void()> reloadStoreItems{"StoreHooks::reloadStoreItems"};
    // Builds the not-enough-stars content on the popup's entity (which already carries its Popup).
    BoundaryHook<void(engine::Entity&)> makeNoMoneyPopupContent{"StoreHooks::makeNoMoneyPopupContent"};

    // The table the start-up filled.
    static StoreHooks installed;
};

inline StoreHooks StoreHooks::installed{};

}  // namespace plimora
