// Plugs the creature store's first-buy tutorial into the play scene. The operations themselves, and the
// rewarded-video item's, are the store's own (CreaturesStoreVideoOffer.cpp).
#pragma once

namespace plimora {

struct StoreHooks;

struct CreaturesStoreVideoOffer {
    static void installInto(StoreHooks& storeBoundary);
    // Back to a new process: the tutorial has not run.
    static void reset();
};

}  // namespace plimora
