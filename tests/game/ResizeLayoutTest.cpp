// A window resized during play lays the game out as a start at that size does: the view's scale and
// letterbox, the worlds, the bars and an open popup all stand where such a start puts them, and at every
// width the bars span the view with their buttons and texts on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/FillSprite.h"
#include "engine/Sprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/SuperCreatureComponent.h"
#include "game/gui/SuperCreaturesBar.h"
#include "platform/Json.h"
#include "support/game/StartupRun.h"

namespace plimora::test {
namespace {

using platform::Json;
using support::StartupRun;
using support::StartupRunOptions;

// The layers whose places come from the layout (the eggs and creatures stand at random spots).
const char* const kLayers[] = {
    "bg",        "top_bar",    "wiki_button",         "settings_button", "mid_bar",
    "coin_icon", "star_icon",  "stars_text",          "level_bar",       "eggs_bar",
    "arrow_up",  "arrow_down", "super_creatures_bar", "popup overlay",   "exit_popup"};

// Edges in stage pixels, y growing downwards, so that left and top are the smaller values.
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The saved game that each start loads. Its worlds hold no creatures or eggs, and since the
// resized and the fresh run get the same document, a difference in layout comes from the window
// size.
Json returningPlayer() {
    Json doc = Json{{"version", "1.2.6"}, {"maxCreatureLevelReached", 8}};
    Json world = Json{{"creatures", Json::array()}, {"eggs", Json::array()}, {"presents", 0}};
    doc["worlds"] = Json::array({world, world});
    doc["currentWorld"] = 0;
    // One super creature met, so its bar stands on the screen.
    doc["superCreatures"] = Json::array({Json{{"id", "higher_creatures_in_eggs"},
                                              {"current_fill", 1},
                                              {"level", 0},
                                              {"status", "ready"},
                                              {"is_revealed", true},
                                              {"is_bought", false}}});
    return doc;
}

// Starts whole games at chosen window sizes and reads back where their parts stand. The measuring
// helpers give plain copies, so the results of one game can be compared with the next after the
// first has been destroyed.
class ResizeLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Silences the log for these repeated starts and keeps the sink that was there, to be put
        // back at the end of the test.
        previousSink_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
    }
    void TearDown() override { core::Log::setSink(previousSink_); }

    // Waits for the first scene, then two more seconds for things to come to rest before anything
    // is measured. The back key, pressed with no popup open, brings up the exit question, which
    // gets a second to finish opening.
    static std::unique_ptr<StartupRun> startAt(int w, int h, bool popup) {
        StartupRunOptions options;
        options.game.width = w;
        options.game.height = h;
        options.storedGameState = returningPlayer();
        auto run = std::make_unique<StartupRun>(options);
        EXPECT_TRUE(run->runUntil([&] { return run->reachedFirstScene(); }));
        run->game().advanceSeconds(2);
        if (popup) {
            run->game().back();  // the exit question
            run->game().advanceSeconds(1);
        }
        return run;
    }

    // Where a sprite's picture stands on the stage, in stage pixels.
    static Box boxOf(const engine::Sprite& sprite) {
        // Two opposite corners are mapped to the stage and then sorted by size, because a mirrored
        // sprite has its local origin on the right or at the bottom.
        const engine::Vec2 a = sprite.localToView({0, 0});
        const engine::Vec2 b = sprite.localToView({sprite.naturalWidth(), sprite.naturalHeight()});
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // Walks the layers in their fixed order and leaves out those that are missing or have no
    // sprite. Two runs with the same layers therefore give lists that match entry by entry.
    static std::vector<std::pair<std::string, Box>> placesOf(StartupRun& run) {
        std::vector<std::pair<std::string, Box>> places;
        for (const char* name : kLayers) {
            engine::Entity* entity = run.game().find(name);
            if (engine::Sprite* sprite = entity ? entity->sprite() : nullptr)
                places.emplace_back(name, boxOf(*sprite));
        }
        return places;
    }

    // Every button and text of the top bar and its second strip stands on its strip's picture, the
    // super creatures' indicators spread along their bar (their centres on its top edge), and every
    // bar spans or keeps within the view.
    static void expectEverythingOnItsBar(StartupRun& run) {
        const Letterbox lb = letterbox();
        // The view starts where the left side bar ends, so in a wide window its left edge is not
        // 0.
        const Box view{static_cast<float>(lb.viewLeft), 0, static_cast<float>(lb.viewLeft + lb.viewWidth),
                       static_cast<float>(lb.viewHeight)};
        // An absent entity and one without a sprite both give no box, and the caller decides
        // whether that is a failure.
        const auto boxNamed = [&](const char* name) -> std::optional<Box> {
            engine::Entity* entity = run.game().find(name);
            engine::Sprite* sprite = entity ? entity->sprite() : nullptr;
            if (!sprite) return std::nullopt;
            return boxOf(*sprite);
        };
        const auto expectWithin = [](const Box& inner, const Box& outer, const std::string& what) {
            // Half a pixel allows for rounding when a part lies exactly on its bar's edge.
            constexpr float kSlack = 0.5f;
            EXPECT_TRUE(inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
                        inner.top >= outer.top - kSlack && inner.bottom <= outer.bottom + kSlack)
                << what << ": [" << inner.left << ", " << inner.right << "] x [" << inner.top << ", "
                << inner.bottom << "] outside [" << outer.left << ", " << outer.right << "] x [" << outer.top
                << ", " << outer.bottom << "]";
        };
        // The fatal assertion leaves just this lambda, not the test, so a caller that goes on to
        // use the bar has to check for its box again.
        const auto expectSpans = [&](const char* bar) {
            const std::optional<Box> box = boxNamed(bar);
            ASSERT_TRUE(box) << bar;
            EXPECT_NEAR(box->left, view.left, 1) << bar;
            EXPECT_NEAR(box->right, view.right, 1) << bar;
        };
        struct OnBar {
            const char* bar;
            std::vector<const char*> parts;
        };
        const OnBar bars[] = {
            {"top_bar",
             {"wiki_button", "achievements_button", "super_creature_store_button", "store_button",
              "screenshot_button", "settings_button"}},
            {"mid_bar",
             {"coin_icon", "coins_text", "coins_per_sec_text", "star_icon", "stars_text", "mid_bar_divider"}},
        };
        // First the bar itself must reach both edges of the view within a pixel, then each part
        // must lie inside the bar.
        for (const OnBar& onBar : bars) {
            expectSpans(onBar.bar);
            const std::optional<Box> bar = boxNamed(onBar.bar);
            if (!bar) continue;
            for (const char* part : onBar.parts) {
                const std::optional<Box> box = boxNamed(part);
                ASSERT_TRUE(box) << part;
                expectWithin(*box, *bar, std::string(part) + " on " + onBar.bar);
            }
        }
        expectSpans("super_creatures_bar");
        ASSERT_TRUE(GameScene::superCreatureBar);
        const Box bottom = boxOf(*GameScene::superCreatureBar);
        // The bar holds five indicators although the saved game lists one creature, so the spacing
        // is checked with the full row.
        EXPECT_EQ(GameScene::superCreatureBar->components.size(), 5U);
        for (const SuperCreatureComponent* indicator : GameScene::superCreatureBar->components) {
            const Box box = boxOf(*indicator);
            // The indicators stick out above the bar, so this box has the bar's top edge as both
            // its top and bottom. The vertical test then passes by itself and just left and right
            // are judged.
            expectWithin({box.left, bottom.top, box.right, bottom.top}, bottom, "an indicator");
            EXPECT_NEAR((box.top + box.bottom) / 2, bottom.top, 1) << "an indicator";
        }
        for (const char* name : {"level_bar", "eggs_bar", "arrow_up", "arrow_down"}) {
            const std::optional<Box> box = boxNamed(name);
            ASSERT_TRUE(box) << name;
            expectWithin(*box, view, name);
        }
    }

    struct Letterbox {
        double viewLeft, viewWidth, viewHeight, barWidth;
    };
    // Reads the game's statics, so it has to be called while the run to be measured is alive.
    // Without side bars the width counts as 0, which lets sizes with and without them be compared
    // in the same way.
    static Letterbox letterbox() {
        const auto* bar =
            Main::borderE ? dynamic_cast<engine::FillSprite*>(Main::borderE->sprite()) : nullptr;
        return {Main::viewport->sprite()->x.get(), Main::scale * Consts::WIDTH, Main::scale * Consts::HEIGHT,
                bar ? bar->width.get() : 0.0};
    }

  private:
    core::Log::Sink previousSink_;
};

// Compares two ways to reach one window size, by resizing a running game and by starting there,
// for each size without and with a popup open.
TEST_F(ResizeLayoutTest, EveryResizeLaysOutAsAStartAtThatSize) {
    struct Size {
        int w, h;
        const char* what;
    };
    // The order matters, because a later case passes through the earlier sizes. The first and last
    // have the starting shape, 0.5625 of the height in width; the others are wider at 0.7 and
    // about 0.94, and the widest of them gets side bars.
    const Size resizes[] = {
        {405, 720, "smaller (another scale step at a start)"},
        {700, 1000, "larger"},
        {900, 960, "wider than the widest layout: bars at the sides"},
        {540, 960, "back to the start"},
    };
    const char* shots = std::getenv("PLIMORA_RESIZE_SHOTS");  // a folder for the screenshots, if set
    // One game at a time (the game's statics are the process's): each case plays from 540x960 through
    // the resizes before it, is measured, and then a start at the case's size is measured.
    for (const bool popup : {false, true}) {
        SCOPED_TRACE(popup ? "with the exit popup open" : "no popup");
        for (std::size_t k = 0; k < std::size(resizes); ++k) {
            const Size& size = resizes[k];
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + ", " + size.what);
            const std::string tag =
                std::to_string(size.w) + "x" + std::to_string(size.h) + (popup ? "_popup" : "");
            std::vector<std::pair<std::string, Box>> resized;
            Letterbox resizedBox{};
            {
                // The block ends this game before the next one starts, since both use the same
                // statics. What has been measured is therefore stored outside it.
                auto played = startAt(540, 960, popup);
                // Case k applies the resizes 0 to k: for k = 2 the window goes from 540x960 over
                // 405x720 and 700x1000 to 900x960. An error left over from an earlier step shows
                // up in the later ones.
                for (std::size_t i = 0; i <= k; ++i) {
                    played->game().resizeWindow(resizes[i].w, resizes[i].h);
                    played->game().advanceSeconds(0.5);
                }
                // Confirms that the resize has reached the stage, without which the comparison
                // would measure the old layout.
                ASSERT_EQ(played->game().engine().stage().width(), size.w);
                resized = placesOf(*played);
                resizedBox = letterbox();
                {
                    SCOPED_TRACE("resized");
                    expectEverythingOnItsBar(*played);
                }
                // The packs of a game under way keep their step; the picture on the screen is the same.
                EXPECT_EQ(Main::assetPackSize, 2);
                if (shots)
                    played->game().screenshot(std::filesystem::path(shots) / ("resized_" + tag + ".png"));
            }
            std::vector<std::pair<std::string, Box>> started;
            Letterbox startedBox{};
            {
                // The reference layout: a new game from the same saved document that has known no
                // other window size.
                auto fresh = startAt(size.w, size.h, popup);
                started = placesOf(*fresh);
                startedBox = letterbox();
                {
                    SCOPED_TRACE("started");
                    expectEverythingOnItsBar(*fresh);
                }
                if (shots)
                    fresh->game().screenshot(std::filesystem::path(shots) / ("started_" + tag + ".png"));
            }

            EXPECT_NEAR(resizedBox.viewLeft, startedBox.viewLeft, 1);
            EXPECT_NEAR(resizedBox.viewWidth, startedBox.viewWidth, 1);
            // The view fills the window's height at each of these sizes, so it is held to the
            // exact number while the widths are allowed a pixel.
            EXPECT_NEAR(resizedBox.viewHeight, size.h, 1e-6);
            EXPECT_NEAR(resizedBox.barWidth, startedBox.barWidth, 1);
            // The lists are compared by index, so a layer missing from one run must stop the test
            // here instead of shifting the pairs after it.
            ASSERT_EQ(resized.size(), started.size());
            for (std::size_t i = 0; i < started.size(); ++i) {
                const auto& [name, want] = started[i];
                const auto& [gotName, got] = resized[i];
                ASSERT_EQ(gotName, name);
                SCOPED_TRACE(name);
                // A pixel and a half absorbs rounding, and also the different asset packs that the
                // two runs may have loaded.
                EXPECT_NEAR(got.left, want.left, 1.5);
                EXPECT_NEAR(got.top, want.top, 1.5);
                EXPECT_NEAR(got.right, want.right, 1.5);
                EXPECT_NEAR(got.bottom, want.bottom, 1.5);
            }
            const auto has = [&](const std::string& name) {
                return std::any_of(started.begin(), started.end(),
                                   [&](const auto& p) { return p.first == name; });
            };
            // Layers that are not found are left out, so two empty lists would agree with each
            // other. These names prove that there was something to compare.
            EXPECT_TRUE(has("settings_button") && has("level_bar") && has("bg"));
            // The exit popup has to be there in exactly the runs that asked for it.
            EXPECT_EQ(has("exit_popup"), popup);
        }
    }
}

}  // namespace
}  // namespace plimora::test
