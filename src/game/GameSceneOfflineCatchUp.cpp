// The play scene's offline catch-up and rich popup, which their own classes carry out.
#include "game/GameScene.h"
#include "game/OfflineCatchUp.h"
#include "game/RichPopup.h"

namespace plimora {

void GameScene::getOfflineElements() { (void)OfflineCatchUp::run(); }

void GameScene::showRichPopup(double offlineCoins) { RichPopup::show(offlineCoins); }

}  // namespace plimora
