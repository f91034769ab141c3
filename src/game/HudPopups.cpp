#include "game/HudPopups.h"

#include "common/Popup.h"
#include "game/Achievement.h"
#include "game/AchievementsController.h"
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
    AchievementsController::showAchievementToast = [](Achievement& reached) {
        NotificationController::showAchievement(reached.id);
    };
    AchievementsController::showNewAchievementsToast = [](Achievement& first) {
        NotificationController::showNewAchievements(first.id);
    };
    NotificationController::showAchievementsAt = [](const std::string& id) {
        AchievementsController::showAt(id);
    };
}

void HudPopups::reset() {
    NotificationController::reset();
    RateMe::reset();
}

}  // namespace plimora
