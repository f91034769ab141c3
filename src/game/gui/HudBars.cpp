/*
 * Fills a GuiHooks with captureless functions that build the three widgets on entities handed to
 * them and that reach the level bar, so callers need only the hooks.
 */
#include "game/gui/HudBars.h"

#include <algorithm>

#include "engine/Entity.h"
#include "game/Consts.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/LevelStepper.h"
#include "game/gui/Arrows.h"
#include "game/gui/EggsBar.h"
#include "game/gui/LevelBar.h"

namespace plimora {

void HudBars::installInto(GuiHooks& gui) {
    gui.makeLevelBar = [](engine::Entity& entity) { return &LevelBar::build(entity); };
    gui.makeEggsBar = [](engine::Entity& entity, int worldIndex) {
        return &EggsBar::build(entity, worldIndex);
    };
    gui.makeArrows = [](engine::Entity& entity) { return &Arrows::build(entity); };
    gui.experienceTarget = [] { return LevelBar::experienceTarget(); };
    // Reads the bar pointer at call time; with none built, the update is dropped.
    gui.updateLevelBar = [] {
        if (GameScene::levelBar) GameScene::levelBar->updateBar();
    };
}

}  // namespace plimora
