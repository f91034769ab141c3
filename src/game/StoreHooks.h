// What the game's root needs of the creature store and the purchases in store/, which build on the root
// and so are wired in by the start-up.
#pragma once

#include <functional>
#include <memory>

#include "game/BoundaryHook.h"

namespace engine {
class Entity;
}

namespace plimora {

class CreaturesStore;
class PurchasesController;

struct StoreHooks {
    // The creature store, built once on the play scene's first read of it.
    BoundaryHook<std::shared_ptr<CreaturesStore>()> makeCreaturesStore{"StoreHooks::makeCreaturesStore"};
    // The purchase controller, made once per run (its billing listeners are never doubled), and its
    // claim of purchases left unclaimed.
    BoundaryHook<std::shared_ptr<PurchasesController>()> makePurchasesController{
        "StoreHooks::makePurchasesController"};
    BoundaryHook<void(PurchasesController&)> checkUnclaimedPurchases{"StoreHooks::checkUnclaimedPurchases"};
    // The creature store's first-buy tutorial, asked every frame of play.
    BoundaryHook<bool()> isShowStoreTutorial{"StoreHooks::isShowStoreTutorial"};
    BoundaryHook<void()> showStoreTutorial{"StoreHooks::showStoreTutorial"};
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
