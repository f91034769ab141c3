// The preloader's steps between the configuration and the packs: the links pack on the splash, the
// sign-in, billing and the cross-promotion ad. Each wait ends by its answer or its time-out.
#include "game/PreloaderScene.h"
#include "game/StartupServices.h"

namespace plimora {

void PreloaderScene::loadAndDisplayLinks() {
    auto* splash = splashEntity.get();
    if (!splash) {
        loadLinksAssetsComplete.emit();
        return;
    }
    StartupServices::loadAndDisplayLinks(*splash, [] { loadLinksAssetsComplete.emit(); });
}

void PreloaderScene::onLinksLoadComplete() {
    StartupServices::onLinksLoadComplete([] { inAppPurchasesLoaded(); });
}

void PreloaderScene::inAppPurchasesLoaded() {
    StartupServices::showCrossPromotionThen([] { startLoading(); });
}

void PreloaderScene::beforeStartGameScene() {
    StartupServices::showCrossPromotionThen([] { startGameScene(); });
}

}  // namespace plimora
