// The first scene after the preloader: the play scene, or the restore screen for a saved game.
#include "engine/FadeTransition.h"
#include "game/GameContext.h"
#include "game/PlayPendingScene.h"
#include "game/PreloaderScene.h"

namespace plimora {

void PreloaderScene::startGameScene() {
    if (!ctx) return;
    ctx->unwindToScene(PlayPendingScene::create(), std::make_unique<engine::FadeTransition>(0.5f));
}

}  // namespace plimora
