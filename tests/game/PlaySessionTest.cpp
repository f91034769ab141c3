// Play driven as a player would, on the booted game core with the real play scene: a new player waits for
// the eggs, hatches them, merges the two creatures, earns income and leaves the app.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

class PlaySessionTest : public support::GameBootTest {
  protected:
    template <typename T>
    static std::vector<T*> elementsOf(const World& w) {
        std::vector<T*> out;
        for (auto* e : w.elements)
            if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }
    static engine::Vec2 middleOf(const WorldElement& e) {
        return {e.x - e.anchorX + e.naturalWidth() / 2, e.y - e.anchorY + e.naturalHeight() / 2};
    }
    // Waits for the next egg to land and taps it open.
    void hatchNextEgg(double waitAtMost) {
        World& w = *GameScene::currentWorld();
        for (double waited = 0; waited < waitAtMost && elementsOf<CreatureEgg>(w).empty(); waited += 0.25)
            game().advanceSeconds(0.25);
        const auto eggs = elementsOf<CreatureEgg>(w);
        ASSERT_EQ(eggs.size(), 1u) << "no egg came";
        // It drops in, then hops now and then; a player taps it between hops.
        game().advanceSeconds(1.0);
        for (double waited = 0; waited < 5 && !eggs[0]->isResting(); waited += 0.05)
            game().advanceSeconds(0.05);
        ASSERT_TRUE(eggs[0]->isResting());
        game().tap(middleOf(*eggs[0]));
    }
};

TEST_F(PlaySessionTest, ANewPlayerHatchesTheFirstEggsMergesThemEarnsAndLeaves) {
    doc().erase("gotFirstEgg");
    boot_->startPlayScene();
    World& world = *GameScene::currentWorld();
    ASSERT_EQ(world.index, 0);

    hatchNextEgg(1.5);
    ASSERT_EQ(elementsOf<Creature>(world).size(), 1u);
    // The second egg needs only half the usual wait.
    hatchNextEgg(GameScene::getEggTimeSec(0) / 2 + 0.5);
    auto creatures = elementsOf<Creature>(world);
    ASSERT_EQ(creatures.size(), 2u);

    const double coinsBefore = Resources::coins.get();
    game().drag(middleOf(*creatures[0]), middleOf(*creatures[1]), 4);
    game().advanceSeconds(1.0);
    creatures = elementsOf<Creature>(world);
    ASSERT_EQ(creatures.size(), 1u);
    EXPECT_EQ(creatures[0]->level, 1);
    game().advanceSeconds(3);
    EXPECT_GT(Resources::coins.get(), coinsBefore);

    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "play_scene.png");

    game().lifecycle().suspend();
    const Json stored = boot_->storedDocument();
    ASSERT_TRUE(stored["worlds"].is_array());
    const Json& record = stored["worlds"][0];
    ASSERT_EQ(record["creatures"].size(), 1u);
    EXPECT_EQ(record["creatures"][0]["level"], 1);
    EXPECT_EQ(stored["coins"], Resources::coins.get());
}

}  // namespace
}  // namespace plimora
