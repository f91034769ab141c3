// What the game's root needs of the HUD bars in gui/, which build on the root and so are wired in by the
// start-up.
#pragma once

#include "engine/Geometry.h"
#include "game/BoundaryHook.h"

namespace engine {
class Entity;
}

namespace plimora {

struct GuiHooks {
    // Where experience flies: the tip of the level bar's fill, in layout units.
    BoundaryHook<engine::Vec2()> experienceTarget{"GuiHooks::experienceTarget"};
    // The level bar shows the experience as it now stands.
    BoundaryHook<void()> updateLevelBar{"GuiHooks::updateLevelBar"};
    // Builds the activation cut-scene player on the entity (a child of the play scene's effect layer)
    // and connects every super creature's activation to it.
    BoundaryHook<void(engine::Entity&)> makeSuperCreaturesEffects{"GuiHooks::makeSuperCreaturesEffects"};

    // The table the start-up filled.
    static GuiHooks installed;
};

inline GuiHooks GuiHooks::installed{};

}  // namespace plimora
