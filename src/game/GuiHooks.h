// What the game's root needs of the HUD bars in gui/, which build on the root and so are wired in by the
// start-up.
#pragma once

#include <vector>

#include "engine/Geometry.h"
#include "game/BoundaryHook.h"

namespace engine {
class Entity;
class Sprite;
}  // namespace engine

namespace plimora {

class Arrows;
class EggsBar;
class LevelBar;
class SuperCreaturesBar;

struct GuiHooks {
    // Each bar is built onto the entity the play scene hands it (already a child of the GUI layer) and
    // answers the bar, which that entity owns.
    BoundaryHook<LevelBar*(engine::Entity&)> makeLevelBar{"GuiHooks::makeLevelBar"};
    // The egg bar of the world that receives eggs.
    BoundaryHook<EggsBar*(engine::Entity&, int worldIndex)> makeEggsBar{"GuiHooks::makeEggsBar"};
    BoundaryHook<Arrows*(engine::Entity&)> makeArrows{"GuiHooks::makeArrows"};
    BoundaryHook<SuperCreaturesBar*(engine::Entity&)> makeSuperCreaturesBar{
        "GuiHooks::makeSuperCreaturesBar"};
    // The super-creature bar's indicators, which fade while a world closes.
    BoundaryHook<std::vector<engine::Sprite*>()> superCreatureIndicators{"GuiHooks::superCreatureIndicators"};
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
