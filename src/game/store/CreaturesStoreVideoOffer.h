// Plugs the creature store's rewarded-video item and its first-buy tutorial into the store and the play
// scene. The operations themselves are the store's own (CreaturesStoreVideoOffer.cpp).
#pragma once

namespace plimora {

struct CreaturesStoreHooks;
struct StoreHooks;

struct CreaturesStoreVideoOffer {
    static void installInto(CreaturesStoreHooks& storeHooks, StoreHooks& storeBoundary);
    // Back to a new process: the tutorial has not run.
    static void reset();
};

}  // namespace plimora
