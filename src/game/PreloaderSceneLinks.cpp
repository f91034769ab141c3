// The preloader's steps between the configuration and the packs: the links pack on the splash, the
// sign-in, billing and the cross-promotion ad.
#include "game/GameContext.h"
#include "game/PreloaderScene.h"

namespace plimora {

void PreloaderScene::loadAndDisplayLinks() { loadLinksAssetsComplete.emit(); }

void PreloaderScene::onLinksLoadComplete() { inAppPurchasesLoaded(); }

void PreloaderScene::inAppPurchasesLoaded() { startLoading(); }

void PreloaderScene::beforeStartGameScene() { startGameScene(); }

}  // namespace plimora
