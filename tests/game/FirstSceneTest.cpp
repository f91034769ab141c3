#include <gtest/gtest.h>

#include <optional>

#include "game/PreloaderFixture.h"
#include "game/PreloaderScene.h"
#include "liveops/RaveloStorage.h"

namespace plimora::test {
namespace {

using platform::Settings;

class FirstSceneTest : public PreloaderTest {
  protected:
    // The SDK started against the stand-in, its configuration applied; the attribution service answers
    // `data` (none: never) `delay` after the SDK's start.
    void startWithAttribution(std::optional<std::string> data, std::chrono::milliseconds delay) {
        phone_.settings().services.attribution.conversionData = std::move(data);
        phone_.settings().services.attribution.delay = delay;
        connectServices();
        startSdk();
        pumpUntil([this] { return configCallbacks_ > 0; }, "the configuration callback");
    }

    [[nodiscard]] bool restoreScreenShown() { return game().find("load_game_state_scene") != nullptr; }
};

TEST_F(FirstSceneTest, TheAttributionWaitEndsOnceByDataOrByItsTimeOut) {
    struct Case {
        const char* name;
        std::optional<std::string> data;
        std::chrono::milliseconds delay;
        // What has opened by then (and not before the first time).
        std::chrono::milliseconds decidedAfter;
        bool restore;
        bool flagAfter;
    };
    const Case cases[] = {
        {"no data: play after the wait", std::nullopt, 0ms, 5000ms, false, true},
        {"data without a key at 2 s: play, asked for good", R"({"af_status":"Organic"})", 2000ms, 2000ms,
         false, false},
        {"an empty key counts as none", R"({"af_sub5":""})", 2000ms, 2000ms, false, false},
        {"a key that is no text counts as none", R"({"af_sub5":17})", 2000ms, 2000ms, false, false},
        {"data with a key at 2 s: the restore screen", R"({"af_sub5":"k-42"})", 2000ms, 2000ms, true, true},
        {"data after the wait change nothing", R"({"af_sub5":"k-42"})", 7000ms, 5000ms, false, true},
    };
    for (const auto& c : cases) {
        Ravelo::resetStatics();
        resetPreloader();
        // A fresh boot for each case, past the fixture\'s own steps, which the case then takes itself.
        support::GameBootTest::TearDown();  // NOLINT(bugprone-parent-virtual-call)
        support::GameBootTest::SetUp();     // NOLINT(bugprone-parent-virtual-call)
        usePacks();
        playScenes_ = 0;
        configCallbacks_ = 0;
        startWithAttribution(c.data, c.delay);

        FirstScene::startGameScene(context(), false);
        advance(c.decidedAfter - 300ms);
        EXPECT_EQ(playScenes(), 0) << c.name << ": decided too early";
        EXPECT_FALSE(restoreScreenShown()) << c.name << ": decided too early";
        advance(600ms);
        EXPECT_EQ(playScenes(), c.restore ? 0 : 1) << c.name;
        EXPECT_EQ(restoreScreenShown(), c.restore) << c.name;
        advance(8s);
        EXPECT_EQ(playScenes(), c.restore ? 0 : 1) << c.name << ": one choice per run";
        EXPECT_EQ(restoreScreenShown(), c.restore) << c.name << ": one choice per run";
        EXPECT_EQ(GameContext::gameState["shouldAskForLoadGameStateFromRavelo"], c.flagAfter) << c.name;
        if (!c.flagAfter) {
            EXPECT_EQ(RaveloStorage::storageGet("gameState")["shouldAskForLoadGameStateFromRavelo"], false)
                << c.name << ": the cleared flag is stored";
        }
    }
}

TEST_F(FirstSceneTest, DataAlreadyThereOrAClearedFlagDecideAtOnce) {
    startWithAttribution(R"({"af_status":"Organic"})", 100ms);
    advance(500ms);
    ASSERT_TRUE(Ravelo::appsflyerConversionData().is_object());
    GameContext::gameState["isMigrated"] = true;
    FirstScene::startGameScene(context(), false);
    EXPECT_EQ(playScenes(), 1) << "the data were there: no wait";
    EXPECT_FALSE(GameContext::gameState["isMigrated"].get<bool>());
    FirstScene::startGameScene(context(), false);
    advance(6s);
    EXPECT_EQ(playScenes(), 1) << "a second call chooses nothing";

    resetPreloader();
    playScenes_ = 0;
    GameContext::gameState["shouldAskForLoadGameStateFromRavelo"] = false;
    FirstScene::startGameScene(context(), false);
    EXPECT_EQ(playScenes(), 1) << "a returning player with the flag cleared does not wait";
}

TEST_F(FirstSceneTest, ANewGameAsksForTheSecondWorldHalfAMinuteLater) {
    startWithAttribution(std::nullopt, 0ms);
    const auto secondWorldLoaded = [] { return GameContext::worlds.size() > 1 && GameContext::worlds[1]; };
    // A new game starts with its first world's pack only; the others come from the packs' folder.
    GameContext::setWorldAtlas(1, nullptr);
    // The first scene comes once the preloader has loaded the start's packs.
    PreloaderScene::isFinishedLoading = true;
    ASSERT_FALSE(secondWorldLoaded());
    FirstScene::startGameScene(context(), true);
    advance(29s);
    EXPECT_FALSE(secondWorldLoaded());
    advance(2s);
    game().advanceSeconds(1);  // the pack's files arrive over a few frames
    EXPECT_TRUE(secondWorldLoaded());
}

}  // namespace
}  // namespace plimora::test
