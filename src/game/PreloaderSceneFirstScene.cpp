// The first scene after the preloader: the play scene, or the restore screen for a saved game.
#include "game/FirstScene.h"
#include "game/LoadGameStateScene.h"
#include "game/PreloaderLink.h"
#include "game/PreloaderScene.h"
#include "game/StartupConfiguration.h"
#include "game/StartupServices.h"
#include "game/StoryScene.h"

namespace plimora {

void PreloaderScene::startGameScene() {
    if (!ctx) return;
    FirstScene::startGameScene(*ctx, firstTimePLayed);
}

void PreloaderScene::resetSteps() {
    StartupConfiguration::reset();
    StartupServices::reset();
    FirstScene::reset();
    LoadGameStateScene::reset();
    StoryScene::reset();
    PreloaderLink::reset();
}

}  // namespace plimora
