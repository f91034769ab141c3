#include "game/HudPopups.h"

#include "common/Popup.h"
#include "game/Achievement.h"
#include "game/AchievementsController.h"
#include "game/GameScene.h"
#include "game/NotificationController.h"
#include "game/RateMe.h"
#include "game/TopBar.h"
#include "game/Wiki.h"

namespace plimora {

namespace {

void showWiki() {
    if (Wiki* wiki = GameScene::wiki()) wiki->popup->show();
}

}  // namespace

void HudPopups::installInto() {
    TopBar::hooks.showWiki = showWiki;
    TopBar::hooks.showRatePopup = [] { RateMe::showPopup(true); };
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
