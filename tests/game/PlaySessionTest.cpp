// Play driven as a player would, on the booted game core with the real play scene: a new player waits for
// the eggs, hatches them, merges the two creatures, earns income and leaves the app; a returning player
// leaves for hours, is paid for them, swipes to the next world and closes the first one.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "additions/Helpers.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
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
    static Popup* popup(std::string_view id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return p;
        return nullptr;
    }
    // A tap on the middle of a sprite, wherever it stands in the tree.
    void tapMiddle(const engine::Sprite& sprite) {
        const engine::Vec2 v = sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
        const auto scale = static_cast<float>(Main::scale);
        game().tap({(v.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, v.y / scale});
    }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            game().screenshot(std::filesystem::path(dir) / name);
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

TEST_F(PlaySessionTest, AReturningPlayerIsPaidForHoursAwaySwipesOnAndClosesTheFirstWorld) {
    doc()["gotFirstEgg"] = true;
    doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    Json first = World::emptyRecord();
    for (int i = 0; i < 4; ++i)
        first["creatures"].push_back(Json{{"pos_x", 0.2 + 0.2 * i}, {"pos_y", 0.55}, {"level", 1}});
    doc()["worlds"] = Json::array({first, World::emptyRecord()});
    boot_->startPlayScene();
    game().advanceSeconds(2.5);
    const double rate = Resources::coinsPerSec.get();
    ASSERT_GT(rate, 0);

    // Away for three hours: the app is suspended while the calendar moves on.
    game().lifecycle().suspend();
    const double coinsAtLeave = Resources::coins.get();
    const double paidUpTo = doc()["lastCoinsAddedAt"].get<double>();
    game().advanceTime(std::chrono::hours(3));
    game().lifecycle().activate();
    game().frames(1);
    const double away = std::floor(game().wallClock().seconds() - paidUpTo + 0.5);
    EXPECT_NEAR(away, 3 * 3600, 1);
    const double paid = Resources::coins.get() - coinsAtLeave;
    EXPECT_DOUBLE_EQ(paid, rate * away);
    World& home = *GameScene::currentWorld();
    EXPECT_EQ(elementsOf<CreatureEgg>(home).size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS - 4))
        << "the eggs of three hours, as many as there is room for";

    game().advanceSeconds(1.2);
    Popup* rich = popup("offline_coins");
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(game().require("offline_coins_amount").get<engine::TextSprite>()->text(),
              Helpers::formatNumber(paid));
    screenshot("rich_popup.png");
    tapMiddle(*game().require("offline_coins_close").get<engine::Sprite>());
    game().advanceSeconds(1);
    EXPECT_EQ(popup("offline_coins"), nullptr);

    // A swipe down the screen, on the background beside the creatures, slides on to world 1, which comes
    // in from above.
    const auto h = static_cast<float>(Consts::HEIGHT);
    const auto w = static_cast<float>(Consts::WIDTH);
    game().swipe({w * 0.95f, h * 0.3f}, {w * 0.95f, h * 0.7f});
    ASSERT_TRUE(GameScene::isWorldChanging);
    game().advanceSeconds(0.15);
    World& next = *GameScene::currentWorld();
    EXPECT_EQ(next.index, 1);
    EXPECT_LT(next.y, 0);
    screenshot("world_change_mid_slide.png");
    game().advanceSeconds(0.5);
    EXPECT_FALSE(GameScene::isWorldChanging);
    EXPECT_EQ(next.y, 0);

    // World 0's pack is claimed: it closes, and world 1 receives the eggs from now on.
    const double stars = Resources::stars.get();
    doc()["achievementsPacksClaimed"] = 1;
    GameScene::closeWorld(0);
    for (double t = 0; t < 15 && GameScene::isClosingWorld; t += 0.1) game().advanceSeconds(0.1);
    ASSERT_FALSE(GameScene::isClosingWorld);
    World& egged = *GameScene::currentWorld();
    EXPECT_EQ(egged.index, 1);
    game().advanceSeconds(2);
    EXPECT_EQ(Resources::stars.get(), stars + Consts::MAX_WORLD_ELEMENTS)
        << "a star for every creature and egg";
    const auto eggs = elementsOf<CreatureEgg>(egged);
    ASSERT_EQ(eggs.size(), 1u) << "the close's end laid the first egg of world 1";
    for (double t = 0; t < 5 && !eggs[0]->isResting(); t += 0.1) game().advanceSeconds(0.1);
    game().tap(middleOf(*eggs[0]));
    game().advanceSeconds(1);
    EXPECT_EQ(elementsOf<Creature>(egged).size(), 1u);
    EXPECT_EQ(boot_->storedDocument()["worlds"][0]["isClosed"], true);
}

}  // namespace
}  // namespace plimora
