/*
 * Fills the hook table with captureless lambdas that forward to the wiki, the notifications and
 * the rate question; none of that code runs until a hook is called.
 */
#include "game/HudPopups.h"

#include "common/Popup.h"
#include "game/GameScene.h"
#include "game/GameSceneHooks.h"
#include "game/NotificationController.h"
#include "game/RateMe.h"
#include "game/Wiki.h"

namespace plimora {

void HudPopups::installInto(GameSceneHooks& hooks) {
    hooks.makeWiki = [] { return Wiki::make(); };
    hooks.initNotificationController = [] { NotificationController::init(); };
    hooks.isShowRatePopup = [] { return RateMe::isShowPopup(); };
    hooks.showRatePopup = [] { RateMe::showPopup(); };
}

void HudPopups::reset() {
    NotificationController::reset();
    RateMe::reset();
}

}  // namespace plimora
