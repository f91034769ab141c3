/*
 * Checks that GameContext::resetStatics brings the static state back to where a new run starts:
 * plain values, connected listeners and the storage's count of error events. Each test first moves
 * the state away from its start, resets, and then looks at what is left.
 */
#include <gtest/gtest.h>

#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameCoreFixture.h"
#include "liveops/RaveloStorage.h"

namespace plimora {
namespace {

using test::Json;

class GameContextStaticsTest : public test::GameCoreTest {};

TEST_F(GameContextStaticsTest, ResetGivesEveryStaticItsDeclaredValue) {
    // A newly built value set is the yardstick, so the expectations follow when a declared default
    // changes.
    const GameContextValues fresh;
    GameContext::forceLevelUp = 14;
    GameContext::gIsMuted = true;
    GameContext::setConfig(test::builtInConfig());
    GameContext::gIosLink = nullptr;
    GameContext::showAdOnWikiOpen = true;
    GameContext::gameState = GameContext::createDefaultGameState();
    GameContext::setDefaultConfig(Json::object());
    GameContext::setWorldAtlas(2, nullptr);
    GameContext::settings.moreGamesStoreId = "com.example.other";
    GameContext::services.openUrl = [](const std::string&) { return true; };
    GameContext::maxCreatureLevelReached.set(9);

    GameContext::resetStatics();
    EXPECT_EQ(GameContext::forceLevelUp, fresh.forceLevelUp);
    EXPECT_EQ(GameContext::gIsMuted, fresh.gIsMuted);
    EXPECT_EQ(GameContext::gConfig(), *fresh.config);
    EXPECT_EQ(GameContext::gIosLink, fresh.gIosLink);
    EXPECT_EQ(GameContext::showAdOnWikiOpen, fresh.showAdOnWikiOpen);
    EXPECT_EQ(GameContext::gameState, fresh.gameState);
    EXPECT_TRUE(GameContext::worlds.empty());
    EXPECT_EQ(GameContext::settings.moreGamesStoreId, fresh.settings.moreGamesStoreId);
    EXPECT_FALSE(GameContext::services.openUrl);
    EXPECT_EQ(GameContext::maxCreatureLevelReached.get(), fresh.maxCreatureLevelReached.get());
}

// A creature store of the last run must not hear the highest level of the next one.
TEST_F(GameContextStaticsTest, ResetDropsTheListenersOfTheLastRun) {
    // The listener writes to a local variable, so it must be gone after the reset, and the later
    // set() must not reach it.
    int heard = 0;
    GameContext::maxCreatureLevelReached.changed.connect([&heard](int, int) { ++heard; });
    GameContext::resetStatics();
    GameContext::maxCreatureLevelReached.set(3);
    EXPECT_EQ(heard, 0);
}

// Four error events pass in one run and the fifth is dropped. After the reset the count is 0 and
// the next event passes again, which makes five in total. The reporter itself stays connected
// through the reset.
TEST_F(GameContextStaticsTest, ResetStartsTheStorageErrorCountAgain) {
    std::vector<Json> reported;
    RaveloStorage::eventReporter = [&reported](const std::string&, const Json& params) {
        reported.push_back(params);
    };
    for (int i = 0; i < 5; ++i) RaveloStorage::reportErrorEvent(Json{{"n", i}});
    EXPECT_EQ(reported.size(), 4u);
    GameContext::resetStatics();
    EXPECT_EQ(RaveloStorage::errorEventsSent(), 0);
    RaveloStorage::reportErrorEvent(Json{{"n", 5}});
    // Disconnected before the assertion, which may leave the test early: the reporter refers to
    // the local list.
    RaveloStorage::eventReporter = nullptr;
    ASSERT_EQ(reported.size(), 5u);
    EXPECT_EQ(reported.back()["n"], 5);
}

}  // namespace
}  // namespace plimora
