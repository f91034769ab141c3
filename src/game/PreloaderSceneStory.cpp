// The story pages a new player sees once the packs are in.
#include "game/GameContext.h"
#include "game/PreloaderScene.h"

namespace plimora {

void PreloaderScene::displayComic() {
    GameContext::comicAtlas.reset();
    GameContext::comicPack.reset();
    beforeStartGameScene();
}

}  // namespace plimora
