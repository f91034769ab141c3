// World change and world closing of the play scene, in their plainest form: the new world replaces the
// shown one at once, and a closing world hands the eggs on to the next.
#include "engine/Director.h"
#include "engine/Engine.h"
#include "game/GameContext.h"
#include "game/GameScene.h"

namespace plimora {

void GameScene::changeWorld(int index, double) {
    const int old = currentWorldIndex;
    isWorldChanging = true;
    worldChanging.emit(old, index);
    worldChangedDT = 0;
    if (director) director->unwindToScene(createWorld(index));
    setWorldMusic();
    isWorldChanging = false;
    worldChanged.emit(old, index);
}

void GameScene::closeWorld(int index) {
    isPreventMidroll = true;
    isClosingWorld = true;
    worldClosing.emit(index);
    changeWorld(index + 1);
    isPreventMidroll = false;
    isClosingWorld = false;
    static_cast<void>(generateNewEgg(index + 1));
    static_cast<void>(GameContext::save());
    worldClosed.emit(index);
}

}  // namespace plimora
