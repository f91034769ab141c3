/*
 * Settles a stay away in one pass over the game document: the span is measured, the new payment
 * time is stamped, the seconds with an active super creature are replayed through the play scene,
 * and the rest is paid as one sum of coins, eggs and creature time. The order matters, because the
 * span comes from the very stamp that is then overwritten, and the coins earned are the difference
 * from a balance taken before the replay. Two scope guards hold the shared flags while the work
 * runs, so an exception cannot leave them set.
 */
#include "game/OfflineCatchUp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/Timers.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/OfflineSpan.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Clears the running flag however the catch-up ends.
struct RunningFlag {
    bool& flag;
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

// Marks the scene as simulating for one scope. It ends by writing false rather than the former
// value, so two of these must not be nested.
struct SimulateFlag {
    SimulateFlag() { GameScene::isSimulate = true; }
    ~SimulateFlag() { GameScene::isSimulate = false; }
    SimulateFlag(const SimulateFlag&) = delete;
    SimulateFlag& operator=(const SimulateFlag&) = delete;
};

// The longest remaining active time of any super creature, each rounded up to whole seconds. A time
// that is no number counts as none; the caller caps it at the counted seconds.
double longestActiveSeconds() {
    double longest = 0;
    for (const auto& c : SuperCreature::creatures()) {
        const double left = std::ceil(c->activeSecondsLeft());
        if (left > longest) longest = left;
    }
    return longest;
}

// Hands each creature the whole time in a single update. The negated test also turns away NaN,
// which a plain "seconds <= 0" would let through.
void advanceSuperCreatures(double seconds) {
    if (!(seconds > 0)) return;
    for (const auto& c : SuperCreature::creatures()) c->update(seconds);
}

bool isPopupOpen(std::string_view id) {
    for (const Popup* p : PopupManager::current())
        if (p->id == id) return true;
    return false;
}

}  // namespace

// A claimed value in the document decides alone and names a single world; without one, the world's
// own configuration entry is asked, so several worlds may receive eggs at once.
bool OfflineCatchUp::isReceivingEggs(const Json& doc, int worldIndex) {
    const Json& claimed = ConfigValue::member(doc, "achievementsPacksClaimed");
    if (claimed.is_null()) {
        const Json& config = ConfigValue::at(GameContext::gWorldsConfig(), worldIndex);
        return ConfigValue::isTrue(ConfigValue::member(config, "is_receiving_eggs"));
    }
    return ConfigValue::toInt(claimed) == worldIndex;
}

void OfflineCatchUp::layEggs(double seconds) {
    Json& doc = GameContext::gameState;
    if (!doc.is_object() || !(seconds > 0) || !std::isfinite(seconds)) return;
    const Json& worlds = ConfigValue::member(doc, "worlds");
    int records = worlds.is_array() ? static_cast<int>(worlds.size()) : 0;
    // A configured egg world without a record yet still gets its eggs (the first one makes the record).
    for (int w = records; w < GameContext::get_maxWorld(); ++w)
        if (isReceivingEggs(doc, w)) records = w + 1;
    // Timers are matched to worlds by index, so the list is padded with zeros up to the last world
    // needed. With 2 records and world 3 receiving eggs, it grows to 4 entries and world 2 is
    // skipped below.
    Json& timers = doc["eggGotDT"];
    if (!timers.is_array()) timers = Json::array();
    while (static_cast<int>(timers.size()) < records) timers.push_back(0);
    // Each egg laid fills a place, so a world takes no more than this many.
    const int attempts = std::max(0, Consts::MAX_WORLD_ELEMENTS) + 1;
    for (int w = 0; w < records; ++w) {
        if (!isReceivingEggs(doc, w)) continue;
        Json& entry = doc["eggGotDT"][static_cast<std::size_t>(w)];
        double elapsed = ConfigValue::toNumber(entry).value_or(0) + seconds;
        const double interval = GameScene::getEggTimeSec(w);
        // A zero interval would make the division below infinite. The time is still stored, so it
        // counts once the interval is usable.
        if (!(interval > 0) || !std::isfinite(interval)) {
            core::Log::error("OfflineCatchUp: egg interval " + std::to_string(interval) + " s of world " +
                             std::to_string(w) + " lays nothing");
            entry = elapsed;
            continue;
        }
        // Kept as a double, since a tiny interval can give a count no int holds. With 20 s on the
        // timer, 100 s added and an interval of 50 s, elapsed is 120, two eggs are due and 20 s
        // stay on the timer.
        const double due = std::floor(elapsed / interval);
        for (int k = 0; k < attempts && k < due; ++k) {
            if (!GameScene::generateNewEgg(w, false)) break;
            elapsed -= interval;
        }
        // Looked up again instead of written through entry, so the write does not rely on that
        // reference outliving the egg calls.
        doc["eggGotDT"][static_cast<std::size_t>(w)] = elapsed;
    }
}

double OfflineCatchUp::run() {
    if (running_) return 0;
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return 0;
    engine::Engine& eng = engine::Engine::current();
    const double now = eng.wallClock().seconds();
    const std::optional<OfflineSpan> span = OfflineSpan::measure(doc, now);
    if (!span) return 0;
    const RunningFlag running(running_);

    doc["lastCoinsAddedAt"] = now;
    const double coinsBefore = Resources::coins.get();

    // Both values are whole seconds, so the loop below runs exactly this many steps. With 12.3 s
    // left active and 100 s counted, 13 s are replayed and 87 s remain.
    double replayed = std::min(longestActiveSeconds(), span->counted);
    if (replayed > 0 && !GameScene::instance) {
        core::Log::error("OfflineCatchUp: no play scene to replay " + std::to_string(replayed) +
                         " s through; they are paid at the plain rate");
        replayed = 0;
    }
    if (replayed > 0) {
        const SimulateFlag simulate;
        for (double s = 0; s < replayed; ++s) GameScene::instance->step(1);
    }

    const double remaining = span->counted - replayed;
    // Read after the replay, so the sum uses the rate as the replayed seconds left it.
    double rate = Resources::coinsPerSec.get();
    if (!std::isfinite(rate)) {
        core::Log::error("OfflineCatchUp: the income rate is no number; nothing is paid for " +
                         std::to_string(remaining) + " s");
        rate = 0;
    }
    if (remaining > 0 && rate != 0) Resources::credit(Resources::Currency::Coins, rate * remaining);
    layEggs(remaining);
    advanceSuperCreatures(remaining);

    const double offlineCoins = Resources::coins.get() - coinsBefore;
    // Exactly 60 counted seconds show no popup; the coins include those earned during the replay.
    if (span->counted > POPUP_MIN_SECONDS && offlineCoins > 0) {
        // Reading the accessors builds the store and the achievements popup on a first stay away.
        (void)GameScene::creaturesStore();
        if (!isPopupOpen("store")) {
            (void)GameScene::achievementsController();
            if (!isPopupOpen("achievements"))
                eng.timers().delayedCall(core::Milliseconds(POPUP_DELAY_MS),
                                         [offlineCoins] { GameScene::showRichPopup(offlineCoins); });
        }
    }
    return offlineCoins;
}

}  // namespace plimora
