// What the game's root needs of the popups in popups/, which build on the root and so are wired in by
// the start-up.
#pragma once

#include "game/BoundaryHook.h"

namespace engine {
class Entity;
}

namespace plimora {

struct PopupsHooks {
    // Builds the back key's exit question on the popup's entity (which already carries its Popup).
    BoundaryHook<void(engine::Entity&)> makeExitPopupContent{"PopupsHooks::makeExitPopupContent"};

    // The table the start-up filled.
    static PopupsHooks installed;
};

inline PopupsHooks PopupsHooks::installed{};

}  // namespace plimora
