// The offline catch-up of the play scene, in its plainest form: the time since the last income payment
// is paid at the current rate and the egg world's timer takes it in; nothing is replayed and no popup
// shows what was earned.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"

namespace plimora {

void GameScene::getOfflineElements() {
    platform::Json& doc = GameContext::gameState;
    const auto last = ConfigValue::toNumber(ConfigValue::member(doc, "lastCoinsAddedAt"));
    if (!last) return;
    const double now = engine::Engine::current().wallClock().seconds();
    const double gap = std::floor(now - *last + 0.5);
    if (!(gap > 0)) return;
    doc["lastCoinsAddedAt"] = now;
    const double counted =
        std::floor(std::min(gap, ConfigValue::number(doc, "maxOfflineCountsSeconds", 43200)) + 0.5);
    Resources::coins = Resources::coins.get() + Resources::coinsPerSec.get() * counted;
    const int eggWorld = std::max(0, ConfigValue::integer(doc, "achievementsPacksClaimed", 0));
    platform::Json& eggTimes = doc["eggGotDT"];
    if (!eggTimes.is_array()) eggTimes = platform::Json::array();
    while (static_cast<int>(eggTimes.size()) <= eggWorld) eggTimes.push_back(0);
    platform::Json& entry = eggTimes[static_cast<std::size_t>(eggWorld)];
    double elapsed = ConfigValue::toNumber(entry).value_or(0) + counted;
    const double interval = getEggTimeSec(eggWorld);
    while (elapsed >= interval && generateNewEgg(eggWorld, false)) elapsed -= interval;
    entry = elapsed;
}

void GameScene::showRichPopup(double) {}

}  // namespace plimora
