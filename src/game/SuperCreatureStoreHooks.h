// What the game's root needs of the super-creature store in superCreatureStore/, which builds on the root
// and so is wired in by the start-up.
#pragma once

#include "game/BoundaryHook.h"

namespace plimora {

struct SuperCreatureStoreHooks {
    // The table the start-up filled.
    static SuperCreatureStoreHooks installed;
};

inline SuperCreatureStoreHooks SuperCreatureStoreHooks::installed{};

}  // namespace plimora
