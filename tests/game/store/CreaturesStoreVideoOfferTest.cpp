// The creature store's rewarded-video item on the booted play scene with the simulated ad service: a
// free creature for a watched video within the daily limit and its spacing, the refusals, a claim kept
// across a crash, a cut video offered again with one click connection, and the first-buy tutorial.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/Main.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"

namespace plimora {
namespace {

using Json = platform::Json;
using namespace std::chrono_literals;

// 2026-03-14 12:00 UTC: noon, so the local date is the 14th in every time zone within 11 hours.
constexpr double kMarch14Noon = 1773489600;

// Drives the creature store through real taps and steps of game time, then checks the live
// document, the stored document and the reported events against each other. A test usually seeds
// the document and starts the scene with play(), opens the store, presses the offer's button and
// answers the popup that follows. The simulated ad service is built on the running game, so tests
// that restart the game drop it first and build a new one afterwards. After a restart, startPlay()
// is used where the surviving document matters, because play() would overwrite parts of it. The
// events gathered in events_ pile up until a test clears them.
class CreaturesStoreVideoOfferTest : public support::GameBootTest {
  protected:
    // The base set-up comes first because the clock, the event hook and the ad service all work on
    // the game it boots. The clock is fixed before any scene starts, so dates and spacing are
    // counted from a known moment.
    void SetUp() override {
        GameBootTest::SetUp();
        game().wallClock().set(kMarch14Noon);
        listenToEvents();
        ads_ = std::make_unique<support::SimulatedAds>(game());
    }
    // The ad service was built on game(), so it is released before the base class takes the game
    // down.
    void TearDown() override {
        ads_.reset();
        GameBootTest::TearDown();
    }
    void listenToEvents() {
        // The handler appends and never clears, so a test that wants the events of one opening
        // clears events_ first or compares counts from before and after.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
        };
    }
    // A player who has reached `reached` and holds the coins, with records for the first two worlds.
    CreaturesStore& play(int reached, double coins = 0, bool tutorialDone = true) {
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        // The reached level lives both in the document and in the observable value of GameContext;
        // both are set so that they agree when the scene is built.
        doc()["maxCreatureLevelReached"] = reached;
        GameContext::maxCreatureLevelReached.set(reached);
        doc()["coins"] = coins;
        doc()["isFirstBuyTutorialDone"] = tutorialDone;
        // Two records let a test switch to world 1 and still read world 0 from the stored
        // document.
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        return startPlay();
    }
    // Starts the scene on whatever the document holds, which is what a resumed claim needs; play()
    // ends here too after its seeding.
    CreaturesStore& startPlay() {
        boot_->startPlayScene();
        game().frames(2);
        CreaturesStore* store = GameScene::creaturesStore();
        EXPECT_NE(store, nullptr);
        return *store;
    }
    void openStore() {
        tapMiddle(*GameScene::topBar->creaturesStoreBtn);
        game().advanceSeconds(0.5);
        ASSERT_NE(popup("store"), nullptr);
    }
    void closeStore(CreaturesStore& store) {
        tapMiddle(*store.closeBtn);
        game().advanceSeconds(0.5);
        ASSERT_EQ(popup("store"), nullptr);
    }
    // Takes the centre of the sprite in its own coordinates, maps it to the view, then undoes the
    // horizontal viewport offset and the scale, since tap() expects game coordinates. With an
    // offset of 100 and a scale of 2, the view point (300, 80) becomes the tap (100, 40).
    void tapMiddle(const engine::Sprite& sprite) {
        const engine::Vec2 v = sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
        const auto scale = static_cast<float>(Main::scale);
        game().tap({(v.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, v.y / scale});
    }
    // The view-ad button of the offer's item, the list scrolled to it first.
    void pressViewAd(CreaturesStore& store) {
        ASSERT_NE(store.adItem, nullptr);
        // Asks for a scroll position that leaves the item a third of the visible height below the
        // top edge: an item at 600 in a 300 high list gives 500. The frame after it passes before
        // tapMiddle reads the button's position.
        store.scrollTo(store.adItem->y.get() - store.clipHeight() / 3);
        game().frames(1);
        tapMiddle(*store.adItem->viewAdClickable);
    }
    // Returns the first open popup with this id, or null when there is none, which the tests read
    // as closed.
    static Popup* popup(std::string_view id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return p;
        return nullptr;
    }
    // The video plays; the player presses the button of the popup that answers it.
    void answerOutcome(const char* button, const char* screenshotName = nullptr) {
        // Polls in steps of 0.05 s, at most 80 times, so it waits up to 4 s of game time but goes
        // on as soon as the popup is there.
        for (int i = 0; i < 80 && !popup("incentivized"); ++i) game().advanceSeconds(0.05);
        Popup* answer = popup("incentivized");
        ASSERT_NE(answer, nullptr) << "no outcome popup came";
        game().advanceSeconds(0.5);
        if (screenshotName) screenshot(screenshotName);
        // The button name also states the expected outcome: the claim button belongs to a full
        // view and the exit button to a cut one, so the wrong outcome fails here.
        engine::Entity* b = answer->entity()->findChild(button);
        ASSERT_NE(b, nullptr) << button;
        tapMiddle(*b->sprite());
        game().advanceSeconds(0.5);
    }
    // The claim popup of a full view (or of a resumed claim) has opened, unanswered.
    void waitForClaimPopup() {
        for (int i = 0; i < 80 && !popup("incentivized"); ++i) game().advanceSeconds(0.05);
        Popup* claim = popup("incentivized");
        ASSERT_NE(claim, nullptr) << "no claim popup came";
        // A cut video answers with the same popup id, so only the claim button proves that this is
        // a claim.
        ASSERT_NE(claim->entity()->findChild("incentivized_claim"), nullptr);
        game().advanceSeconds(0.5);
    }
    std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& [n, params] : events_)
            if (n == name) out.push_back(params);
        return out;
    }
    // Gives the reasons in the order they were reported, leaving out refusals reported for places
    // other than the store.
    std::vector<std::string> refusals() const {
        std::vector<std::string> out;
        for (const Json& e : eventsNamed("incentivized_video_ad_not_available"))
            if (e["place"] == "store") out.push_back(e["reason"].get<std::string>());
        return out;
    }
    // Counts in the live world, whose elements are of mixed kinds; the cast passes over those that
    // are not creatures. What was saved has to be checked separately in the stored document.
    static std::size_t creaturesOf(const World& w, int level) {
        std::size_t n = 0;
        for (WorldElement* e : w.elements)
            if (auto* c = dynamic_cast<Creature*>(e); c && c->level == level) ++n;
        return n;
    }
    // Writes a picture only when the environment variable names a directory, so a plain run leaves
    // no files.
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            game().screenshot(std::filesystem::path(dir) / name);
    }

    std::unique_ptr<support::SimulatedAds> ads_;
    std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(CreaturesStoreVideoOfferTest, AWatchedVideoGivesAFreeCreatureWithinTheDailyLimitAndItsSpacing) {
    // A limit of two and a spacing of 5 s let two claims reach both refusals; the clock steps of 6
    // s below are just past the spacing.
    Consts::MAX_REWARDED_VIDEOS_PER_DAY = 2;
    Consts::MIN_SEC_BETWEEN_REWARDED_VIDEOS = 5;
    CreaturesStore& store = play(3);
    openStore();
    ASSERT_EQ(store.items.size(), 1u) << "at level 3 only level 0 is on sale";
    ASSERT_EQ(store.adItem, store.items.back());
    EXPECT_TRUE(store.adItem->viewAdClickable->visible());
    EXPECT_NE(store.adTooltip, nullptr) << "the tooltip until the first claim ever";
    EXPECT_EQ(eventsNamed("incentivized_video_ad_set"),
              (std::vector<Json>{Json{{"place", "store"}, {"type_amount", 0}, {"type", "creature"}}}));
    screenshot("store_video_item.png");

    World& world = *GameScene::currentWorld();
    // The income keeps coming in; a charge would be a fall.
    int charges = 0;
    // Only a fall counts: 10 to 12 adds nothing, 12 to 7 adds one. The connection is declared
    // after the counter its lambda refers to, so it is destroyed before it.
    const core::ScopedConnection watch = Resources::coins.changed.connect(
        [&charges](const double& now, const double& before) { charges += now < before ? 1 : 0; });
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE(claim);
        const std::size_t before = creaturesOf(world, 0);
        pressViewAd(store);
        game().advanceSeconds(0.3);
        // The claim is already stored while the video is still unanswered; this record is what a
        // restart resumes from.
        ASSERT_FALSE(boot_->storedDocument()[IncentivizedAd::kPendingClaimsKey]["store"].is_null());
        answerOutcome("incentivized_claim");
        EXPECT_EQ(creaturesOf(world, 0), before + 1);
        EXPECT_EQ(doc()["rewardedAdItemsGivenToday"], claim);
        EXPECT_EQ(doc()["isRewardedAdItemWasEverGiven"], true);
        EXPECT_EQ(store.adItem, nullptr) << "claiming withdraws the offer";
        EXPECT_FALSE(store.items.back()->viewAdClickable->visible());
        // One snapshot serves both checks, so the claim's removal and the new creature are seen in
        // the same stored state. If they were saved apart, a crash between them could lose the
        // creature or pay it twice.
        const Json stored = boot_->storedDocument();
        EXPECT_TRUE(stored[IncentivizedAd::kPendingClaimsKey].empty());
        EXPECT_EQ(stored["worlds"][0]["creatures"].size(), before + 1) << "saved with the claim's removal";

        closeStore(store);
        // Cleared so that the refusals read next come from the following opening alone.
        events_.clear();
        // After the second claim the daily limit is reached, so the spacing check is left out and
        // the limit is tested after the loop.
        if (claim == 2) break;
        // Too soon after a claim, then past the spacing.
        openStore();
        EXPECT_EQ(store.adItem, nullptr);
        EXPECT_EQ(refusals(), std::vector<std::string>{"less than minimum time between rewarded videos"});
        closeStore(store);
        game().wallClock().advance(6s);
        openStore();
        ASSERT_NE(store.adItem, nullptr);
        EXPECT_EQ(store.adTooltip, nullptr) << "no tooltip once a claim was given";
    }
    // With the spacing over, the only reason left to refuse is the daily limit, two of two.
    game().wallClock().advance(6s);
    openStore();
    EXPECT_EQ(store.adItem, nullptr);
    EXPECT_EQ(refusals(), std::vector<std::string>{"max rewarded videos per day reached"});
    EXPECT_EQ(charges, 0) << "the claimed creatures are free";
    // A claimed creature is not entered as a purchase with coins for level 0.
    EXPECT_FALSE(ConfigValue::isTrue(doc()["creaturesBoughtCoins"][0]));

    // The next local date starts the count again.
    closeStore(store);
    // Exactly one day later it is noon on the 15th, and opening the store resets the count to 0
    // and writes the new date.
    game().wallClock().set(kMarch14Noon + 24 * 3600);
    openStore();
    EXPECT_NE(store.adItem, nullptr);
    EXPECT_EQ(doc()["rewardedAdItemsGivenToday"], 0);
    EXPECT_EQ(doc()["rewardedAdItemsDate"], "20260315");
}

TEST_F(CreaturesStoreVideoOfferTest, EachOpeningRefusesTheOfferForTheFirstReasonThatHolds) {
    struct Case {
        const char* reason;
        int reached;
        bool tutorialDone;
        bool videoReady;
    };
    // The first row fails on level and tutorial together and must name the level, which fixes the
    // order of the checks. The second passes the level at exactly 3, and the third leaves only the
    // missing video.
    const Case cases[] = {
        {"maxCreatureLevelReached is less than 3", 2, false, true},
        {"store tutorial isn't done yet", 3, false, true},
        {"RaveloHeyzap.isIncentivizedAdAvailable returned false", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Assignment alone would build the new service before destroying the old one; the reset
        // keeps the two from existing at the same time.
        ads_.reset();
        ads_ = std::make_unique<support::SimulatedAds>(game(),
                                                       platform::AdsBehaviour{{}, {}, {c.videoReady, {}}});
        // A fetch that is never answered keeps a video from becoming ready partway through the
        // case.
        ads_->rewarded().fetch.answer = platform::Answer::Never;
        CreaturesStore& store = play(c.reached, 0, c.tutorialDone);
        // The second opening shows that the refusal is worked out again and reported once for each
        // opening, not just the first time.
        for (int opening = 0; opening < 2; ++opening) {
            events_.clear();
            openStore();
            EXPECT_EQ(store.adItem, nullptr);
            EXPECT_EQ(refusals(), std::vector<std::string>{c.reason});
            EXPECT_TRUE(eventsNamed("incentivized_video_ad_set").empty());
            closeStore(store);
        }
        boot_->restart();
        listenToEvents();
    }
}

TEST_F(CreaturesStoreVideoOfferTest, ACutVideoIsOfferedAgainOnTheSameItemAndEachOfferStartsOneVideo) {
    ads_->rewarded().show = platform::AdShowOutcome::ClosedEarly;
    CreaturesStore& store = play(5);
    openStore();
    CreaturesStoreItem* offered = store.adItem;
    ASSERT_NE(offered, nullptr);
    pressViewAd(store);
    answerOutcome("incentivized_exit_ad");
    EXPECT_EQ(store.adItem, offered);
    EXPECT_TRUE(offered->viewAdClickable->visible());
    // One event comes from opening the store and one from offering the item again after the cut
    // video.
    EXPECT_EQ(eventsNamed("incentivized_video_ad_set").size(), 2u);
    // The count may be absent as well as 0, since nothing has been given yet.
    EXPECT_TRUE(doc()["rewardedAdItemsGivenToday"] == 0 || doc()["rewardedAdItemsGivenToday"].is_null());

    // Withdrawn at an opening, then offered again: still one video per click.
    closeStore(store);
    // The tutorial flag serves as a switch here: clearing it makes the next opening withdraw the
    // offer, and setting it brings the offer back on the same item.
    doc()["isFirstBuyTutorialDone"] = false;
    openStore();
    EXPECT_EQ(store.adItem, nullptr);
    closeStore(store);
    doc()["isFirstBuyTutorialDone"] = true;
    openStore();
    ASSERT_EQ(store.adItem, offered);
    ads_->rewarded().show = platform::AdShowOutcome::Watched;
    ads_->service().makeAvailable(platform::AdKind::Rewarded);
    // The item has by now been offered several times. If each offer added another click
    // connection, a single press would raise this count by more than one.
    const std::size_t showsBefore = eventsNamed("incentivized_video_ad_show_called").size();
    pressViewAd(store);
    game().advanceSeconds(0.2);
    EXPECT_EQ(eventsNamed("incentivized_video_ad_show_called").size(), showsBefore + 1);
    answerOutcome("incentivized_claim");
    EXPECT_EQ(doc()["rewardedAdItemsGivenToday"], 1);
}

TEST_F(CreaturesStoreVideoOfferTest, AStoreClaimInterruptedByACrashIsPaidOnceInItsWorldAtTheNextStart) {
    CreaturesStore& store = play(4);
    // The claim is made in world 1 so that the restart can show it comes back to that world and
    // not to world 0.
    GameScene::changeWorld(1);
    game().advanceSeconds(1);
    ASSERT_EQ(GameScene::currentWorldIndex, 1);
    openStore();
    ASSERT_NE(store.adItem, nullptr);
    pressViewAd(store);
    game().advanceSeconds(0.5);  // the video is on when the game dies

    ads_.reset();
    boot_->crashAndRestart();
    listenToEvents();
    ads_ = std::make_unique<support::SimulatedAds>(game());
    // The document has to stay as the crash left it, so it is not seeded again.
    startPlay();
    EXPECT_EQ(GameScene::currentWorldIndex, 1) << "play starts in the world of the claim";
    Popup* claim = nullptr;
    // Waits at most 20 steps of 0.05 s, one second; a popup due after about 600 ms appears near
    // the twelfth step.
    for (int i = 0; i < 20 && !claim; ++i) {
        game().advanceSeconds(0.05);
        claim = popup("incentivized");
    }
    ASSERT_NE(claim, nullptr) << "the claim popup about 600 ms after the store was built";
    answerOutcome("incentivized_claim", "store_video_claim.png");
    EXPECT_EQ(doc()["rewardedAdItemsGivenToday"], 1);
    const Json stored = boot_->storedDocument();
    EXPECT_TRUE(stored[IncentivizedAd::kPendingClaimsKey].empty());
    // A level-0 creature belongs to world 0, which is not shown: it goes into that world's record.
    EXPECT_EQ(stored["worlds"][0]["creatures"].size(), 1u);

    // Paid once: the run after that has nothing to resume.
    ads_.reset();
    boot_->crashAndRestart();
    ads_ = std::make_unique<support::SimulatedAds>(game());
    startPlay();
    // Two seconds are well past the delay at which a resumed claim would show its popup.
    game().advanceSeconds(2);
    EXPECT_EQ(popup("incentivized"), nullptr);
    EXPECT_EQ(doc()["rewardedAdItemsGivenToday"], 1);
}

TEST_F(CreaturesStoreVideoOfferTest, AClaimPopupKilledOpenIsOfferedAgainUntilItsCreatureIsPaidOnce) {
    CreaturesStore& store = play(4);
    openStore();
    pressViewAd(store);
    // A fatal assertion inside a helper only leaves the helper, so the wrapper is needed to stop
    // the test itself when no claim popup came.
    ASSERT_NO_FATAL_FAILURE(waitForClaimPopup());  // watched to the end, not yet claimed

    // Killed with the claim popup open, after the full view and then after its resume.
    for (const char* when : {"after the full view", "after the resume"}) {
        SCOPED_TRACE(when);
        ads_.reset();
        boot_->crashAndRestart();
        ads_ = std::make_unique<support::SimulatedAds>(game());
        startPlay();
        ASSERT_NO_FATAL_FAILURE(waitForClaimPopup());
        EXPECT_EQ(ConfigValue::integer(doc(), "rewardedAdItemsGivenToday", 0), 0) << "nothing paid yet";
    }
    answerOutcome("incentivized_claim", "store_claim_after_two_kills.png");
    // Reads the stored document afresh at each call, so the same count can be compared before and
    // after the last crash.
    const auto storedCreatures = [this] {
        const Json stored = boot_->storedDocument();
        std::size_t n = 0;
        for (const Json& creature : stored["worlds"][0]["creatures"]) n += creature["level"] == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(storedCreatures(), 1u);
    EXPECT_EQ(boot_->storedDocument()["rewardedAdItemsGivenToday"], 1);

    ads_.reset();
    boot_->crashAndRestart();
    ads_ = std::make_unique<support::SimulatedAds>(game());
    startPlay();
    game().advanceSeconds(2);
    EXPECT_EQ(popup("incentivized"), nullptr) << "paid once";
    EXPECT_EQ(storedCreatures(), 1u);
}

TEST_F(CreaturesStoreVideoOfferTest, AResumedClaimPaysItsCreatureEvenWhenTheStoreDoesNotListItsLevel) {
    // Watched in a run whose store sold level 2; this store, at level 4, sells level 0 only.
    doc()[IncentivizedAd::kPendingClaimsKey] = {
        {"store",
         {{"extraData", {{"currentAdItemLevel", 2}}},
          {"extraEventsParams", {{"type_amount", 2}, {"type", "creature"}}},
          {"worldIndex", 0}}}};
    CreaturesStore& store = play(4);
    // Guards the premise: if the store listed level 2, the test would no longer show that the
    // level comes from the claim's own data.
    for (const CreaturesStoreItem* item : store.items) ASSERT_NE(item->level, 2);
    answerOutcome("incentivized_claim");
    World* shown = GameScene::currentWorld();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(creaturesOf(*shown, 2), 1u);
    EXPECT_EQ(doc()["rewardedAdItemsGivenToday"], 1);
    const Json stored = boot_->storedDocument();
    std::size_t storedOfLevel2 = 0;
    for (const Json& creature : stored["worlds"][0]["creatures"])
        if (creature["level"] == 2) ++storedOfLevel2;
    EXPECT_EQ(storedOfLevel2, 1u) << "and stored";
}

TEST_F(CreaturesStoreVideoOfferTest, TheFirstBuyTutorialLeadsFromTheStoreButtonToTheFirstItemAndTheClose) {
    // 400 coins are not enough to start the tutorial and 401 are, so the comparison with the first
    // price is strict.
    CreaturesStore& store = play(0, 400, false);
    game().frames(3);
    EXPECT_EQ(game().find("tutorial_hand"), nullptr) << "exactly the first price is not enough";
    Resources::coins.set(401);
    game().frames(3);
    engine::Entity* hand = game().find("tutorial_hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parent(), GameScene::topBar->owner());
    // The hand lies over the button it points at, so it must not take the pointer or the tap would
    // not reach the button.
    EXPECT_FALSE(hand->sprite()->pointerEnabled());

    openStore();
    CreaturesStoreItem& first = *store.items.front();
    // The same hand entity is moved from parent to parent, which is why the pointer found earlier
    // is still used here.
    EXPECT_EQ(hand->parent(), first.buyWithCoinsClickable->owner());
    screenshot("store_tutorial.png");
    tapMiddle(*first.buyWithCoinsClickable);
    game().frames(2);
    EXPECT_EQ(hand->parent(), store.closeBtn->owner());
    // Buying alone does not finish the tutorial; the flag is set when the store is closed.
    EXPECT_FALSE(ConfigValue::isTrue(doc()["isFirstBuyTutorialDone"]));
    closeStore(store);
    EXPECT_EQ(game().find("tutorial_hand"), nullptr);
    EXPECT_EQ(doc()["isFirstBuyTutorialDone"], true);
    game().frames(3);
    EXPECT_EQ(game().find("tutorial_hand"), nullptr) << "once per process";
}

TEST_F(CreaturesStoreVideoOfferTest, AWorldChangeEndsTheTutorial) {
    play(0, 1000, false);
    game().frames(3);
    ASSERT_NE(game().find("tutorial_hand"), nullptr);
    // The store is never opened here, so the world change alone must remove the hand and mark the
    // tutorial as done.
    GameScene::changeWorld(1);
    game().advanceSeconds(1);
    EXPECT_EQ(game().find("tutorial_hand"), nullptr);
    EXPECT_EQ(doc()["isFirstBuyTutorialDone"], true);
}

}  // namespace
}  // namespace plimora
