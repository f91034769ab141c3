// What the offline catch-up, the rich popup and the world closing need of the creature store, which is
// built later. Each hook has a safe default: what the game does while the store is absent.
#pragma once

#include <functional>

namespace plimora {

class WorldFlowHooks {
  public:
    // Opens the creature store's popup in place of the open ones; default: nothing (logged).
    static inline std::function<void()> showCreaturesStore;
    // The store adds and refreshes its items for the worlds as they now stand; default: nothing.
    static inline std::function<void()> reloadStoreItems;

    static void reset() {
        showCreaturesStore = {};
        reloadStoreItems = {};
    }
};

}  // namespace plimora
