#include "game/gui/HudBars.h"

#include <algorithm>

#include "engine/Entity.h"
#include "game/Consts.h"
#include "game/GameScene.h"
#include "game/GameSceneHooks.h"
#include "game/LevelStepper.h"
#include "game/PlaySceneLink.h"
#include "game/TopBar.h"
#include "game/gui/Arrows.h"
#include "game/gui/EggsBar.h"
#include "game/gui/LevelBar.h"

namespace plimora {

void HudBars::installInto(GameSceneHooks& hooks) {
    hooks.makeLevelBar = [](engine::Entity& entity) { return &LevelBar::build(entity); };
    hooks.makeEggsBar = [](engine::Entity& entity, int worldIndex) {
        return &EggsBar::build(entity, worldIndex);
    };
    hooks.makeArrows = [](engine::Entity& entity) { return &Arrows::build(entity); };
    // The level-up popups silence the game through the top bar's own switches, so the music fades.
    LevelBar::toggleMusicHook = [](bool on) { TopBar::toggleMusic(on); };
    LevelBar::toggleSfxHook = [](bool on) { TopBar::toggleSfx(on); };
    // The experience stream flies to the tip of the level bar's fill, the bar being anchored at its
    // bottom-right corner.
    PlaySceneLink::experienceTargetHook = [] {
        const LevelBar* bar = GameScene::levelBar;
        if (!bar) return PlaySceneLink::defaultExperienceTarget();
        const auto sm = static_cast<float>(Consts::SIZE_MULTIPLIER);
        const auto progress = static_cast<float>(std::clamp(LevelStepper::experienceNeeded(), 0.0, 1.0));
        return engine::Vec2{bar->x.get() - 100 * sm - 330 * sm * (1 - progress),
                            bar->y.get() - bar->naturalHeight() * 0.5f};
    };
    PlaySceneLink::updateLevelBarHook = [] {
        if (GameScene::levelBar) GameScene::levelBar->updateBar();
    };
}

}  // namespace plimora
