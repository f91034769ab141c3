// The play scene's world change and world closing, which their own classes carry out.
#include "game/GameScene.h"
#include "game/WorldChange.h"
#include "game/WorldClosing.h"

namespace plimora {

void GameScene::changeWorld(int index, double duration) { (void)WorldChange::start(index, duration); }

void GameScene::closeWorld(int index) { (void)WorldClosing::start(index); }

}  // namespace plimora
