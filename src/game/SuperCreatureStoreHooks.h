// What the game's root needs of the super-creature store in superCreatureStore/, which builds on the root
// and so is wired in by the start-up.
#pragma once

#include <string>

#include "game/BoundaryHook.h"

namespace plimora {

struct SuperCreatureStoreHooks {
    // Opens a new super-creature store, scrolled to the card of that id (none: the top of the list).
    BoundaryHook<void(const std::string& superCreatureId)> showSuperCreatureStore{
        "SuperCreatureStoreHooks::showSuperCreatureStore"};

    // The table the start-up filled.
    static SuperCreatureStoreHooks installed;
};

inline SuperCreatureStoreHooks SuperCreatureStoreHooks::installed{};

}  // namespace plimora
