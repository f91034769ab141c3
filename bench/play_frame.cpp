// One play-scene frame's update with twelve populated worlds: the clock (income tick once a second,
// egg timers of the egg world, presents and counters) and the shown world's elements, headless.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchMain.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "game/GameContext.h"
#include "game/World.h"
#include "support/game/GameBoot.h"

namespace {

using plimora::World;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWorlds = 12;

support::GameBoot& boot() {
    static support::GameBoot* instance = [] {
        bench::silenceLog();
        auto* b = new support::GameBoot();  // lives for the whole run
        auto& doc = b->document();
        doc["isFirstEggTutorialDone"] = true;
        doc["isFirstMergeTutorialDone"] = true;
        doc["gotFirstEgg"] = true;
        doc["lastCoinsAddedAt"] = b->game().wallClock().seconds();
        const int worlds = std::min(kWorlds, plimora::GameContext::get_maxWorld());
        platform::Json records = platform::Json::array();
        for (int w = 0; w < worlds; ++w) {
            platform::Json r = World::emptyRecord();
            for (int i = 0; i < 6; ++i)
                r["creatures"].push_back(
                    {{"pos_x", 0.15 + 0.12 * i}, {"pos_y", 0.4 + 0.05 * i}, {"level", 6 * w + i}});
            for (int i = 0; i < 2; ++i) r["eggs"].push_back({{"pos_x", 0.3 + 0.4 * i}, {"pos_y", 0.7}});
            records.push_back(std::move(r));
        }
        doc["worlds"] = std::move(records);
        doc["achievementsPacksClaimed"] = 0;
        b->startPlayScene();
        b->game().frames(60);
        return b;
    }();
    return *instance;
}

void playFrame(benchmark::State& state) {
    auto& game = boot().game();
    for (auto _ : state) {
        game.monotonicClock().advance(core::Seconds(kFrame));
        game.wallClock().advance(core::Seconds(kFrame));
        game.engine().update(kFrame);
    }
    state.counters["worlds"] = static_cast<double>(boot().document()["worlds"].size());
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::prepareHeadless("play_frame", true)) return 1;
    bench::repeat("play_frame", playFrame, {kWorlds}, {.minTime = 0.5});
    bench::MedianReporter reporter;
    return bench::runAll(
        argc, argv, reporter,
        [&] { std::printf("update_ms = %.4f (goal <= 1)\n", reporter.median("play_frame", kWorlds)); },
        {.interleave = false, .beforeRun = [] { boot(); }});
}
