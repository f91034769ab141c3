// What the hints, the particles and the doors look like on the real packs, drawn headless: a world
// with each effect and a hint, a closed world behind its doors, and a close half-way. Set
// PLIMORA_WORLD_LOOK_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/ActionRunner.h"
#include "engine/Entity.h"
#include "engine/Image.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/Main.h"
#include "game/ParticleEffectSprite.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

class WorldLookTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
    }
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("PLIMORA_WORLD_LOOK_DIR"))
            game().screenshot(std::filesystem::path(dir) / (name + ".png"));
    }
    void setCreatures(int world, int count) {
        Json& list = doc()["worlds"][static_cast<std::size_t>(world)]["creatures"];
        for (int i = 0; i < count; ++i) {
            const int row = i / 4;  // four to a row
            list.push_back(Json{
                {"pos_x", 0.2 + 0.2 * (i % 4)}, {"pos_y", 0.5 + 0.12 * row}, {"level", world * 6 + i % 4}});
        }
    }
    // Share of sampled pixels that differ clearly between two pictures of one size.
    static double changed(const engine::Image& a, const engine::Image& b, int y0, int y1) {
        int differ = 0, total = 0;
        for (int y = y0; y < y1; y += 8)
            for (int x = 0; x < a.width(); x += 8) {
                const engine::Color p = a.pixel(x, y), q = b.pixel(x, y);
                differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
                ++total;
            }
        return static_cast<double>(differ) / total;
    }
    // Stage row of a layout y.
    int row(float layoutY) const { return static_cast<int>(layoutY * Main::scale); }
};

TEST_F(WorldLookTest, EveryEffectDriftsOverItsWorldBesideAHint) {
    struct Case {
        int world;
        const char* name;
    };
    for (const Case c : {Case{0, "leaves_and_tap_hint"}, Case{1, "snow_and_merge_hint"}, Case{2, "stars"},
                         Case{3, "bubbles"}}) {
        SCOPED_TRACE(c.name);
        setCreatures(c.world, 3);
        doc()["isFirstMergeTutorialDone"] = c.world != 1;
        doc()["isFirstEggTutorialDone"] = c.world != 0;
        World& w = boot_->showWorld(c.world);
        ASSERT_NE(w.effectSprite, nullptr);
        if (c.world == 0) w.addCreatureEgg(0.5, 0.75, true);
        game().advanceSeconds(0.9);
        const engine::Image still = game().screenshot();
        game().advanceSeconds(20);
        const engine::Image drifted = game().screenshot();
        keep(c.name);
        EXPECT_GT(w.effectSprite->particleCount(), 3u);
        // Particles have come in over the whole world by now: the pictures differ beyond the elements.
        EXPECT_GT(changed(still, drifted, 0, still.height()), 0.002);
        boot_->leaveWorld();
    }
}

TEST_F(WorldLookTest, AClosedWorldIsShutBehindItsDoors) {
    setCreatures(1, 0);
    const engine::Image open = (boot_->showWorld(0), game().frames(2), game().screenshot());
    boot_->leaveWorld();
    doc()["worlds"][0]["isClosed"] = true;
    World& w = boot_->showWorld(0);
    game().frames(2);
    const engine::Image shut = game().screenshot();
    keep("closed_world_doors");
    // The doors cover the play area from the top bar down to the bottom bar.
    const float seam = w._doorBottom->y + 4 * static_cast<float>(Consts::SIZE_MULTIPLIER);
    EXPECT_GT(changed(open, shut, row(seam - 300), row(seam + 300)), 0.6);
}

TEST_F(WorldLookTest, AClosingWorldTurnsItsCreaturesIntoStarsThenShutsItsDoors) {
    setCreatures(0, 6);
    World& w = boot_->showWorld(0);
    game().frames(2);
    const engine::Image before = game().screenshot();
    auto closer = engine::Entity::create("closer");
    closer->emplace<engine::ActionRunner>().run(w.closeWorld());
    game().root().addChild(std::move(closer));
    game().advanceSeconds(1.0);
    keep("closing_midway");
    game().advanceSeconds(3.5);  // the last of six turns at 1.5 s and waits 1.4 s; the doors take 1 s
    const engine::Image after = game().screenshot();
    keep("closing_done");
    const int half = static_cast<int>(Consts::HEIGHT - Consts::TOPBAR_HEIGHT) / 2;
    const float seam = static_cast<float>(half + Consts::TOPBAR_HEIGHT);
    EXPECT_GT(changed(before, after, row(seam - 300), row(seam + 300)), 0.6);
}

}  // namespace
}  // namespace plimora
