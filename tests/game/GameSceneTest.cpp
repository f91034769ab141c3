// The play scene on the booted game core: the document it repairs when built, the first egg of a new
// player, the clock's income, egg and idle rules on hand-driven frames, saving, the back key, and a
// second build in one run that must not double any listener, timer or hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Timers.h"
#include "game/AchievementManager.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/LevelStepper.h"
#include "game/Present.h"
#include "game/PresentSpecial.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureComponent.h"
#include "game/World.h"
#include "game/gui/EggsBar.h"
#include "game/gui/SuperCreaturesBar.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"

namespace plimora {
namespace {

using Json = platform::Json;

// The helpers edit the live document that the scene reads. What a test changes before play()
// shapes the build, and what it changes afterwards is picked up by the running frames.
class GameSceneTest : public support::GameBootTest {
  protected:
    engine::Entity& play() { return boot_->startPlayScene(); }
    Json& records() { return doc()["worlds"]; }
    // Worlds before w that have no record yet are filled with empty ones, so the index is valid
    // when the record is assigned. On an empty list, setRecord(2, r) leaves two empty records and
    // then r. An existing record at w is replaced as a whole.
    void setRecord(int w, Json r) {
        while (records().size() <= static_cast<std::size_t>(w)) records().push_back(World::emptyRecord());
        records()[static_cast<std::size_t>(w)] = std::move(r);
    }
    // All creatures get the same level, so any two of them form a pair that can merge. They stand
    // 0.08 apart from x = 0.1 on, so ten of them reach x = 0.82 and still lie inside the 0 to 1
    // range.
    static Json recordWithCreatures(int count, int level = 0) {
        Json r = World::emptyRecord();
        for (int i = 0; i < count; ++i)
            r["creatures"].push_back(Json{{"pos_x", 0.1 + 0.08 * i}, {"pos_y", 0.6}, {"level", level}});
        return r;
    }
    // Counts the live elements of a world on screen, not the eggs in its stored record. The cast
    // lets creatures and presents drop out of the count. For a world that is not shown, the tests
    // look at records() instead.
    static int eggsShown(const World& w) {
        int n = 0;
        for (auto* e : w.elements)
            if (dynamic_cast<CreatureEgg*>(e)) ++n;
        return n;
    }
    // Needs a numeric entry for w in the list. The scene's build repairs the list, so call this
    // after play() or after writing the list by hand.
    double eggTimer(int w) { return doc()["eggGotDT"][static_cast<std::size_t>(w)].get<double>(); }
    // A rewarded video of a present was under way in that world when the game went; none for world 0.
    void pendingClaimIn(int world) {
        // Erasing the key matters in tests that loop over cases: without it, the claim of an
        // earlier case would still steer the start world of the next one.
        if (world == 0)
            doc().erase(IncentivizedAd::kPendingClaimsKey);
        else
            doc()[IncentivizedAd::kPendingClaimsKey] = Json{{"Present_ad", {{"worldIndex", world}}}};
    }
    // A player who has played before: the first egg is behind them and income has been paid.
    void returningPlayer() {
        // With the stamp set to the present wall time, no time away lies between the last payment
        // and the build, so coin counts in a test start from a known state.
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    }
};

// Each case spoils or sets one key of a default document, builds a scene on it and looks at that
// same key. Valid values survive, unusable ones become the default, and two present timers restart
// whatever they held.
TEST_F(GameSceneTest, BuildingTheSceneRepairsTheDocumentForPlay) {
    struct Case {
        const char* name;
        std::function<void(Json&)> stored;
        const char* key;
        Json expected;
    };
    // The cap is taken from the configuration instead of being written out, so the cases hold for
    // any positive configured value. The repair acts as a lower bound: 3600 is raised to the cap,
    // while twice the cap stays.
    const double configuredCap = ConfigValue::number(GameContext::gConfig(), "max_offline_counts_seconds", 0);
    ASSERT_GT(configuredCap, 0);
    const std::size_t supers = GameContext::gSuperCreaturesConfig().size();
    const std::vector<Case> cases = {
        {"missing egg timers", [](Json& d) { d.erase("eggGotDT"); }, "eggGotDT", Json::array({0})},
        {"egg timers that are no list", [](Json& d) { d["eggGotDT"] = "soon"; }, "eggGotDT",
         Json::array({0})},
        {"an egg timer that is no time",
         [](Json& d) {
             // Repair goes entry by entry: the valid 4 stays, while the text and the negative
             // number each become 0. The list keeps its length of three.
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
             // The expected list keeps the stored 7 in front and gets a 0 for each further
             // configured super creature. With four configured it would be 7, 0, 0, 0.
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
        // A new default document for each pass keeps the damage of one case out of the next.
        Json stored = GameContext::createDefaultGameState();
        c.stored(stored);
        // The document must be in place before the scene is constructed, because the constructor
        // does the repair. No frame runs here, so the values checked below come from the build
        // alone.
        doc() = stored;
        GameScene scene;
        EXPECT_EQ(doc()[c.key], c.expected);
        EXPECT_EQ(scene.setLocalNotificationsDealy, 500);
        // The counter starts one above the delay of 500, so a new scene has already passed the
        // wait for scheduling its notifications.
        EXPECT_EQ(scene.setLocalNotificationsDT, 501);
    }
}

TEST_F(GameSceneTest, ANewPlayersFirstEggComesAfterOneSecondWithTheEggTimerHalfFull) {
    // Without this key the player counts as new. The build sets it to true at once, before the egg
    // itself is on screen.
    doc().erase("gotFirstEgg");
    play();
    EXPECT_EQ(doc()["gotFirstEgg"], true);
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    EXPECT_EQ(GameScene::currentWorld()->index, 0);
    // The half-full timer is set during the build. The first egg does not come from this timer but
    // after a delay of its own: none is there at 0.9 s, one is there at 1.1 s.
    EXPECT_NEAR(eggTimer(0), GameScene::getEggTimeSec(0) / 2, 1e-9);
    game().advanceSeconds(0.9);
    EXPECT_EQ(eggsShown(*GameScene::currentWorld()), 0);
    game().advanceSeconds(0.2);
    EXPECT_EQ(eggsShown(*GameScene::currentWorld()), 1);
    // The timer only ran on from half full, so the second egg comes after half the usual wait.
    EXPECT_NEAR(eggTimer(0), GameScene::getEggTimeSec(0) / 2 + 1.1, 0.05);
}

// Single frames of chosen length drive the income timer, so each payment can be tied to one frame.
// The rate is read once, before the first frame, and the creatures stay the same for the whole
// test.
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
    // 0.6 + 0.5 makes 1.1 s, which pays one second's rate. The timer then goes to exactly 0, not
    // to 0.1.
    game().frames(1, 0.5f);
    EXPECT_NEAR(Resources::coins.get(), before + rate, 1e-9);
    EXPECT_EQ(doc()["lastCoinsAddedDT"], 0);
    EXPECT_NEAR(doc()["lastCoinsAddedAt"].get<double>(), game().wallClock().seconds(), 1e-6);
    // The 0.1 s beyond the second was dropped: 0.5 + 0.4 s more pay nothing.
    game().frames(1, 0.5f);
    // If the 0.1 s had been carried over, the timer would stand at 1.0 here and pay. It stands at
    // 0.9 instead, and the 0.125 s below lift it to 1.025 for the second payment.
    game().frames(1, 0.4f);
    EXPECT_NEAR(Resources::coins.get(), before + rate, 1e-9);
    game().frames(1, 0.125f);
    EXPECT_NEAR(Resources::coins.get(), before + 2 * rate, 1e-9);
}

TEST_F(GameSceneTest, ABoostOfNSecondsPaysEachOfItsSecondsAtTheRaisedRate) {
    // "multiply_coins" at its first level: three times the income for 5 s.
    for (Json& entry : GameContext::gSuperCreaturesConfig()) {
        // The level values are fixed before play() so that the expected payments do not hang on
        // the shipped configuration. The entry is found by its id, so its place in the list does
        // not matter.
        if (entry["id"] != "multiply_coins") continue;
        entry["levels"][0]["duration"] = 5;
        entry["levels"][0]["modifier"] = 3;
    }
    returningPlayer();
    setRecord(0, recordWithCreatures(3));
    play();
    const double rate = Resources::coinsPerSec.get();
    ASSERT_GT(rate, 0);
    SuperCreature* boost = SuperCreature::get("multiply_coins");
    ASSERT_NE(boost, nullptr);
    boost->buy();
    // A frame of a whole second also brings the income timer back to 0. From here on each 1 s
    // frame is exactly one payment, so the loop can count boosted seconds one by one.
    game().frames(1, 1.f);
    boost->activate();
    std::vector<double> paid;
    for (int second = 0; second < 7; ++second) {
        const double before = Resources::coins.get();
        game().frames(1, 1.f);
        // Dividing by the plain rate turns the gain into a factor, and rounding to six decimals
        // removes floating-point noise, so the list can be compared exactly with whole numbers.
        paid.push_back(std::round((Resources::coins.get() - before) / rate * 1e6) / 1e6);  // times the rate
    }
    // Five seconds at three times the rate and then the plain rate: neither the first nor the last
    // second of the boost is lost, and no sixth one is paid. Afterwards the creature is cooking
    // and the rate is back at its old value.
    EXPECT_EQ(paid, (std::vector<double>{3, 3, 3, 3, 3, 1, 1}));
    EXPECT_EQ(boost->status.get(), SuperCreature::STATUS_COOKING);
    EXPECT_DOUBLE_EQ(Resources::coinsPerSec.get(), rate);
}

// A huge save must be cut down when the world is restored. The limit covers creatures and eggs
// together, and the next save writes the reduced world back, so the surplus is gone from the
// stored record as well.
TEST_F(GameSceneTest, ASaveOfAHundredThousandCreaturesAndEggsReachesPlayWithWhatTheWorldHolds) {
    returningPlayer();
    Json r = World::emptyRecord();
    for (int i = 0; i < 100000; ++i) {
        r["creatures"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}, {"level", i % 6}});
        r["eggs"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.7}, {"quick_egg", false}, {"super_egg", false}});
    }
    setRecord(0, std::move(r));
    // The oversized record has to be in the document before the restart, so that play begins from
    // it as from a save and not from a world built up in memory.
    boot_->restart();
    play();
    game().advanceSeconds(2);
    const World* shown = GameScene::currentWorld();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(static_cast<int>(shown->elements.size()), World::restoreCapacity());
    ASSERT_TRUE(GameContext::save());
    const Json stored = boot_->storedDocument()["worlds"][0];
    EXPECT_EQ(static_cast<int>(stored["creatures"].size() + stored["eggs"].size()), World::restoreCapacity());
}

TEST_F(GameSceneTest, TheEggTimerMustPassTheIntervalNotReachIt) {
    returningPlayer();
    play();
    World& world = *GameScene::currentWorld();
    const double interval = GameScene::getEggTimeSec(0);
    doc()["eggGotDT"] = Json::array({interval - 0.5});
    // The timer lands exactly on the interval. Since 0.5 has an exact binary form, the equality
    // check below is meaningful, and no egg at this point shows that the comparison is strict.
    game().frames(1, 0.5f);
    EXPECT_EQ(eggsShown(world), 0);
    EXPECT_EQ(eggTimer(0), interval);
    // Now the interval is passed by 0.25 s. One egg is laid and the timer returns to 0, so the
    // excess is dropped, as with the income.
    game().frames(1, 0.25f);
    EXPECT_EQ(eggsShown(world), 1);
    EXPECT_EQ(eggTimer(0), 0);
}

TEST_F(GameSceneTest, AFullEggWorldKeepsCountingAndLaysOnTheFirstStepWithRoom) {
    returningPlayer();
    // One claimed pack makes world 1 the world that receives eggs. Its record below is filled with
    // eggs up to the element limit.
    doc()["achievementsPacksClaimed"] = 1;
    setRecord(0, World::emptyRecord());
    Json full = World::emptyRecord();
    for (int i = 0; i < Consts::MAX_WORLD_ELEMENTS; ++i)
        full["eggs"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}});
    setRecord(1, full);
    // Play starts in world 2, where a pending rewarded-video claim was made; world 1 receives the eggs.
    pendingClaimIn(2);
    play();
    ASSERT_EQ(GameScene::currentWorld()->index, 2);
    const double interval = GameScene::getEggTimeSec(1);
    // One second short of the interval, then four frames of 0.5 s: the timer ends at interval + 1.
    // A full world therefore neither stops the timer nor resets it, and its egg list does not
    // grow.
    doc()["eggGotDT"] = Json::array({0, interval - 1});
    game().frames(4, 0.5f);
    EXPECT_NEAR(eggTimer(1), interval + 1, 1e-6);
    EXPECT_EQ(records()[1]["eggs"].size(), static_cast<std::size_t>(Consts::MAX_WORLD_ELEMENTS));
    // World 1 is not on screen, so removing an egg from its record is enough to make room. The
    // timer is already past the interval, so even a 0.1 s frame lays the egg and fills the world
    // again.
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
    // World 1 was merely skipped over on the way to 2, yet its record must hold proper lists,
    // because later readers go through them.
    for (const char* key : {"creatures", "superEggs", "specialPresents"})
        EXPECT_TRUE(records()[1][key].is_array()) << key;
}

TEST_F(GameSceneTest, ShorterEggsAtItsFourthLevelLaysASecondEggOnlyWhereThereIsRoom) {
    // With room for one, the second egg of the level is left out; with room for two, both are
    // laid. The number of eggs shown therefore equals the room in each pass.
    for (int room : {1, 2}) {
        SCOPED_TRACE(room);
        // As a restored game does: the world on screen must not write itself over the new record.
        GameScene::setCurrentWorld(nullptr);
        returningPlayer();
        setRecord(0, recordWithCreatures(Consts::MAX_WORLD_ELEMENTS - room));
        play();
        SuperCreature* shorter = SuperCreature::get(Consts::SUPER_CREATURE_SHORTER_EGG_TIME);
        ASSERT_NE(shorter, nullptr);
        shorter->buy();
        while (shorter->levelIndex.get() < 3 && !shorter->isMaxLevel()) shorter->levelUp();
        ASSERT_EQ(shorter->levelIndex.get(), 3);
        shorter->fill(false);
        shorter->activate();
        ASSERT_TRUE(shorter->active());
        World& world = *GameScene::currentWorld();
        const double interval = GameScene::getEggTimeSec(0);
        // While this super creature is active, its modifier is the egg interval itself, not a
        // factor applied to the usual one.
        EXPECT_EQ(interval, shorter->modifier());
        // The timer starts exactly at the interval, so the 0.1 s frame is what carries it past and
        // lays the eggs.
        doc()["eggGotDT"] = Json::array({interval});
        game().frames(1, 0.1f);
        EXPECT_EQ(eggsShown(world), room);
        EXPECT_EQ(eggTimer(0), 0);
        // The income tick moves every super creature on by one second.
        const double left = shorter->activeSecondsLeft();
        // The income timer already holds 0.1 s from the frame before, so this frame brings it to
        // 1.1 s. That makes one tick, and the active time falls by exactly 1, not by 1.1.
        game().frames(1, 1.0f);
        EXPECT_EQ(shorter->activeSecondsLeft(), left - 1);
    }
}

// An interval of zero or less, or one that is not finite, would break the egg timer's comparison.
// Unusable egg times fall back to 10 s and unusable half times to 5 s; the half time counts where
// the world's record says it was bought.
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
    // The sink writes to a local list by reference, so the previous sink must be put back before
    // the list goes out of scope. Errors alone are kept, so other log lines cannot satisfy the
    // check.
    auto previous = core::Log::setSink([&](core::LogLevel level, std::string_view m) {
        if (level == core::LogLevel::Error) errors.emplace_back(m);
    });
    play();
    core::Log::setSink(previous);
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    EXPECT_EQ(GameScene::currentWorld()->index, 0);
    // Must hold before front() is called, which is undefined on an empty list.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("MoonWorld"), std::string::npos);
}

// The marker is a key written by the test alone, so finding it in the stored document proves that
// a save took place after it was set.
TEST_F(GameSceneTest, TheDocumentIsSavedWhenBuiltEveryTenSecondsAndOnLeaving) {
    returningPlayer();
    play();
    EXPECT_TRUE(boot_->storedDocument().contains("gotFirstEgg"));
    doc()["marker"] = 1;
    // The save timer runs from the build: nothing is written by 9.8 s, and at 10.1 s the
    // ten-second save has happened.
    game().advanceSeconds(9.8);
    EXPECT_FALSE(boot_->storedDocument().contains("marker"));
    game().advanceSeconds(0.3);
    EXPECT_EQ(boot_->storedDocument()["marker"], 1);

    const std::vector<std::pair<const char*, std::function<void()>>> leaving = {
        {"deactivate", [&] { game().lifecycle().deactivate(); }},
        {"suspend", [&] { game().lifecycle().suspend(); }},
        {"exit", [&] { game().lifecycle().exit(); }},
    };
    // Starts at 2 because 1 is already stored. A new number for each way of leaving shows that
    // this very step saved, not an earlier one.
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
    // The tick at 10 s falls into the close and is skipped. The timer itself repeats on, so the
    // next tick comes at 20 s, within the ten seconds that run once the flag is cleared.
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
    // Comparing the whole list of open popups, not just the top one, also catches a popup that
    // opened in addition.
    auto topIds = [] {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    };
    // With no popup open, the back key asks the exit question. Pressed again, it closes that
    // question like any other popup.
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
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "world_full.png");
    game().back();
    game().advanceSeconds(1);
    EXPECT_TRUE(topIds().empty());

    auto dialog = engine::Entity::create("dialog");
    dialog->emplace<engine::Sprite>();
    // The last argument marks the popup as a dialog. The back key then neither closes it nor puts
    // the exit question on top, so the list still holds this one id.
    dialog->emplace<Popup>("a_dialog", nullptr, nullptr, true);
    PopupManager::instance()->push(std::move(dialog));
    game().advanceSeconds(1);
    game().back();
    game().advanceSeconds(1);
    EXPECT_EQ(topIds(), std::vector<std::string>{"a_dialog"});
}

TEST_F(GameSceneTest, ASecondBuildInOneRunDoublesNoListenerTimerOrHook) {
    returningPlayer();
    play();
    game().advanceSeconds(3);
    // The test keeps its own reference, so the first controller stays alive and the comparison
    // after the second build cannot be fooled by a new object at the same address.
    const std::shared_ptr<PurchasesController> controller = GameScene::purchasesController;
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(GameContext::achievementManager.get(), nullptr);
    EXPECT_TRUE(GameContext::achievementManager->isActivated());
    // The toasts' poll and the save timer repeat; the first scene's one-shot calls have fired by now.
    const std::size_t timers = game().engine().timers().pending();
    // A restored game replaces the document before play starts again.
    Json restored = doc();
    // Both values are set apart from the running game, so finding them after the second build
    // shows that coins and level were read anew from the replaced document.
    restored["coins"] = 777;
    restored["level"] = 3;
    GameScene::setCurrentWorld(nullptr);
    doc() = restored;
    play();
    EXPECT_EQ(Resources::coins.get(), 777);
    EXPECT_EQ(LevelStepper::currentIndex(), 3);
    EXPECT_EQ(GameScene::purchasesController, controller);

    // The first scene's save timer is gone: nothing is written 10 s after the first build.
    doc()["marker"] = 1;
    // The first scene ran for 3 s, so its save timer, if still alive, would write 7 s from here.
    // The second scene's own timer writes at 10 s.
    game().advanceSeconds(9.5);
    EXPECT_FALSE(boot_->storedDocument().contains("marker"));
    game().advanceSeconds(0.6);
    EXPECT_EQ(boot_->storedDocument()["marker"], 1);
    EXPECT_EQ(game().engine().timers().pending(), timers);

    // A world change is announced once.
    int announced = 0;
    // The connection is declared after the counter and so is destroyed before it; the listener
    // cannot outlive the variable it counts in.
    core::ScopedConnection counting = GameScene::worldChanged.connect([&](int, int) { ++announced; });
    GameScene::changeWorld(1);
    game().advanceSeconds(1);
    EXPECT_EQ(announced, 1);
    ASSERT_NE(GameScene::currentWorld(), nullptr);
    EXPECT_EQ(GameScene::currentWorld()->index, 1);

    // One back-key listener: one exit question.
    game().back();
    game().advanceSeconds(1);
    // With two listeners, one key press would open two questions, or open one and close it again.
    // Exactly one popup rules out both.
    ASSERT_EQ(PopupManager::current().size(), 1u);

    // One income clock: a second of frames pays once.
    Resources::recalculateCoinsPerSec();
    setRecord(0, recordWithCreatures(2));
    Resources::recalculateCoinsPerSec();
    const double before = Resources::coins.get();
    const double rate = Resources::coinsPerSec.get();
    // A second income clock would add twice the rate here. World 1 is on screen, so the two
    // creatures written to world 0's record count through the stored worlds.
    game().frames(1, 1.0f);
    EXPECT_NEAR(Resources::coins.get(), before + rate, 1e-9);
}

TEST_F(GameSceneTest, APresentComesOnlyToAnOpenWorldShownForMoreThanTwoSeconds) {
    returningPlayer();
    std::vector<Json> added;
    // The listener is set before play() and keeps just the present reports, so other events cannot
    // disturb the counts.
    GameContext::services.reportEvent = [&](const std::string& name, const Json& params) {
        if (name == "present_added") added.push_back(params);
    };
    play();
    World& world = *GameScene::currentWorld();
    doc()["presentGotDT"] = Consts::PRESENT_TIME_SEC - 1;
    // The present timer passes its limit after 1 s, but the world has been visible for 1.8 s,
    // short of the 2 s needed. The present waits and arrives within the next 0.4 s.
    game().advanceSeconds(1.8);
    EXPECT_TRUE(added.empty()) << "the world has been shown for less than 2 s";
    game().advanceSeconds(0.4);
    // One present, reported with its kind and then once more without parameters.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], (Json{{"type", "regular"}}));
    EXPECT_EQ(added[1], Json::object());
    EXPECT_LT(doc()["presentGotDT"].get<double>(), 0.5);

    added.clear();
    world.isClosed = true;
    // In a closed world the timer is well past its limit and still runs on: after one second it
    // stands near + 6. The present is held back, not cancelled.
    doc()["presentGotDT"] = Consts::PRESENT_TIME_SEC + 5;
    game().advanceSeconds(1);
    EXPECT_TRUE(added.empty());
    EXPECT_GT(doc()["presentGotDT"].get<double>(), Consts::PRESENT_TIME_SEC + 5.9);
}

TEST_F(GameSceneTest, AWallClockGapRunsTheCatchUpInsteadOfTheStep) {
    returningPlayer();
    play();
    game().advanceSeconds(1.2);
    World& world = *GameScene::currentWorld();
    const double coinsDT = doc()["lastCoinsAddedDT"].get<double>();
    const double notificationsDT = GameScene::instance->setLocalNotificationsDT;

    // The wall clock alone jumps ahead, without frames to match. The next frame sees the gap and
    // runs the catch-up, which renews the income stamp but leaves the income timer as it was.
    game().wallClock().advance(core::Seconds(3.5));
    game().frames(1);
    EXPECT_EQ(doc()["lastCoinsAddedDT"].get<double>(), coinsDT) << "the step went on after the gap";
    EXPECT_NEAR(doc()["lastCoinsAddedAt"].get<double>(), game().wallClock().seconds(), 1e-6);
    // The world's visible time starts over after the gap, so the two-second wait before a present
    // applies again.
    EXPECT_LE(world.visibleTimeSec, 0.02);
    game().frames(1);
    // The counter kept rising, so a gap of 3.5 s does not reschedule the notifications. After the
    // 31 s gap below, the first frame catches up and the second one starts the counter again near
    // 0.
    EXPECT_GT(GameScene::instance->setLocalNotificationsDT, notificationsDT);

    // A gap of more than 30 s also schedules the notifications anew at the next full step.
    game().wallClock().advance(core::Seconds(31));
    game().frames(2);
    EXPECT_LT(GameScene::instance->setLocalNotificationsDT, 0.02);
}

TEST_F(GameSceneTest, PlayStartsInTheEggWorldOrTheWorldOfAPendingClaimWhileTheEggBarKeepsTheEggWorld) {
    struct Case {
        const char* name;
        Json claimed;
        int crashedWorld;
        int startWorld;
        int eggBarWorld;
    };
    const int last = GameContext::get_maxWorld() - 1;
    // One case puts a claim in world 3, so at least four worlds must be configured.
    ASSERT_GE(last, 3);
    const std::vector<Case> cases = {
        {"no pack claimed", nullptr, 0, 0, 0},
        {"claim made in a later world", 2, 3, 3, 2},
        {"claim made in an earlier world", 2, 1, 2, 2},
        {"a stored egg world beyond the configured", 999, 0, last, last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        returningPlayer();
        doc()["achievementsPacksClaimed"] = c.claimed;
        pendingClaimIn(c.crashedWorld);
        play();
        ASSERT_NE(GameScene::currentWorld(), nullptr);
        EXPECT_EQ(GameScene::currentWorld()->index, c.startWorld);
        EXPECT_EQ(GameScene::currentWorldIndex, c.startWorld);
        ASSERT_NE(GameScene::eggsBar, nullptr);
        EXPECT_EQ(GameScene::eggsBar->worldIndex, c.eggBarWorld);
    }
}

TEST_F(GameSceneTest, AStoredWorldIsFullByItsEggsCreaturesAndPlainPresentsTheShownOneByItsOwnCount) {
    struct Case {
        const char* name;
        int creatures, eggs, superEggs, presents, specialPresents;
        bool full;
    };
    const std::vector<Case> cases = {
        {"six creatures, two eggs, two presents", 6, 2, 0, 2, 0, true},
        {"nine and a super egg", 9, 0, 1, 0, 0, true},
        {"special presents are not counted", 6, 2, 0, 1, 3, false},
        {"room for one", 5, 2, 0, 2, 0, false},
    };
    // The sums in the cases are made for a limit of ten: 6 + 2 + 2 and 9 + 1 are full, while 6 + 2
    // + 1 and 5 + 2 + 2 leave one place.
    ASSERT_EQ(Consts::MAX_WORLD_ELEMENTS, 10);
    EXPECT_FALSE(GameScene::isWorldFull(7)) << "a world without a record is not full";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json r = recordWithCreatures(c.creatures, 6);
        for (int i = 0; i < c.eggs; ++i) r["eggs"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}});
        for (int i = 0; i < c.superEggs; ++i) r["superEggs"].push_back(Json{{"pos_x", 0.5}, {"pos_y", 0.6}});
        // Plain presents are stored as a number, special ones as a list. The fullness count adds
        // the number and leaves the list out.
        r["presents"] = c.presents;
        for (int i = 0; i < c.specialPresents; ++i) r["specialPresents"].push_back(Json::object());
        setRecord(1, r);
        EXPECT_EQ(GameScene::isWorldFull(1), c.full);
        const std::size_t eggsBefore = records()[1]["eggs"].size();
        // Laying an egg in a stored world follows the same count. When the world is full, the call
        // returns false and the egg list stays as it was.
        EXPECT_EQ(GameScene::generateNewEgg(1, false), !c.full);
        EXPECT_EQ(records()[1]["eggs"].size(), eggsBefore + (c.full ? 0 : 1));
    }
    // Shown, the same world counts only its eggs and creatures: 8 of 10.
    returningPlayer();
    Json shown = recordWithCreatures(6);
    for (int i = 0; i < 2; ++i) shown["eggs"].push_back(Json{{"pos_x", 0.3 + 0.3 * i}, {"pos_y", 0.6}});
    shown["presents"] = 2;
    setRecord(0, shown);
    play();
    // By its record the world is full with 6 + 2 + 2 = 10, yet the egg is laid, because for the
    // world on screen its live elements decide.
    ASSERT_TRUE(GameScene::isWorldFull(0));
    EXPECT_TRUE(GameScene::generateNewEgg(0, false));
    EXPECT_EQ(eggsShown(*GameScene::currentWorld()), 3);
}

TEST_F(GameSceneTest, AnAutomaticMergeFallsBackToTheStoredWorldsFromTheLastDown) {
    returningPlayer();
    // Level 14 lies above both merge results, 13 and 8, so neither merge reaches a new highest
    // level.
    doc()["maxCreatureLevelReached"] = 14;
    // The shown world must hold no pair, or the merge would happen there and the stored worlds
    // would not be tried.
    setRecord(0, World::emptyRecord());
    setRecord(1, recordWithCreatures(2, 7));
    setRecord(2, recordWithCreatures(2, 12));
    play();
    ASSERT_EQ(GameScene::currentWorld()->index, 0);
    EXPECT_TRUE(GameScene::autoMergeCreature());
    game().advanceSeconds(1);
    // World 2 is tried first; world 1 keeps its pair.
    ASSERT_EQ(records()[2]["creatures"].size(), 1u);
    EXPECT_EQ(records()[2]["creatures"][0]["level"], 13);
    EXPECT_EQ(records()[1]["creatures"].size(), 2u);
    // The second call takes the pair in world 1. After that each world holds at most one creature,
    // so the third call finds nothing and returns false.
    EXPECT_TRUE(GameScene::autoMergeCreature());
    EXPECT_FALSE(GameScene::autoMergeCreature()) << "nothing is left to merge";
}

TEST_F(GameSceneTest, AClosingWorldFadesAndDisablesTheBarsAndTakesTheToastsAway) {
    returningPlayer();
    play();
    game().advanceSeconds(1);
    std::vector<engine::Sprite*> barSprites;
    // The order of this list matters: the alpha check below picks the top bar by index 0 and the
    // super-creature bar by index 4. The size check makes sure that no missing bar has shifted the
    // indices.
    const auto& bars = GameScene::values.bars;
    for (const auto* handle :
         {&bars.topBar, &bars.levelBar, &bars.eggsBar, &bars.arrows, &bars.superCreatureBar})
        if (engine::Entity* entity = handle->get()) barSprites.push_back(entity->sprite());
    ASSERT_EQ(barSprites.size(), 5u);
    for (engine::Sprite* s : barSprites) ASSERT_NE(s, nullptr);
    ASSERT_NE(GameScene::superCreatureBar, nullptr);
    ASSERT_FALSE(GameScene::superCreatureBar->components.empty());
    engine::Sprite* indicator = GameScene::superCreatureBar->components.front();
    engine::Entity* toasts = GameScene::notificationsEntity;
    // The signals are emitted by hand, so the bars' reaction is tested without a real world close.
    // Each wait of 0.5 s gives the fades time to end.
    GameScene::worldClosing.emit(0);
    game().advanceSeconds(0.5);
    for (std::size_t i = 0; i < barSprites.size(); ++i) {
        SCOPED_TRACE(i);
        // Input is switched off for all five bars, including the two that stay visible.
        EXPECT_FALSE(barSprites[i]->pointerEnabled());
        // The level bar, the egg bar and the arrows fade out; the top bar and the super-creature bar
        // stay in sight, the bar's indicators fade.
        EXPECT_FLOAT_EQ(barSprites[i]->alpha, i == 0 || i == 4 ? 1.0f : 0.0f);
    }
    EXPECT_FLOAT_EQ(indicator->alpha, 0.0f);
    EXPECT_NE(toasts->parent(), GameScene::guiLayer);
    GameScene::worldClosed.emit(0);
    game().advanceSeconds(0.5);
    for (auto* s : barSprites) {
        EXPECT_TRUE(s->pointerEnabled());
        EXPECT_FLOAT_EQ(s->alpha, 1.0f);
    }
    EXPECT_FLOAT_EQ(indicator->alpha, 1.0f);
    EXPECT_EQ(toasts->parent(), GameScene::guiLayer);
    // The toasts must come back as the last child of the layer, behind which no other child
    // follows, and not just under the right parent.
    EXPECT_EQ(GameScene::guiLayer->children().back(), toasts);
}

TEST_F(GameSceneTest, ConfirmingTheExitQuestionSavesAndEndsTheApplication) {
    returningPlayer();
    play();
    game().back();
    game().advanceSeconds(1);
    // Set after the question has opened and with no time running afterwards, so the save made by
    // confirming is the one that can store it.
    doc()["marker"] = 5;
    engine::Entity& confirm = game().require("exit_confirm");
    auto* button = confirm.get<Button>();
    ASSERT_NE(button, nullptr);
    // Emitting the signal directly runs the button's handler without simulated pointer input.
    button->clicked.emit(&confirm);
    EXPECT_TRUE(game().lifecycle().hasExited());
    EXPECT_EQ(boot_->storedDocument()["marker"], 5);
}

TEST_F(GameSceneTest, AnIdlePlayerWithTheOneTryRuleGetsOneInterstitialTry) {
    returningPlayer();
    GameContext::showAdOnNoAction5Sec = true;
    int asked = 0;
    // No ad is ever available here, and still the one try is used up: the count goes to 1 between
    // 4.9 s and 5.2 s and stays there for 20 s more.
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

TEST_F(GameSceneTest, TheClocksPresentIsSpecialOnlyWithRoomForTheDayPresentsOpenedAndAVideo) {
    returningPlayer();
    play();
    World& world = *GameScene::currentWorld();
    // With a ratio of 1, chance plays no part, and the outcome depends on the day's limit, the
    // presents opened and the video alone.
    Consts::PRESENT_SPECIAL_RATIO = 1;
    Consts::MAX_SPECIAL_PRESENTS_PER_DAY = 5;
    struct Case {
        const char* what;
        int opened;
        int givenToday;
        bool video;
        bool special;
    };
    const Case cases[] = {
        {"all hold", 3, 4, true, true},
        {"the day's special presents are given", 3, 5, true, false},
        {"two presents opened are not enough", 2, 0, true, false},
        {"no video to back it", 3, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc()["presentsOpenedCount"] = c.opened;
        // The count given today goes with a date, so today's date is stored beside it to make the
        // number count for the current day.
        doc()["specialPresentsDate"] = Helpers::getCurrentDateString();
        doc()["specialPresentsGivenToday"] = c.givenToday;
        // The simulated ads exist just for the pass that needs them and are destroyed at its end,
        // so the last case really runs without a video.
        std::optional<support::SimulatedAds> ads;
        if (c.video) ads.emplace(game());
        const std::size_t before = world.elements.size();
        GameScene::addPresentToWorld(world);
        // The world is not emptied between cases, so the check compares with the size before the
        // call. The newest element is then the last one.
        ASSERT_EQ(world.elements.size(), before + 1);
        const WorldElement* added = world.elements.back();
        // A special present passes this check as well, so the second cast is what tells the two
        // kinds apart.
        EXPECT_NE(dynamic_cast<const Present*>(added), nullptr);
        EXPECT_EQ(dynamic_cast<const PresentSpecial*>(added) != nullptr, c.special);
    }
}

}  // namespace
}  // namespace plimora
