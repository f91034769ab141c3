// The achievements on the booted play scene: the checks and the counters that feed them, the star reward
// paid once per reached achievement, a complete pack claimed in the popup closing its world, the
// close-world path failing what is open, and the popup's rows, progress and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "additions/PngSequenceImageSprite.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/Achievement.h"
#include "game/AchievementChecks.h"
#include "game/AchievementItem.h"
#include "game/AchievementManager.h"
#include "game/AchievementsController.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LevelStepper.h"
#include "game/Main.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// The seven ids of the first pack. Tests seed all but one of them as claimed, so that a single
// counter completes the pack, and use the size as the number of rows the list has while only this
// pack is open.
const std::vector<std::string> pack0 = {"ach_w00_01", "ach_w00_02", "ach_w00_03", "ach_w00_04",
                                        "ach_w00_05", "ach_w00_06", "ach_w00_07"};

// Adds a recorder to the booted game: each reported event lands in the members at the end of the
// class. A test writes counters into the stored document, lets game time pass so that a poll can
// run, and then compares records, document, stars, toasts and events.
class AchievementsControllerTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        doc()["gotFirstEgg"] = true;
        // The stamp equals the game's own wall clock at set-up, so a scene started next finds no
        // time elapsed since it.
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        hookUp();
    }
    // Installs the reporting hook. Tests that call boot_->restart() call this again before play(),
    // so that the second run reports into the same fixture.
    void hookUp() {
        // The toasts as the toast queue reports them appearing.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            // The name is kept before the early return below, so count() sees every event, while
            // the toast members see only notifications that appeared. Absent parameters fall back
            // to an empty text and match nothing.
            events.push_back(name);
            if (name != "notification" || params.value("action", "") != "appeared") return;
            if (params.value("type", "") == "achievement_unlocked")
                toasts.push_back(params["achievement_id"]);
            if (params.value("type", "") == "achievement_available") ++newToasts;
        };
    }

    // Starts the scene and runs two frames before handing out its controller. State the scene must
    // start with, such as stored statuses, goes into doc() before this call; a counter written
    // after it is picked up by the next poll.
    AchievementsController& play() {
        boot_->startPlayScene();
        game().frames(2);
        game().setDesignMapping(1);
        auto* controller = GameScene::achievementsController();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    // Goes through the current manager instance at each call, so after a restart it reads the
    // records of the new run.
    static Achievement& record(const std::string& id) {
        Achievement* r = AchievementManager::instance->get(id);
        EXPECT_NE(r, nullptr) << id;
        return *r;
    }
    std::string stored(const std::string& id) {
        const Json& all = doc()["achievements"];
        return all.contains(id) && all[id].is_string() ? all[id].get<std::string>() : "<none>";
    }
    // Counts exact names since the fixture was made or events was last cleared. A restart alone
    // does not empty the list, hence the events.clear() in the tests that restart.
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // Searches the rows in list order. An unknown id throws, which ends the test there instead of
    // letting it go on with a wrong row.
    static AchievementItem& row(AchievementsController& c, const std::string& id) {
        for (AchievementItem* item : c.items())
            if (item->id() == id) return *item;
        throw std::runtime_error("no row " + id);
    }
    // Converts the middle of the sprite's natural size to view coordinates, so the tap follows the
    // sprite's current place and scale.
    void tapCentre(const engine::Sprite& sprite) {
        game().tap(sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2}));
    }
    // Writes a picture only when the environment names a directory; otherwise it does nothing and
    // the tests leave no files behind.
    static void shot(const char* file, support::HeadlessGame& g) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            g.screenshot(std::filesystem::path(dir) / file);
    }

    // Filled by the hook: events holds each reported name in order, toasts the ids of unlocked
    // achievements, and newToasts the number of toasts announcing available ones.
    std::vector<std::string> events, toasts;
    int newToasts = 0;
};

// Each row puts its state into the shared document, builds a check from a name and arguments, and
// calls it at once. Keys stay in the document for the rows after it, so a row that depends on a
// key names it again.
TEST_F(AchievementsControllerTest, EachCheckCountsTheValueThatFeedsIt) {
    struct Case {
        const char* check;
        Json arguments;
        Json state;  // merged into the document
        double expected;
    };
    Json creatures = Json::array();
    // Levels 4, 4, 3 and 12 make two creatures of level 4, and both 3 and 4 occur in this one
    // world, so creatureVariaty {3, 4} gives 1. With {3, 6} it gives 0, because level 6 is found
    // only in the second world.
    for (int level : {4, 4, 3, 12}) creatures.push_back({{"level", level}, {"x", 0}, {"y", 0}});
    const Json worlds = Json::array({{{"creatures", creatures}, {"eggsOpened", 17.9}},
                                     {{"creatures", Json::array({{{"level", 6}}, {{"level", 7}}})}}});
    // Fractions survive only where the check lets them: 12.5 coins stay 12.5, but 17.9 eggs count
    // as 17 and 90.7 seconds as 90. The text "7" counts as 7, while "lots", a null list, a world
    // that does not exist and an unknown check name give 0. creatureBuyAmount {2} adds entry 2 of
    // both lists, 2 + 1 = 3.
    const Case cases[] = {
        {"specificCreatureAmount", {4}, {{"worlds", worlds}}, 2},
        {"specificCreatureAmount", {12}, {{"worlds", worlds}}, 0},  // level 12 lives in world 2's range
        {"specificCreatureAmount", {500}, {{"worlds", worlds}}, 0},
        {"creatureVariaty", {3, 4}, {{"worlds", worlds}}, 1},
        {"creatureVariaty", {3, 6}, {{"worlds", worlds}}, 0},
        {"creatureVariaty", {3, 4}, {{"worlds", nullptr}}, 0},
        {"eggsAmount", {0}, {{"worlds", worlds}}, 17},
        {"eggsAmount", {5}, {{"worlds", worlds}}, 0},
        {"superPobboEggsAmount", Json::array(), {{"superPobboEggsCount", 3}}, 3},
        {"getToWorld", {0}, {{"worlds", worlds}}, 1},
        {"getToWorld", {1}, {{"worlds", worlds}}, 0},
        {"mergeAmount", Json::array(), {{"mergeCount", 45}}, 45},
        {"superPobboActivationAmount", nullptr, {{"superPobboActivationCount", "7"}}, 7},
        {"coinsAmount", Json::array(), {{"coins", 12.5}}, 12.5},
        {"starsAmount", Json::array(), {{"stars", 3}}, 3},
        {"timePlayed", Json::array(), {{"currentTimePlayed", 90.7}}, 90},
        {"presentsAmount", Json::array(), {{"presentsOpenedCount", 5}}, 5},
        {"presentsAmount", Json::array(), {{"presentsOpenedCount", "lots"}}, 0},
        {"creatureBuyAmount",
         {2},
         {{"creaturesBoughtStars", {0, 0, 2}}, {"creaturesBoughtCoins", {0, 1, 1}}},
         3},
        {"getLevel", {0}, Json::object(), 1},
        {"getLevel", {5}, Json::object(), 0},
        {"noSuchCheck", Json::array(), Json::object(), 0},
    };
    // No scene is started here, so the static index is set by hand. With world 0 current,
    // getToWorld expects 1 for world 0 and 0 for world 1, although two worlds are stored.
    GameScene::currentWorldIndex = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.check) + " " + c.arguments.dump() + " " + c.state.dump());
        for (const auto& [key, value] : c.state.items()) doc()[key] = value;
        EXPECT_EQ(AchievementChecks::getFunction(c.check, c.arguments)(), c.expected);
    }
}

// Merges start at 44 and play time at 1199 seconds. One automatic merge makes 45, and 1.2 seconds
// of frames bring the time to 1200.2, shown as 1200, so both achievements are claimed within the
// same wait.
TEST_F(AchievementsControllerTest, AMergeAndTheClockOfPlayReachTheirAchievementsAtTheNextPoll) {
    // A pair waiting in a stored world, as the automatic merge finds it.
    doc()["maxCreatureLevelReached"] = 14;
    Json pair = World::emptyRecord();
    // Both creatures have level 7, since a merge needs two of the same level; only their x
    // differs.
    for (double x : {0.3, 0.6}) pair["creatures"].push_back(Json{{"pos_x", x}, {"pos_y", 0.6}, {"level", 7}});
    doc()["worlds"][1] = pair;
    auto& c = play();
    // Set after play(), so that the two frames it runs are not added on top of 1199.
    doc()["currentTimePlayed"] = 1199;
    doc()["mergeCount"] = 44;
    ASSERT_TRUE(GameScene::autoMergeCreature());
    EXPECT_EQ(doc()["mergeCount"], 45);
    game().advanceSeconds(1.2);
    for (const char* id : {"ach_w00_02", "ach_w00_06"}) {
        EXPECT_EQ(record(id).status(), AchievementStatus::claimed) << id;
        EXPECT_EQ(stored(id), "claimed") << id;
    }
    EXPECT_EQ(record("ach_w00_06").progress(), 1200);
    EXPECT_EQ(count("achievement_achieved"), 2);
    EXPECT_EQ(c.items().size(), pack0.size());
}

TEST_F(AchievementsControllerTest, AReachedAchievementPaysItsStarsOnceAndOnlyOnARealChange) {
    // The declared reward is 0 until a configuration sets it. With 0, the sums below would hold
    // even if nothing were paid.
    ASSERT_GT(Consts::ACHIEVEMENT_REWARD, 0);
    doc()["achievements"] = {{"ach_w00_03", "achieved"}};
    doc()["mergeCount"] = 44;
    play();
    // Taken after the scene has started, so the balance compared below includes whatever the start
    // itself changed.
    const double stars = Resources::stars.get();
    // Long enough for a poll: 44 merges are recorded as progress but pay nothing, and neither does
    // ach_w00_03, which was restored as already achieved.
    game().advanceSeconds(1.1);
    EXPECT_EQ(Resources::stars.get(), stars);
    EXPECT_EQ(record("ach_w00_02").progress(), 44);

    doc()["mergeCount"] = 45;
    game().advanceSeconds(1.1);
    EXPECT_EQ(Resources::stars.get(), stars + Consts::ACHIEVEMENT_REWARD);
    EXPECT_EQ(count("achievement_achieved"), 1);
    EXPECT_EQ(toasts, std::vector<std::string>{"ach_w00_02"});
    EXPECT_EQ(stored("ach_w00_02"), "claimed");

    // A record restored as achieved, announced again, is no new achievement.
    Achievement& restored = record("ach_w00_03");
    ASSERT_EQ(restored.status(), AchievementStatus::achieved);
    restored.set_status(AchievementStatus::achieved);
    EXPECT_EQ(Resources::stars.get(), stars + Consts::ACHIEVEMENT_REWARD);
    EXPECT_EQ(count("achievement_achieved"), 1);
    // Nor is a claimed one set back to achieved: the reward belongs to the first time it was reached.
    record("ach_w00_02").set_status(AchievementStatus::achieved);
    EXPECT_EQ(Resources::stars.get(), stars + Consts::ACHIEVEMENT_REWARD);
    EXPECT_EQ(count("achievement_achieved"), 1);

    // The second run starts with 45 merges still stored. The hook is set again and the old events
    // are dropped, so the count of 0 speaks for this run alone, and the star balance must equal
    // that of the first run.
    boot_->restart();
    hookUp();
    events.clear();
    play();
    game().advanceSeconds(2.1);
    EXPECT_EQ(Resources::stars.get(), stars + Consts::ACHIEVEMENT_REWARD);
    EXPECT_EQ(count("achievement_achieved"), 0);
    EXPECT_EQ(record("ach_w00_02").status(), AchievementStatus::claimed);
}

// Follows one claim from end to end: a poll completes the pack, the popup opens in claim mode, the
// button starts the closing of the world, and when that has finished the next world's pack joins
// the list.
TEST_F(AchievementsControllerTest, ClaimingACompletePackClosesItsWorldAndOpensTheNext) {
    for (const auto& id : pack0)
        if (id != "ach_w00_02") doc()["achievements"][id] = "claimed";
    // With the other six claimed, reaching 45 merges completes the pack at the first poll. The
    // presents counter is given a value other than 0 so that its reset by the claim can be seen.
    doc()["mergeCount"] = 45;
    doc()["presentsOpenedCount"] = 3;
    auto& c = play();
    Popup& popup = *c.popup();
    game().advanceSeconds(1.1);
    EXPECT_EQ(count("pack_achieved"), 1);
    EXPECT_TRUE(toasts.empty()) << "the claim popup replaces the toast";
    // The poll above only starts the popup's opening; isOpened becomes true after some more time.
    game().advanceSeconds(0.5);
    ASSERT_TRUE(popup.isOpened);
    EXPECT_TRUE(c.isClaimMode());
    EXPECT_TRUE(popup.isDialog);
    EXPECT_TRUE(c.claimButton()->visible());
    shot("achievements-claim.png", game());

    game().back();
    game().frames(2);
    EXPECT_TRUE(popup.isOpened) << "the back key does not close a pack on offer";

    tapCentre(*c.claimButton());
    EXPECT_EQ(count("pack_claimed"), 1);
    game().advanceSeconds(0.5);
    EXPECT_FALSE(popup.isOpened);
    EXPECT_TRUE(GameScene::isClosingWorld);
    EXPECT_EQ(doc()["achievementsPacksClaimed"], 1);
    // The counters are already back at 0 while the world is still closing, so the old totals
    // cannot count towards the next pack.
    EXPECT_EQ(doc()["mergeCount"], 0);
    EXPECT_EQ(doc()["presentsOpenedCount"], 0);

    // 80 frames of 0.1 seconds give the change of world 8 seconds of game time in few steps.
    game().frames(80, 0.1f);
    EXPECT_FALSE(GameScene::isClosingWorld);
    EXPECT_EQ(GameScene::currentWorldIndex, 1);
    EXPECT_EQ(record("ach_w01_01").status(), AchievementStatus::active);
    EXPECT_EQ(stored("ach_w01_01"), "active");
    // Rows of a claimed pack stay in the list and the new ones are added to them: 7 + 7 = 14.
    EXPECT_EQ(c.items().size(), pack0.size() + 7);
    EXPECT_FALSE(c.isClaimMode());
    EXPECT_FALSE(c.claimButton()->visible());
    // Read from the saved document, not the live one, so the claim must have been written out.
    EXPECT_EQ(boot_->storedDocument()["achievementsPacksClaimed"], 1);
    game().advanceSeconds(2.1);
    // One toast announces the whole new pack, though seven achievements became available.
    EXPECT_EQ(newToasts, 1);
    ASSERT_NE(c.getTopAchievement(1), nullptr);
    EXPECT_EQ(c.getTopAchievement(1)->id, "ach_w01_01") << "the toast's tap opens the list there";
    EXPECT_EQ(count("pack_claimed"), 1);
}

// Claim mode and the popup's visibility are separate: the poll switches the first on at once,
// while the opening waits until no other popup is in the way.
TEST_F(AchievementsControllerTest, AnOfferedPackWaitsForOtherPopupsAndIsOfferedAgainAtEachOpening) {
    for (const auto& id : pack0)
        if (id != "ach_w00_02") doc()["achievements"][id] = "claimed";
    doc()["mergeCount"] = 45;
    auto& c = play();
    Popup& achievements = *c.popup();
    auto other = engine::Entity::create("other_popup");
    other->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 200.f, 200.f);
    Popup& store = other->emplace<Popup>("store");
    // Ownership of the entity moves to the popup manager here, so store is a reference into an
    // object the manager now holds.
    PopupManager::instance()->show(std::move(other));
    game().advanceSeconds(0.5);
    ASSERT_TRUE(store.isOpened);

    game().advanceSeconds(1.1);
    EXPECT_TRUE(c.isClaimMode());
    EXPECT_FALSE(achievements.isOpened) << "not over the store";
    store.close();
    // The offer does not follow the closing at once: it is still absent after 0.45 seconds and
    // open by 1.05 seconds.
    game().advanceSeconds(0.45);
    EXPECT_FALSE(achievements.isOpened);
    game().advanceSeconds(0.6);
    EXPECT_TRUE(achievements.isOpened);
    EXPECT_EQ(count("pack_achieved"), 1);

    // Unclaimed in this run, the pack is on offer again in the next one, at the popup's opening.
    boot_->restart();
    hookUp();
    events.clear();
    auto& again = play();
    EXPECT_FALSE(again.isClaimMode());
    AchievementsController::showPopup();
    game().advanceSeconds(0.5);
    EXPECT_TRUE(again.popup()->isOpened);
    EXPECT_TRUE(again.isClaimMode());
    // The events were cleared after the restart, so this is a second report, sent when the popup
    // opened and not by a poll.
    EXPECT_EQ(count("pack_achieved"), 1);
}

// Closing a world without a claim takes the same road to the next one, but achievements still open
// become failed, claimed ones keep their status, and no pack_claimed is reported. The pack still
// counts in achievementsPacksClaimed, and only once, as the refused second call shows.
TEST_F(AchievementsControllerTest, TheCloseWorldPathFailsWhatIsOpenAndRunsOnceAtATime) {
    doc()["achievements"] = {{"ach_w00_01", "claimed"}};
    auto& c = play();
    EXPECT_TRUE(c.upgradeWorld(false));
    EXPECT_FALSE(c.upgradeWorld(false)) << "a second close while one runs";
    EXPECT_EQ(doc()["achievementsPacksClaimed"], 1);
    EXPECT_EQ(record("ach_w00_01").status(), AchievementStatus::claimed);
    for (const char* id : {"ach_w00_02", "ach_w00_07"}) {
        EXPECT_EQ(record(id).status(), AchievementStatus::failed) << id;
        EXPECT_EQ(stored(id), "failed") << id;
    }
    game().frames(80, 0.1f);
    EXPECT_EQ(GameScene::currentWorldIndex, 1);
    EXPECT_EQ(record("ach_w01_02").status(), AchievementStatus::active);
    EXPECT_EQ(count("pack_claimed"), 0);
    // The failed rows get their veil at the next opening.
    EXPECT_EQ(row(c, "ach_w00_02").veil(), nullptr);
    c.popup()->show();
    game().advanceSeconds(0.5);
    EXPECT_NE(row(c, "ach_w00_02").veil(), nullptr);
}

// Rows are built with a progress of 0 and filled by the first poll. The bar shows progress by
// clipping its fill: 12 of 45 merges leave 12/45 of the natural width, a little over a quarter.
TEST_F(AchievementsControllerTest, ThePopupShowsEachRowsProgressAndScrollsByDrag) {
    doc()["mergeCount"] = 12;
    doc()["currentTimePlayed"] = 30;
    doc()["achievements"] = {{"ach_w00_01", "claimed"}};
    auto& c = play();
    AchievementItem& merge = row(c, "ach_w00_02");
    EXPECT_EQ(merge.progressText()->text(), "0 / 45") << "not polled yet";
    game().advanceSeconds(1.05);
    EXPECT_EQ(merge.progressText()->text(), "12 / 45");
    ASSERT_TRUE(merge.barFill()->clip().has_value());
    EXPECT_NEAR(merge.barFill()->clip()->width, merge.barFill()->naturalWidth() * 12 / 45, 0.01);
    AchievementItem& claimed = row(c, "ach_w00_01");
    EXPECT_NE(claimed.veil(), nullptr);
    ASSERT_NE(claimed.trophy(), nullptr);
    EXPECT_EQ(claimed.trophy()->plays, 0) << "a claimed row holds its trophy and plays nothing";

    // The top bar's button opens the popup.
    game().tap(game()
                   .require("achievements_button")
                   .sprite()
                   ->localToView({game().require("achievements_button").sprite()->naturalWidth() / 2,
                                  game().require("achievements_button").sprite()->naturalHeight() / 2}));
    game().advanceSeconds(0.4);
    ASSERT_TRUE(c.popup()->isOpened);
    shot("achievements-popup.png", game());

    // A time row far down the list enters the band when the list scrolls to it.
    c.goToAchievement("ach_w00_06");
    // The time began at 30 seconds and has run on for a second or two, so the last digit is left
    // out of the comparison: 30 to 39 would all pass.
    EXPECT_EQ(row(c, "ach_w00_06").progressText()->text().substr(0, 7), "00:00:3");
    c.goToAchievement("nope");
    // The jump to the first row puts the list at 0, so this offset is kept and restored as the
    // starting point of the drag.
    const double before = c.scrollOffset();
    c.goToAchievement("ach_w00_01");
    EXPECT_EQ(c.scrollOffset(), 0);
    c.scrollTo(before);

    const engine::Vec2 at = c.localToView({c.width / 2, c.height / 2});
    // The pointer moves in view coordinates and the list scrolls in design pixels, so the
    // distances are multiplied by the scale.
    const auto scale = static_cast<float>(Main::scale);
    game().press(at);
    game().moveTo({at.x, at.y - 4 * scale});
    EXPECT_EQ(c.scrollOffset(), before) << "4 pixels do not scroll";
    // Past the threshold the whole distance counts, not just the part beyond it: 5 pixels upwards
    // scroll by 5, not by 1.
    game().moveTo({at.x, at.y - 5 * scale});
    EXPECT_NEAR(c.scrollOffset(), before + 5, 0.01);
    game().release({at.x, at.y - 5 * scale});
    EXPECT_TRUE(c.scrollThumb()->visible());
}

// Ten claimed packs open the eleventh, whose first id is ach_w10_01. All 92 rows are then listed,
// and no further pack is left for the locked row to stand for.
TEST_F(AchievementsControllerTest, TheLastPackHidesTheLockedRow) {
    doc()["achievementsPacksClaimed"] = 10;
    auto& c = play();
    EXPECT_FALSE(c.lockedRow()->visible());
    EXPECT_EQ(c.items().size(), 92U);
    EXPECT_EQ(record("ach_w10_01").status(), AchievementStatus::active);
    EXPECT_EQ(record("ach_w00_01").status(), AchievementStatus::active)
        << "a record new to a closed pack polls";
    // The document holds no statuses for the old packs, so their records start active and an
    // unfinished pack offers no claim, even though its world is closed.
    EXPECT_FALSE(c.checkClaimAvailable("pack0"));
}

}  // namespace
}  // namespace plimora
