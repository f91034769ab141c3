// The story pages a new player sees once the packs are in.
#include "game/GameContext.h"
#include "game/PreloaderScene.h"
#include "game/StoryScene.h"

namespace plimora {

void PreloaderScene::displayComic() {
    auto* root = scene.get();
    auto* splash = splashEntity.get();
    if (!root || !splash || !GameContext::comicAtlas) {
        GameContext::comicAtlas.reset();
        GameContext::comicPack.reset();
        beforeStartGameScene();
        return;
    }
    StoryScene::displayComic(*root, *splash, [] {
        if (isFinishedLoading) beforeStartGameScene();
    });
}

}  // namespace plimora
