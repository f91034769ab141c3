// The play scene on the booted game core: the document it repairs when built, the first egg of a new
// player, the clock's income, egg and idle rules on hand-driven frames, saving, the back key, and a
// second build in one run that must not double any listener, timer or hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Entity.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

class GameSceneTest : public support::GameBootTest {
  protected:
    engine::Entity& play() { return boot_->startPlayScene(); }
    Json& records() { return doc()["worlds"]; }
    void setRecord(int w, Json r) {
        while (records().size() <= static_cast<std::size_t>(w)) records().push_back(World::emptyRecord());
        records()[static_cast<std::size_t>(w)] = std::move(r);
    }
    static Json recordWithCreatures(int count, int level = 0) {
        Json r = World::emptyRecord();
        for (int i = 0; i < count; ++i)
            r["creatures"].push_back(Json{{"pos_x", 0.1 + 0.08 * i}, {"pos_y", 0.6}, {"level", level}});
        return r;
    }
    static int eggsShown(const World& w) {
        int n = 0;
        for (auto* e : w.elements)
            if (dynamic_cast<CreatureEgg*>(e)) ++n;
        return n;
    }
    double eggTimer(int w) { return doc()["eggGotDT"][static_cast<std::size_t>(w)].get<double>(); }
    // A player who has played before: the first egg is behind them and income has been paid.
    void returningPlayer() {
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    }
};

TEST_F(GameSceneTest, BuildingTheSceneRepairsTheDocumentForPlay) {
    struct Case {
        const char* name;
        std::function<void(Json&)> stored;
        const char* key;
        Json expected;
    };
    const double configuredCap = ConfigValue::number(GameContext::gConfig(), "max_offline_counts_seconds", 0);
    ASSERT_GT(configuredCap, 0);
    const std::size_t supers = GameContext::gSuperCreaturesConfig().size();
    const std::vector<Case> cases = {
        {"missing egg timers", [](Json& d) { d.erase("eggGotDT"); }, "eggGotDT", Json::array({0})},
        {"egg timers that are no list", [](Json& d) { d["eggGotDT"] = "soon"; }, "eggGotDT",
         Json::array({0})},
        {"an egg timer that is no time",
         [](Json& d) {
             d["eggGotDT"] = Json::array({4, "x", -3});
         },
         "eggGotDT", Json::array({4, 0, 0})},
        {"present timer always restarts", [](Json& d) { d["presentGotDT"] = 55; }, "presentGotDT", 0},
        {"offline cap missing", [](Json& d) { d.erase("maxOfflineCountsSeconds"); },
         "maxOfflineCountsSeconds", configuredCap},
        {"offline cap below the configured", [](Json& d) { d["maxOfflineCountsSeconds"] = 3600; },
         "maxOfflineCountsSeconds", configuredCap},
        {"offline cap above the configured is kept",
         [&](Json& d) { d["maxOfflineCountsSeconds"] = configuredCap * 2; }, "maxOfflineCountsSeconds",
         configuredCap * 2},
        {"offline cap that is no number", [](Json& d) { d["maxOfflineCountsSeconds"] = "lots"; },
         "maxOfflineCountsSeconds", configuredCap},
        {"cooking timers padded", [](Json& d) { d["superCreatureCookingDT"] = Json::array({7}); },
         "superCreatureCookingDT",
         [&] {
             Json l = Json::array({7});
             while (l.size() < supers) l.push_back(0);
             return l;
         }()},
        {"income timer missing", [](Json& d) { d.erase("lastCoinsAddedDT"); }, "lastCoinsAddedDT", 0},
        {"income timer kept", [](Json& d) { d["lastCoinsAddedDT"] = 0.4; }, "lastCoinsAddedDT", 0.4},
        {"shorter present time always restarts", [](Json& d) { d["shorterPresentTimeSecLeft"] = 9; },
         "shorterPresentTimeSecLeft", 0},
        {"multiply coins time kept", [](Json& d) { d["multiplyCoinsSecLeft"] = 12; }, "multiplyCoinsSecLeft",
         12},
        {"auto merge time missing", [](Json& d) { d.erase("autoMergeCreaturesSecLeft"); },
         "autoMergeCreaturesSecLeft", 0},
        {"play time missing starts at 0", [](Json& d) { d.erase("currentTimePlayed"); }, "currentTimePlayed",
         0},
        {"play time kept", [](Json& d) { d["currentTimePlayed"] = 321.5; }, "currentTimePlayed", 321.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json stored = GameContext::createDefaultGameState();
        c.stored(stored);
        doc() = stored;
        GameScene scene;
        EXPECT_EQ(doc()[c.key], c.expected);
        EXPECT_EQ(scene.setLocalNotificationsDealy, 500);
        EXPECT_EQ(scene.setLocalNotificationsDT, 501);
    }
}

TEST_F(GameSceneTest, ANewPlayersFirstEggComesAfterOneSecondWithTheEggTimerHalfFull) {
    doc().erase("gotFirstEgg");
    play();
    EXPECT_EQ(doc()["gotFirstEgg"], true);
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    EXPECT_EQ(GameScene::currentWorld()->index, 0);
    EXPECT_NEAR(eggTimer(0), GameScene::getEggTimeSec(0) / 2, 1e-9);
    game().advanceSeconds(0.9);
    EXPECT_EQ(eggsShown(*GameScene::currentWorld()), 0);
    game().advanceSeconds(0.2);
    EXPECT_EQ(eggsShown(*GameScene::currentWorld()), 1);
    // The timer only ran on from half full, so the second egg comes after half the usual wait.
    EXPECT_NEAR(eggTimer(0), GameScene::getEggTimeSec(0) / 2 + 1.1, 0.05);
}

TEST_F(GameSceneTest, IncomeIsPaidOncePerWholeSecondAndTheRestIsDropped) {
    returningPlayer();
    setRecord(0, recordWithCreatures(3));
    play();
    Resources::recalculateCoinsPerSec();
    const double rate = Resources::coinsPerSec.get();
    ASSERT_GT(rate, 0);
    const double before = Resources::coins.get();
    game().frames(1, 0.6f);
    EXPECT_EQ(Resources::coins.get(), before);
    game().frames(1, 0.5f);
    EXPECT_NEAR(Resources::coins.get(), before + rate, 1e-9);
    EXPECT_EQ(doc()["lastCoinsAddedDT"], 0);
    EXPECT_NEAR(doc()["lastCoinsAddedAt"].get<double>(), game().wallClock().seconds(), 1e-6);
    // The 0.1 s beyond the second was dropped: 0.5 + 0.4 s more pay nothing.
    game().frames(1, 0.5f);
    game().frames(1, 0.4f);
    EXPECT_NEAR(Resources::coins.get(), before + rate, 1e-9);
    game().frames(1, 0.125f);
    EXPECT_NEAR(Resources::coins.get(), before + 2 * rate, 1e-9);
}

TEST_F(GameSceneTest, TheEggTimerMustPassTheIntervalNotReachIt) {
    returningPlayer();
    play();
    World& world = *GameScene::currentWorld();
    const double interval = GameScene::getEggTimeSec(0);
    doc()["eggGotDT"] = Json::array({interval - 0.5});
    game().frames(1, 0.5f);
    EXPECT_EQ(eggsShown(world), 0);
    EXPECT_EQ(eggTimer(0), interval);
    game().frames(1, 0.25f);
    EXPECT_EQ(eggsShown(world), 1);
    EXPECT_EQ(eggTimer(0), 0);
}

TEST_F(GameSceneTest, AFullEggWorldKeepsCountingAndLaysOnTheFirstStepWithRoom) {
    returningPlayer();
    doc()["achievementsPacksClaimed"] = 1;
    setRecord(0, World::emptyRecord());
    Json full = World::emptyRecord();
    for (int i = 0; i < Consts::MAX_WORLD_ELEMENTS; ++i)
        full["eggs"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}});
    setRecord(1, full);
    // Play starts in world 2, where a pending rewarded-video claim was made; world 1 receives the eggs.
    GameScene::hooks.getCrashedWorld = [] { return 2; };
    play();
    ASSERT_EQ(GameScene::currentWorld()->index, 2);
    const double interval = GameScene::getEggTimeSec(1);
    doc()["eggGotDT"] = Json::array({0, interval - 1});
    game().frames(4, 0.5f);
    EXPECT_NEAR(eggTimer(1), interval + 1, 1e-6);
    EXPECT_EQ(records()[1]["eggs"].size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS));
    records()[1]["eggs"].erase(0);
    game().frames(1, 0.1f);
    EXPECT_EQ(records()[1]["eggs"].size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS));
    EXPECT_EQ(eggTimer(1), 0);
    // World 0 gets nothing: only the world that receives eggs runs its timer.
    EXPECT_EQ(eggTimer(0), 0);
}

TEST_F(GameSceneTest, AnEggWorldWithoutARecordYetGetsOneWithItsEgg) {
    returningPlayer();
    play();
    setRecord(0, World::emptyRecord());
    while (records().size() > 1) records().erase(records().size() - 1);
    ASSERT_EQ(records().size(), 1u);
    doc()["achievementsPacksClaimed"] = 2;
    game().advanceSeconds(GameScene::getEggTimeSec(2) + 0.5);
    ASSERT_GE(records().size(), 3u);
    EXPECT_EQ(records()[2]["eggs"].size(), 1u);
    for (const char* key : {"creatures", "superEggs", "specialPresents"})
        EXPECT_TRUE(records()[1][key].is_array()) << key;
}

TEST_F(GameSceneTest, TheEggIntervalIsAlwaysAPositiveTime) {
    struct Case {
        double eggTime;
        int halfTime;
        bool halfBought;
        double expected;
    };
    const std::vector<Case> cases = {
        {10, 5, false, 10},  {10, 5, true, 5},         {0, 5, false, 10}, {-4, 5, false, 10},
        {NAN, 5, false, 10}, {INFINITY, 5, false, 10}, {10, 0, true, 5},  {10, -1, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.eggTime) + " / " + std::to_string(c.halfTime));
        Consts::EGG_TIME_SEC = c.eggTime;
        Consts::HALF_TIME_EGGS_TIME = c.halfTime;
        setRecord(0, World::emptyRecord());
        records()[0]["halfEggTime"] = c.halfBought;
        EXPECT_EQ(GameScene::getEggTimeSec(0), c.expected);
    }
}

TEST_F(GameSceneTest, AnUnknownWorldTypeBuildsThePlainWorld) {
    returningPlayer();
    GameContext::gWorldsConfig()[0]["type"] = "MoonWorld";
    std::vector<std::string> errors;
    auto previous = core::Log::setSink([&](core::LogLevel level, std::string_view m) {
        if (level == core::LogLevel::Error) errors.emplace_back(m);
    });
    play();
    core::Log::setSink(previous);
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    EXPECT_EQ(GameScene::currentWorld()->index, 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("MoonWorld"), std::string::npos);
}

TEST_F(GameSceneTest, TheDocumentIsSavedWhenBuiltEveryTenSecondsAndOnLeaving) {
    returningPlayer();
    play();
    EXPECT_TRUE(boot_->storedDocument().contains("gotFirstEgg"));
    doc()["marker"] = 1;
    game().advanceSeconds(9.8);
    EXPECT_FALSE(boot_->storedDocument().contains("marker"));
    game().advanceSeconds(0.3);
    EXPECT_EQ(boot_->storedDocument()["marker"], 1);

    const std::vector<std::pair<const char*, std::function<void()>>> leaving = {
        {"deactivate", [&] { game().lifecycle().deactivate(); }},
        {"suspend", [&] { game().lifecycle().suspend(); }},
        {"exit", [&] { game().lifecycle().exit(); }},
    };
    int n = 2;
    for (const auto& [name, leave] : leaving) {
        SCOPED_TRACE(name);
        doc()["marker"] = n;
        leave();
        EXPECT_EQ(boot_->storedDocument()["marker"], n);
        ++n;
    }
}

TEST_F(GameSceneTest, TheSaveTimerTicksDuringAWorldCloseWithoutWriting) {
    returningPlayer();
    play();
    GameScene::isClosingWorld = true;
    doc()["marker"] = 1;
    game().advanceSeconds(10.5);
    EXPECT_FALSE(boot_->storedDocument().contains("marker"));
    GameScene::isClosingWorld = false;
    game().advanceSeconds(10);
    EXPECT_EQ(boot_->storedDocument()["marker"], 1);
}

TEST_F(GameSceneTest, TheBackKeyClosesTheTopPopupSparesADialogAndOpensTheExitQuestion) {
    returningPlayer();
    play();
    game().frames(2);
    auto topIds = [] {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    };
    game().back();
    game().advanceSeconds(1);
    EXPECT_EQ(topIds(), std::vector<std::string>{"exit_popup"});
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "exit_popup.png");
    game().back();
    game().advanceSeconds(1);
    EXPECT_TRUE(topIds().empty());

    GameScene::showNextWorldIsFull();
    game().advanceSeconds(1);
    EXPECT_EQ(topIds(), std::vector<std::string>{"world_full"});
    game().back();
    game().advanceSeconds(1);
    EXPECT_TRUE(topIds().empty());

    auto dialog = engine::Entity::create("dialog");
    dialog->emplace<engine::Sprite>();
    dialog->emplace<Popup>("a_dialog", nullptr, nullptr, true);
    PopupManager::instance()->push(std::move(dialog));
    game().advanceSeconds(1);
    game().back();
    game().advanceSeconds(1);
    EXPECT_EQ(topIds(), std::vector<std::string>{"a_dialog"});
}

TEST_F(GameSceneTest, ASecondBuildInOneRunDoublesNoListenerTimerOrHook) {
    returningPlayer();
    int controllers = 0, toasts = 0, achievements = 0;
    GameScene::hooks.makePurchasesController = [&] {
        ++controllers;
        return std::shared_ptr<PurchasesController>();
    };
    GameScene::hooks.initNotificationController = [&] { ++toasts; };
    GameScene::hooks.activateAchievementManager = [&] { ++achievements; };
    play();
    game().advanceSeconds(3);
    // A restored game replaces the document before play starts again.
    Json restored = doc();
    restored["coins"] = 777;
    doc() = restored;
    play();
    EXPECT_EQ(Resources::coins.get(), 777);
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(achievements, 1);

    // The first scene's save timer is gone: nothing is written 10 s after the first build.
    doc()["marker"] = 1;
    game().advanceSeconds(9.5);
    EXPECT_FALSE(boot_->storedDocument().contains("marker"));
    game().advanceSeconds(0.6);
    EXPECT_EQ(boot_->storedDocument()["marker"], 1);

    // One back-key listener: one exit question.
    game().back();
    game().advanceSeconds(1);
    ASSERT_EQ(PopupManager::current().size(), 1u);

    // One income clock: a second of frames pays once.
    Resources::recalculateCoinsPerSec();
    setRecord(0, recordWithCreatures(2));
    Resources::recalculateCoinsPerSec();
    const double before = Resources::coins.get();
    const double rate = Resources::coinsPerSec.get();
    game().frames(1, 1.0f);
    EXPECT_NEAR(Resources::coins.get(), before + rate, 1e-9);
}

TEST_F(GameSceneTest, AnIdlePlayerWithTheOneTryRuleGetsOneInterstitialTry) {
    returningPlayer();
    GameContext::showAdOnNoAction5Sec = true;
    int asked = 0;
    GameContext::services.isInterstitialAdAvailable = [&] {
        ++asked;
        return false;
    };
    play();
    GameScene::midrollDT = 1e6;
    game().advanceSeconds(4.9);
    EXPECT_EQ(asked, 0);
    game().advanceSeconds(0.3);
    EXPECT_EQ(asked, 1);
    game().advanceSeconds(20);
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace plimora
