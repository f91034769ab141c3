// The offline catch-up against the time away, on the play scene with twelve populated worlds, headless:
// a stay of 30 days against one of an hour with no super creature active (everything paid in one sum),
// and a stay during which "auto_merge" runs for its longest configured time (each of those seconds
// replayed through the clock, merging across the stored worlds). Prints the ratio and the time.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchMain.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/OfflineSpan.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "support/game/GameBoot.h"

namespace {

using platform::Json;
using plimora::GameContext;
using plimora::GameScene;
using plimora::World;

constexpr int kWorlds = 12;
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

support::GameBoot& boot() {
    static support::GameBoot* instance = [] {
        bench::silenceLog();
        return new support::GameBoot();  // lives for the whole run
    }();
    return *instance;
}

// Twelve populated worlds. The shown world 0 holds one creature of each of its levels, so automatic
// merges take pairs of the first four levels of the eleven stored worlds, each in a world built to scan.
Json populatedDocument() {
    Json doc = GameContext::createDefaultGameState();
    doc["isFirstEggTutorialDone"] = true;
    doc["isFirstMergeTutorialDone"] = true;
    doc["gotFirstEgg"] = true;
    const int worlds = std::min(kWorlds, GameContext::get_maxWorld());
    Json records = Json::array();
    for (int w = 0; w < worlds; ++w) {
        Json r = World::emptyRecord();
        const int count = w == 0 ? 6 : 8;
        for (int i = 0; i < count; ++i) {
            const int level = w == 0 ? i : 6 * w + i / 2;
            r["creatures"].push_back(
                {{"pos_x", 0.15 + 0.1 * i}, {"pos_y", 0.4 + 0.05 * (i % 4)}, {"level", level}});
        }
        records.push_back(std::move(r));
    }
    doc["worlds"] = std::move(records);
    doc["achievementsPacksClaimed"] = 0;
    doc["maxCreatureLevelReached"] = 6 * worlds - 1;
    // The whole stay counts, up to the catch-up's own ceiling.
    doc["maxOfflineCountsSeconds"] = plimora::OfflineSpan::MAX_CAP_SECONDS;
    return doc;
}

// "auto_merge" at its last level, active for the whole of that level's time.
double activateAutoMerge(Json& doc) {
    const Json* levels = nullptr;
    for (const Json& entry : GameContext::gSuperCreaturesConfig())
        if (entry["id"] == "auto_merge") levels = &entry["levels"];
    if (!levels || levels->empty()) return 0;
    double longest = 0;
    int longestLevel = 0;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const double d = plimora::ConfigValue::number((*levels)[i], "duration", 0);
        if (d > longest) {
            longest = d;
            longestLevel = static_cast<int>(i);
        }
    }
    for (Json& record : doc["superCreatures"]) {
        if (record["id"] != "auto_merge") continue;
        record["level"] = longestLevel;
        record["status"] = "active";
        record["current_fill"] = 1;
        record["is_bought"] = true;
        record["is_revealed"] = true;
    }
    return longest;
}

// One catch-up per iteration on the play scene, built once; only the catch-up itself is timed. With auto
// merge, the stored worlds and the super creature are put back before each catch-up.
void catchUp(benchmark::State& state, double away, bool autoMerge) {
    auto& b = boot();
    Json prepared = populatedDocument();
    const double replayed = autoMerge ? activateAutoMerge(prepared) : 0;
    b.document() = prepared;
    b.document()["lastCoinsAddedAt"] = b.game().wallClock().seconds();
    b.startPlayScene();
    b.game().frames(2);
    for (auto _ : state) {
        if (autoMerge) {
            b.document()["worlds"] = prepared["worlds"];
            b.document()["superCreatures"] = prepared["superCreatures"];
            b.document()["lastAutoMergeCreatureDT"] = 0;
            plimora::SuperCreature::init();
        }
        b.document()["lastCoinsAddedAt"] = b.game().wallClock().seconds() - away;
        const auto start = std::chrono::steady_clock::now();
        GameScene::getOfflineElements();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Each catch-up asks for a rich popup half a second later; millions of them must not pile up.
        b.game().engine().timers().cancelAll();
    }
    state.counters["replayed_s"] = replayed;
}

void printSummary(const bench::MedianReporter& r) {
    const double month = r.median("catch_up_30d", 0), hour = r.median("catch_up_1h", 0);
    if (month > 0 && hour > 0) std::printf("catch_up_30d_over_1h = %.3f (goal <= 2)\n", month / hour);
    const double merging = r.median("auto_merge_catch_up", 0);
    if (merging > 0) std::printf("auto_merge_catch_up_ms = %.3f (goal <= 50)\n", merging);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::prepareHeadless("catch_up", true)) return 1;
    struct Run {
        const char* name;
        double away;
        bool autoMerge;
    };
    for (const Run& run : {Run{"catch_up_30d", 30 * kDay, false}, Run{"catch_up_1h", kHour, false},
                           Run{"auto_merge_catch_up", 10 * kHour, true}}) {
        bench::repeat(run.name, [run](benchmark::State& s) { catchUp(s, run.away, run.autoMerge); }, {0},
                      {.manualTime = true});
    }
    bench::MedianReporter reporter;
    return bench::runAll(argc, argv, reporter, [&] { printSummary(reporter); },
                         {.beforeRun = [] { boot(); }});
}
