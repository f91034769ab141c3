// The egg timer bar on the played scene: its fill follows the egg timer read every frame, it glows
// while a due egg finds no room, a press goes to its world, and a world closing hands it on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ImageSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/World.h"
#include "game/gui/EggsBar.h"
#include "game/gui/HudBarsFixture.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using Json = platform::Json;

class EggsBarTest : public HudBarsFixture {
  protected:
    void setRecord(int w, Json r) {
        Json& records = doc()["worlds"];
        while (records.size() <= static_cast<std::size_t>(w)) records.push_back(World::emptyRecord());
        records[static_cast<std::size_t>(w)] = std::move(r);
    }
    static Json fullRecord() {
        Json r = World::emptyRecord();
        for (int i = 0; i < Consts::MAX_WORLD_ELEMENTS; ++i)
            r["creatures"].push_back(Json{{"pos_x", 0.1 + 0.07 * i}, {"pos_y", 0.6}, {"level", 0}});
        return r;
    }
    EggsBar& bar() { return *GameScene::eggsBar; }
    void setTimer(int w, double seconds) { doc()["eggGotDT"][static_cast<std::size_t>(w)] = seconds; }
    double shownFill() {
        const float track = bar().eggProgressBarFillSpaceImage->naturalWidth();
        return 1 + bar().eggProgressBarFillImage->x / track;
    }
    static engine::TexturePtr picture(const char* name) {
        return GameContext::atlas->getTexture(name, false);
    }
    static std::string eggOf(int w) {
        return GameContext::gWorldsConfig()[static_cast<std::size_t>(w)]["egg_image"].get<std::string>();
    }
};

TEST_F(EggsBarTest, TheFillFollowsTheTimerAndGlowsWhileADueEggHasNoRoom) {
    setRecord(0, fullRecord());
    doc()["eggGotDT"] = Json::array({0});
    startPlay();
    ASSERT_NE(GameScene::eggsBar, nullptr);
    const double eggTime = GameScene::getEggTimeSec(0);
    setTimer(0, 0.4 * eggTime);
    game().advanceSeconds(0.3);
    EXPECT_NEAR(shownFill(), 0.4, 0.02);
    EXPECT_FALSE(bar().isGlowing());

    setTimer(0, 1.2 * eggTime);
    game().advanceSeconds(0.3);
    // The fill chases the timer with a short lag.
    EXPECT_NEAR(shownFill(), 1.0, 0.05);
    ASSERT_TRUE(bar().isGlowing()) << "the full world could not take the egg";
    EXPECT_EQ(bar().eggProgressBarFillImage->texture(), picture("Progress_fill_full"));
    // The pulse: up over 0.3 s, a pause, down over 0.3 s, again and again.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 84; ++i) {
        game().frames(1);
        lowest = std::min<float>(lowest, bar().eggProgressBarGlowImage->alpha);
        highest = std::max<float>(highest, bar().eggProgressBarGlowImage->alpha);
    }
    EXPECT_GT(highest, 0.95f);
    EXPECT_LT(lowest, 0.05f);

    // The egg placed, the timer restarts and the bar fills again from empty.
    setTimer(0, 0);
    game().advanceSeconds(0.3);
    EXPECT_FALSE(bar().isGlowing());
    EXPECT_EQ(bar().eggProgressBarFillImage->texture(), picture("Present_progress_fill"));
    EXPECT_LT(shownFill(), 0.1);
    EXPECT_EQ(bar().eggProgressBarGlowScript.get(), nullptr);
}

TEST_F(EggsBarTest, APressGoesToTheBarsWorldFromAnotherAndDoesNothingInIt) {
    setRecord(1, World::emptyRecord());
    startPlay();
    ASSERT_EQ(GameScene::currentWorldIndex, 0);
    int changes = 0;
    core::ScopedConnection counting = GameScene::worldChanging.connect([&](int, int) { ++changes; });
    tapOn(bar());
    game().advanceSeconds(0.5);
    EXPECT_EQ(changes, 0);

    GameScene::changeWorld(1);
    game().advanceSeconds(0.5);
    ASSERT_EQ(GameScene::currentWorldIndex, 1);
    changes = 0;
    tapOn(bar());
    game().advanceSeconds(0.5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GameScene::currentWorldIndex, 0);
}

TEST_F(EggsBarTest, AfterAWorldClosesTheBarFollowsTheNextWorldsTimerAndEgg) {
    doc()["eggGotDT"] = Json::array({0, 0, 0});
    startPlay();
    const int last = GameContext::get_maxWorld() - 1;
    ASSERT_GE(last, 1);
    GameScene::worldClosing.emit(0);
    EXPECT_EQ(bar().worldIndex, 1);
    EXPECT_EQ(bar().eggType, eggOf(1));
    GameScene::worldClosed.emit(0);
    EXPECT_EQ(bar().eggImage->texture(), picture(eggOf(1).c_str()));
    setTimer(1, 0.5 * GameScene::getEggTimeSec(1));
    setTimer(0, 0);
    game().advanceSeconds(0.3);
    EXPECT_NEAR(shownFill(), 0.5, 0.05);

    // Closing the last world leaves the bar on a world that exists.
    GameScene::worldClosing.emit(last);
    EXPECT_LE(bar().worldIndex, last);
    game().advanceSeconds(0.1);
}

}  // namespace
}  // namespace plimora
