/*
 * Closes the current world for a purchase, through an installed hook or else by default steps on
 * the game state.
 */
#include "game/store/CloseWorldLink.h"

#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"

namespace plimora {

void CloseWorldLink::upgradeWorld() {
    // A hook replaces the default steps completely.
    if (upgradeWorldHook) {
        upgradeWorldHook();
        return;
    }
    upgradeWorldWithoutAchievements();
}

void CloseWorldLink::upgradeWorldWithoutAchievements() {
    platform::Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    const int claimed = ConfigValue::integer(doc, "achievementsPacksClaimed", 0) + 1;
    doc["achievementsPacksClaimed"] = claimed;
    doc["mergeCount"] = 0;
    doc["superPobboActivationCount"] = 0;
    doc["presentsOpenedCount"] = 0;
    // The count already includes this world: when it rises from 2 to 3, world 2 closes.
    GameScene::closeWorld(claimed - 1);
}

}  // namespace plimora
