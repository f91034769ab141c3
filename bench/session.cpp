// Ten minutes of play, headless at 540x960 through the whole start-up: a returning player with 12 worlds
// taps creatures, hatches eggs, merges pairs, opens the creature store and scrolls it, and swipes between
// worlds. Every frame is a full one of the application (input, update, draw and the wait for the driver).
// Prints the peak resident memory, how much it still grows after the first minute, and the 99th
// percentile of the frames against the 60 fps budget.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchMain.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/World.h"
#include "platform/Json.h"
#include "support/ResidentMemory.h"
#include "support/game/StartupRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = platform::Json;
using plimora::Consts;
using plimora::Creature;
using plimora::CreatureEgg;
using plimora::GameScene;
using plimora::World;

constexpr int kWorlds = 12;
constexpr int kFramesPerSecond = 60;
constexpr int kSessionSeconds = 600;
constexpr double kWallStart = 1'700'000'000.0;

// Pairs of creatures of each world's three lowest levels, and two eggs, so that there is always something
// to merge and to hatch.
Json returningPlayer() {
    Json records = Json::array();
    for (int w = 0; w < kWorlds; ++w) {
        Json r = World::emptyRecord();
        for (int i = 0; i < 6; ++i)
            r["creatures"].push_back({{"pos_x", 0.15 + 0.13 * i},
                                      {"pos_y", 0.45 + 0.04 * (i % 3)},
                                      {"level", Creature::kLevelsPerWorld * w + i / 2}});
        for (int i = 0; i < 2; ++i) r["eggs"].push_back({{"pos_x", 0.3 + 0.4 * i}, {"pos_y", 0.75}});
        records.push_back(std::move(r));
    }
    return Json{{"version", "1.2.6"},
                {"maxCreatureLevelReached", Creature::kLevelsPerWorld * kWorlds - 1},
                {"isFirstEggTutorialDone", true},
                {"isFirstMergeTutorialDone", true},
                {"gotFirstEgg", true},
                {"lastCoinsAddedAt", kWallStart},
                {"coins", 1e9},
                {"worlds", records}};
}

template <typename T>
std::vector<T*> elementsOf(const World& world) {
    std::vector<T*> out;
    for (auto* e : world.elements)
        if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
    return out;
}

engine::Vec2 middleOf(const plimora::WorldElement& e) {
    return {e.x - e.anchorX + e.naturalWidth() / 2, e.y - e.anchorY + e.naturalHeight() / 2};
}

// Drives the player and times every frame.
class Session {
  public:
    explicit Session(support::HeadlessGame& game) : game_(game) {
        frameMs_.reserve(static_cast<std::size_t>(kSessionSeconds * kFramesPerSecond) + 4096);
    }

    void frame() {
        const auto begin = Clock::now();
        game_.frames(1);
        frameMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    [[nodiscard]] int played() const { return static_cast<int>(frameMs_.size()); }

    // Each input is followed by one frame, as the harness does, but timed here.
    void press(engine::Vec2 at) {
        touch(at, &engine::Pointer::submitTouchDown);
        frame();
    }
    void moveTo(engine::Vec2 at) {
        touch(at, &engine::Pointer::submitTouchMove);
        frame();
    }
    void release(engine::Vec2 at) {
        touch(at, &engine::Pointer::submitTouchUp);
        frame();
    }
    void tap(engine::Vec2 at) {
        press(at);
        release(at);
    }
    void drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        press(from);
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        release(to);
    }
    void back() {
        game_.engine().guard([&] { game_.engine().pointer().submitBack(); });
        frame();
    }

    // A popup the session did not open (an offer, the away coins) is sent away with the back key.
    void dismissPopups() {
        for (int tries = 0; tries < 4 && !plimora::PopupManager::current().empty(); ++tries) {
            back();
            frames(30);
        }
    }

    void hatchOrTap() {
        World* world = GameScene::currentWorld();
        if (!world || GameScene::isWorldChanging) return;
        for (CreatureEgg* egg : elementsOf<CreatureEgg>(*world)) {
            if (egg->isResting()) {
                tap(middleOf(*egg));
                return;
            }
        }
        const auto creatures = elementsOf<Creature>(*world);
        if (!creatures.empty())
            tap(middleOf(*creatures[static_cast<std::size_t>(played()) % creatures.size()]));
    }

    void mergeAPair() {
        World* world = GameScene::currentWorld();
        if (!world || GameScene::isWorldChanging) return;
        const auto creatures = elementsOf<Creature>(*world);
        for (std::size_t i = 0; i < creatures.size(); ++i)
            for (std::size_t j = i + 1; j < creatures.size(); ++j)
                if (creatures[i]->level == creatures[j]->level && !creatures[i]->isMergeResultPending() &&
                    !creatures[j]->isMergeResultPending()) {
                    drag(middleOf(*creatures[i]), middleOf(*creatures[j]), 6);
                    ++merges_;
                    return;
                }
    }

    void visitTheStore() {
        engine::Entity* button = game_.find("store_button");
        if (!button || !button->sprite()) return;
        const engine::Sprite& s = *button->sprite();
        const engine::Vec2 v = s.localToView({s.naturalWidth() / 2, s.naturalHeight() / 2});
        tap(toDesign(v));
        frames(60);
        if (game_.find("store_scroller")) {
            ++storeVisits_;
            const auto h = static_cast<float>(Consts::HEIGHT), w = static_cast<float>(Consts::WIDTH);
            drag({w * 0.5f, h * 0.7f}, {w * 0.5f, h * 0.35f}, 12);
            frames(60);
            screenshot("session_store.png");
        }
        dismissPopups();
    }

    // Down the screen slides on to the next world, up back to the one before; at either end it turns.
    void changeWorld() {
        if (GameScene::isWorldChanging) return;
        const int index = GameScene::currentWorldIndex;
        if (index >= kWorlds - 1) onwards_ = false;
        if (index <= 0) onwards_ = true;
        const auto h = static_cast<float>(Consts::HEIGHT), w = static_cast<float>(Consts::WIDTH);
        const engine::Vec2 top{w * 0.95f, h * 0.3f}, bottom{w * 0.95f, h * 0.7f};
        if (onwards_) {
            drag(top, bottom, 6);
        } else {
            drag(bottom, top, 6);
        }
        frames(60);
        if (GameScene::currentWorldIndex != index) ++worldChanges_;
        if (worldChanges_ == 3) screenshot("session_world_3.png");
    }

    [[nodiscard]] double percentileMs(double p) const {
        std::vector<double> sorted = frameMs_;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return 0;
        const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
        return sorted[at];
    }

    int merges_ = 0;
    int storeVisits_ = 0;
    int worldChanges_ = 0;

  private:
    // For a look at what the session plays (PLIMORA_SCREENSHOT_DIR); outside the timed frames.
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            game_.screenshot(std::filesystem::path(dir) / name);
    }
    static engine::Vec2 toDesign(engine::Vec2 view) {
        const auto scale = static_cast<float>(plimora::Main::scale);
        return {(view.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, view.y / scale};
    }
    void touch(engine::Vec2 at, void (engine::Pointer::*submit)(int, float, float)) {
        const engine::Vec2 v = game_.toView(at);
        game_.engine().guard([&] { (game_.engine().pointer().*submit)(0, v.x, v.y); });
    }

    support::HeadlessGame& game_;
    std::vector<double> frameMs_;
    bool onwards_ = true;
};

}  // namespace

int main() {
    if (!bench::prepareHeadless("session", true)) return 1;
    bench::silenceLog();
    support::StartupRunOptions options;
    options.game.width = 540;
    options.game.height = 960;
    options.game.wallStart = kWallStart;
    options.storedGameState = returningPlayer();
    support::StartupRun run(options);
    if (!run.runUntil([&] { return run.reachedFirstScene(); }, 3000)) {
        std::fprintf(stderr, "session: the start did not reach the play scene\n");
        return 1;
    }
    support::HeadlessGame& game = run.game();
    game.setDesignMapping(static_cast<float>(plimora::Main::scale),
                          {static_cast<float>(Consts::VIEWPORT_OFFSET_X), 0});
    std::printf("Renderer: %s\n", game.renderer().name().c_str());

    Session session(game);
    session.frames(2 * kFramesPerSecond);
    session.dismissPopups();
    double afterFirstMinute = 0, highestAfterFirstMinute = 0;
    int nextSecond = 0;
    const int total = kSessionSeconds * kFramesPerSecond;
    while (session.played() < total) {
        const int second = session.played() / kFramesPerSecond;
        if (second >= nextSecond) {
            nextSecond = second + 1;
            const double resident = support::residentMb();
            if (second % 60 == 0) std::printf("minute %d: %.1f MB resident\n", second / 60, resident);
            if (second >= 60 && afterFirstMinute == 0) afterFirstMinute = resident;
            if (afterFirstMinute > 0) highestAfterFirstMinute = std::max(highestAfterFirstMinute, resident);
            // One thing a second, in turn; the store and the world changes now and then.
            if (second % 45 == 20) {
                session.visitTheStore();
            } else if (second % 30 == 15) {
                session.changeWorld();
            } else if (second % 3 == 0) {
                session.mergeAPair();
            } else {
                session.hatchOrTap();
            }
            if (!plimora::PopupManager::current().empty()) session.dismissPopups();
            continue;
        }
        session.frame();
    }
    std::printf("%d frames: %d merges, %d store visits, %d world changes; frames p50 %.2f ms, p99 %.2f ms\n",
                session.played(), session.merges_, session.storeVisits_, session.worldChanges_,
                session.percentileMs(0.5), session.percentileMs(0.99));
    std::printf("session_peak_rss_mb = %.1f (goal <= 300)\n", support::peakResidentMb());
    std::printf("session_rss_growth_after_first_minute_mb = %.1f (goal <= 5)\n",
                std::max(0.0, highestAfterFirstMinute - afterFirstMinute));
    std::printf("session_frame_p99_ms = %.2f (goal <= 16.7)\n", session.percentileMs(0.99));
    return 0;
}
