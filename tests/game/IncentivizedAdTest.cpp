// Rewarded-video offers on the booted game with the simulated ad service: a full and a cut view and
// their popups, a failed show, shows the service ignores, one video at a time, the pending claim kept
// until the reward is credited across a crash, and the start world of a pending claim.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/ImageSprite.h"
#include "engine/Sprite.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/PopUpComposer.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"

namespace plimora {
namespace {

using Json = platform::Json;
using platform::AdShowOutcome;

// Booted-game fixture whose callbacks and event listener write into its own members, so a test
// drives an offer and then reads what came back. The records are shared by every offer a test
// makes and are not cleared between steps, so tests that loop over cases reset the ones they
// count.
class IncentivizedAdTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        listenToEvents();
        useAds();
    }
    // The service is handed over anew; the old one lets go of the wrapper first.
    void useAds(platform::AdsBehaviour behaviour = {}) {
        // make_unique would finish building the new service before the assignment destroyed the
        // old one, so without this reset both would exist at once.
        ads_.reset();
        ads_ = std::make_unique<support::SimulatedAds>(game(), behaviour);
    }
    void TearDown() override {
        // The service was built on game(), so it goes before the base class tears the game down.
        ads_.reset();
        GameBootTest::TearDown();
    }
    void listenToEvents() {
        // rfind with position 0 is a starts-with test. The other events of the booted game are
        // left out, which lets tests compare the whole list exactly.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            if (name.rfind("incentivized_", 0) == 0) events_.emplace_back(name, params);
        };
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events_) out.push_back(e.first);
        return out;
    }

    struct Answer {
        bool full;
        Json extraData;
    };
    // An offer as the store makes it, recording what it calls back.
    std::shared_ptr<IncentivizedAd> offer(const std::string& place = "store", int level = 4) {
        // The level goes into both the extra data, which comes back with the answer, and the event
        // parameters: offer("store", 5) gives currentAdItemLevel 5 and type_amount 5. Tests
        // compare the two separately.
        auto ad = IncentivizedAd::create(
            place, "claim",
            [this](bool full, const Json& extra) {
                answers_.push_back({full, extra});
            },
            [this] { ++crashes_; }, Json{{"currentAdItemLevel", level}},
            Json{{"type_amount", level}, {"type", "creature"}}, [this] { ++lostFound_; });
        ad->alternateBGTexture = [] { return PopUpComposer::createNoHeaderPopup(); };
        // Both outcome popups have the id "incentivized". This child appears only in the one for a
        // full view, so tests tell the two apart by it.
        ad->additionalClaimContent = engine::Entity::create("claim_texts");
        return ad;
    }
    static Popup* popup(std::string_view id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return p;
        return nullptr;
    }
    // Frames until the outcome popup has opened; null when none came within the seconds.
    Popup* outcomePopup(double seconds = 3) {
        // Advances in steps of 0.05 seconds, about 60 of them for the default wait, and stops at
        // the first step that shows the popup. The popup is looked up again at the end, so one
        // that vanished while opening comes back as null.
        for (double t = 0; t < seconds && !popup("incentivized"); t += 0.05) game().advanceSeconds(0.05);
        if (popup("incentivized")) game().advanceSeconds(0.5);
        return popup("incentivized");
    }
    // Taps the middle of the button in view coordinates, so the press takes the same way as a
    // player's touch. The ASSERT leaves only this helper; the calling test runs on after a missing
    // button.
    void press(Popup& p, const char* button) {
        engine::Entity* b = p.entity()->findChild(button);
        ASSERT_NE(b, nullptr) << button;
        const engine::Sprite& s = *b->sprite();
        game().tap(s.localToView({s.naturalWidth() / 2, s.naturalHeight() / 2}));
    }
    // Reads the saved document, not the one in memory, so a claim shows up here only once a save
    // has written it. A place without a claim gives a null Json, which the tests check with
    // is_null().
    Json stored(const std::string& place) {
        const Json doc = boot_->storedDocument();
        const Json& claims = doc[IncentivizedAd::kPendingClaimsKey];
        return claims.contains(place) ? claims[place] : Json();
    }

    std::unique_ptr<support::SimulatedAds> ads_;
    std::vector<std::pair<std::string, Json>> events_;
    std::vector<Answer> answers_;
    // Counts the callback an offer makes when its show fails, gets no answer or is refused because
    // another video is running.
    int crashes_ = 0;
    // Counts the callback an offer makes when it takes up an earlier claim instead of playing a
    // video.
    int lostFound_ = 0;
};

// The stored claim and the hold on midrolls cover the same span: both begin in show() and end with
// the button press, not with the end of the video.
TEST_F(IncentivizedAdTest, AFullViewIsClaimedThroughItsDialogAndItsClaimStaysStoredUntilThen) {
    boot_->showWorld(1);
    auto ad = offer();
    EXPECT_TRUE(doc()[IncentivizedAd::kPendingClaimsKey].empty());
    ad->show();
    EXPECT_TRUE(GameScene::isPreventMidroll);
    // No frame has run since show(), so the claim must have been saved within that call. A crash
    // at any later moment then finds it.
    Json claim = stored("store");
    EXPECT_EQ(claim["extraData"], (Json{{"currentAdItemLevel", 4}}));
    EXPECT_EQ(claim["extraEventsParams"], (Json{{"type_amount", 4}, {"type", "creature"}}));
    EXPECT_EQ(claim["worldIndex"], 1);

    game().advanceSeconds(1.2);  // the video ends
    ASSERT_FALSE(stored("store").is_null()) << "dropped before the reward was credited";
    Popup* claimPopup = outcomePopup();
    ASSERT_NE(claimPopup, nullptr);
    EXPECT_TRUE(claimPopup->isDialog);
    ASSERT_NE(claimPopup->entity()->findChild("claim_texts"), nullptr);
    // A claim popup closed by a stray tap would leave the player without the reward, so the
    // overlay must change nothing: same popup, no answer, midrolls still held.
    claimPopup->clickOverlay();
    game().advanceSeconds(0.5);
    ASSERT_EQ(popup("incentivized"), claimPopup) << "the overlay closed the claim popup";
    EXPECT_TRUE(answers_.empty());
    EXPECT_TRUE(GameScene::isPreventMidroll);

    press(*claimPopup, "incentivized_claim");
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].full);
    EXPECT_EQ(answers_[0].extraData, (Json{{"currentAdItemLevel", 4}}));
    EXPECT_TRUE(stored("store").is_null());
    EXPECT_FALSE(GameScene::isPreventMidroll);
    EXPECT_EQ(GameScene::midrollDT, 0);
    // The extra second lets the popup close and would reveal a second answer from the closing.
    game().advanceSeconds(1);
    EXPECT_EQ(popup("incentivized"), nullptr);
    EXPECT_EQ(answers_.size(), 1u);
    EXPECT_EQ(crashes_, 0);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"incentivized_video_ad_show_called",
                                                      "incentivized_video_ad_watched"}));
    // The event's fields are the place and the outcome merged with the offer's extraEventsParams.
    EXPECT_EQ(
        events_[1].second,
        (Json{{"place", "store"}, {"is_fully_watched", true}, {"type_amount", 4}, {"type", "creature"}}));
}

// The claim is gone as soon as the exit popup opens, yet the owner is answered only at the button
// press, with full set to false and the extra data unchanged.
TEST_F(IncentivizedAdTest, ACutViewShowsTheExitAdPopupAndAnswersWithoutTheReward) {
    ads_->rewarded().show = AdShowOutcome::ClosedEarly;
    auto ad = offer();
    // This replaces the whole object set by offer(), so type and type_amount are missing from the
    // event expected below as well.
    ad->extraEventsParams = Json{{"place", "shop"}};  // an extra field wins over the named one
    ad->show();
    Popup* exitAd = outcomePopup();
    ASSERT_NE(exitAd, nullptr);
    EXPECT_TRUE(stored("store").is_null()) << "a cut video is no claim";
    EXPECT_EQ(exitAd->entity()->findChild("claim_texts"), nullptr);
    press(*exitAd, "incentivized_exit_ad");
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0].full);
    EXPECT_EQ(answers_[0].extraData, (Json{{"currentAdItemLevel", 4}}));
    EXPECT_FALSE(GameScene::isPreventMidroll);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1].second, (Json{{"place", "shop"}, {"is_fully_watched", false}}));
}

TEST_F(IncentivizedAdTest, AShowThatFailsOrThatTheServiceIgnoresPaysNothingNowOrAfterARestart) {
    struct Case {
        const char* what;
        AdShowOutcome outcome;
        bool ready;
        // Seconds until the failure must have been reported. The last case outlasts the wrapper's
        // own timeout by half a second, since the service never answers.
        double wait;
    };
    const Case cases[] = {
        {"the service reports a failure", AdShowOutcome::Fail, true, 0.2},
        {"no video is ready", AdShowOutcome::Watched, false, 0.1},
        {"the service takes the show and never plays it", AdShowOutcome::Never, true,
         IncentivizedAd::kShowAnswerTimeoutMs / 1000.0 + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third group describes rewarded videos; the first two keep their defaults.
        useAds(platform::AdsBehaviour{{}, {}, {c.ready, {}, c.outcome}});
        answers_.clear();
        crashes_ = 0;
        auto ad = offer();
        ad->show();
        game().advanceSeconds(c.wait);
        EXPECT_EQ(crashes_, 1);
        EXPECT_TRUE(stored("store").is_null());
        EXPECT_FALSE(GameScene::isPreventMidroll);
        // Two more seconds show that a late popup or a second failure report does not follow the
        // first.
        game().advanceSeconds(2);
        EXPECT_EQ(popup("incentivized"), nullptr);
        EXPECT_EQ(crashes_, 1);

        // Nothing left to resume at the next start either.
        ad.reset();
        // The offer and the service belong to the run that is about to end, so both are released
        // before the restart.
        ads_.reset();
        boot_->crashAndRestart();
        auto again = offer();
        game().advanceSeconds(1);
        EXPECT_EQ(lostFound_, 0);
        EXPECT_EQ(popup("incentivized"), nullptr);
        EXPECT_TRUE(answers_.empty());
    }
}

TEST_F(IncentivizedAdTest, AClaimOfAVideoTheServiceNeverPutOnScreenIsDroppedUnpaid) {
    // The game died between the show and the video: the claim never got past its start.
    doc()[IncentivizedAd::kPendingClaimsKey] = Json{
        {"store", {{"extraData", {{"currentAdItemLevel", 2}}}, {"worldIndex", 2}, {"status", "started"}}}};
    // The claim records world 2, but a claim whose status is still "started" pays nothing and so
    // does not choose the start world.
    EXPECT_EQ(IncentivizedAd::getCrashedWorld(), 0);
    auto ad = offer();
    game().advanceSeconds(1.5);
    EXPECT_EQ(lostFound_, 0);
    EXPECT_TRUE(answers_.empty());
    EXPECT_TRUE(doc()[IncentivizedAd::kPendingClaimsKey].empty());
}

TEST_F(IncentivizedAdTest, OneVideoAtATimeSoThatOneOutcomePaysOneOffer) {
    auto store = offer("store");
    auto present = offer("Present_ad");
    // With a video of three seconds, the second show at 0.2 seconds falls well inside the first
    // one.
    ads_->rewarded().showDuration = std::chrono::milliseconds(3000);
    store->show();
    game().advanceSeconds(0.2);
    present->show();
    // The refused offer hears of it through its failure callback and writes no claim, while the
    // claim of the running video stays as it was.
    EXPECT_EQ(crashes_, 1);
    EXPECT_TRUE(doc()[IncentivizedAd::kPendingClaimsKey].contains("store"));
    EXPECT_FALSE(doc()[IncentivizedAd::kPendingClaimsKey].contains("Present_ad"));
    Popup* claim = outcomePopup(5);
    ASSERT_NE(claim, nullptr);
    press(*claim, "incentivized_claim");
    game().advanceSeconds(2);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(popup("incentivized"), nullptr);
}

TEST_F(IncentivizedAdTest, APendingClaimSurvivesACrashAndIsPaidOnceAtTheNextStart) {
    struct Case {
        const char* what;
        double playedBeforeTheCrash;
    };
    // During the video, and with the claim popup open but not yet pressed.
    for (const Case c : {Case{"during the video", 0.5}, Case{"before the claim was pressed", 2.5}}) {
        SCOPED_TRACE(c.what);
        answers_.clear();
        lostFound_ = 0;
        boot_->showWorld(2);
        auto ad = offer("store", 5);
        ad->show();
        game().advanceSeconds(c.playedBeforeTheCrash);
        ASSERT_TRUE(answers_.empty());
        // A claim of the other place waits for its own offer.
        doc()[IncentivizedAd::kPendingClaimsKey]["Present_ad"] =
            Json{{"extraData", {{"type", "stars"}}},
                 {"extraEventsParams", {{"type", "stars"}}},
                 {"worldIndex", 0}};
        // The restart loads what was saved, so the claim added in memory above needs this save to
        // be there afterwards.
        ASSERT_TRUE(GameContext::save());

        ad.reset();
        ads_.reset();
        boot_->crashAndRestart();
        listenToEvents();
        useAds();
        // The answer is world 2 even though the other place's claim records world 0.
        EXPECT_EQ(IncentivizedAd::getCrashedWorld(), 2);

        events_.clear();
        auto resumed = offer("store", 0);  // the store offers another level by now
        // Creating the offer is enough to take up the claim: the recorded level 5 has already
        // replaced the offered level 0, and midrolls are held before any frame runs.
        EXPECT_EQ(resumed->extraData, (Json{{"currentAdItemLevel", 5}}));
        EXPECT_TRUE(GameScene::isPreventMidroll);
        // The owner's callback comes before the popup opens, which gives the owner time to prepare
        // the picture for the recorded level.
        game().advanceSeconds(0.15);
        EXPECT_EQ(lostFound_, 1);
        EXPECT_EQ(popup("incentivized"), nullptr);
        Popup* claim = outcomePopup();
        ASSERT_NE(claim, nullptr);
        EXPECT_EQ(eventNames(), std::vector<std::string>{"incentivized_video_ad_watched"});
        resumed->extraData = Json{{"currentAdItemLevel", 1}};  // the store opened and offers again
        press(*claim, "incentivized_claim");
        ASSERT_EQ(answers_.size(), 1u);
        // The answer comes from the claim, not from the offer's current extra data: level 5 is
        // paid although the offer was set to 1 in between.
        EXPECT_EQ(answers_[0].extraData, (Json{{"currentAdItemLevel", 5}}));
        EXPECT_TRUE(stored("store").is_null());
        EXPECT_FALSE(stored("Present_ad").is_null()) << "another place's claim was dropped";

        // Paid once: the next run has nothing of this place to resume.
        resumed.reset();
        ads_.reset();
        boot_->crashAndRestart();
        listenToEvents();
        useAds();
        auto later = offer("store");
        game().advanceSeconds(1.5);
        EXPECT_EQ(answers_.size(), 1u);
        // Removes the Present_ad claim that was kept on purpose, so the second round starts
        // without it.
        doc()[IncentivizedAd::kPendingClaimsKey] = Json::object();
    }
}

TEST_F(IncentivizedAdTest, TheSaveThatCreditsTheRewardIsTheOneThatDropsTheClaim) {
    // An owner that credits and saves at once, as the store does: a kill right after its save must find
    // the reward and no claim, or the next start pays it again.
    Json claimsInTheCreditingSave;
    auto ad = IncentivizedAd::create(
        "store", "claim",
        [&](bool full, const Json&) {
            if (!full) return;
            doc()["stars"] = 50;
            ASSERT_TRUE(GameContext::save());
            // The snapshot is taken inside the callback, right after the owner's save. A check
            // made after the press would also pass if a later save had dropped the claim.
            claimsInTheCreditingSave = boot_->storedDocument()[IncentivizedAd::kPendingClaimsKey];
        },
        [] {}, Json{{"currentAdItemLevel", 1}});
    ad->alternateBGTexture = [] { return PopUpComposer::createNoHeaderPopup(); };
    ad->show();
    Popup* claim = outcomePopup();
    ASSERT_NE(claim, nullptr);
    ASSERT_FALSE(stored("store").is_null());
    press(*claim, "incentivized_claim");
    // A callback that never ran leaves a null Json, which also counts as empty, so is_object() is
    // what proves the snapshot was taken.
    EXPECT_TRUE(claimsInTheCreditingSave.is_object() && claimsInTheCreditingSave.empty())
        << claimsInTheCreditingSave.dump();
    EXPECT_EQ(boot_->storedDocument()["stars"], 50);
}

TEST_F(IncentivizedAdTest, AClaimPopupReplacedByAnotherIsPaidBeforeTheNextVideo) {
    auto ad = offer("store", 4);
    ad->show();
    Popup* claim = outcomePopup();
    ASSERT_NE(claim, nullptr);
    // Another popup takes the stack: the claim popup goes without its button.
    auto other = engine::Entity::create("other");
    other->emplace<engine::ImageSprite>(PopUpComposer::createNoHeaderPopup());
    other->emplace<Popup>("other", nullptr, nullptr, false);
    PopupManager::instance()->show(std::move(other));
    game().advanceSeconds(1);
    ASSERT_EQ(popup("incentivized"), nullptr);
    EXPECT_TRUE(answers_.empty());
    // Losing the popup neither pays nor drops the claim. It stays stored as "watched" for the next
    // show() to find.
    EXPECT_EQ(stored("store")["status"], "watched");

    // The player asks for a video for another level: the watched one is claimed first, without a video.
    ad->extraData = Json{{"currentAdItemLevel", 1}};
    ad->show();
    // The count stays at 1: show() found the watched claim and opened its popup without asking the
    // service for a video.
    EXPECT_EQ(ads_->service().calls().count("show"), 1u);
    EXPECT_EQ(lostFound_, 1) << "the owner rebuilds the claim picture for the recorded level";
    claim = outcomePopup();
    ASSERT_NE(claim, nullptr);
    press(*claim, "incentivized_claim");
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].extraData, (Json{{"currentAdItemLevel", 4}}));
    EXPECT_TRUE(stored("store").is_null());

    // Then the next video plays and pays as usual.
    ad->extraData = Json{{"currentAdItemLevel", 1}};
    ad->show();
    // With no claim left, the same call now reaches the service again.
    EXPECT_EQ(ads_->service().calls().count("show"), 2u);
    claim = outcomePopup();
    ASSERT_NE(claim, nullptr);
    press(*claim, "incentivized_claim");
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[1].extraData, (Json{{"currentAdItemLevel", 1}}));
}

// The first offer takes up the claim. If the second one did so too, there would be two callbacks
// to the owner, and a second popup could pay the same video again.
TEST_F(IncentivizedAdTest, ASecondOfferOfThePlaceLeavesAClaimInHandAlone) {
    doc()[IncentivizedAd::kPendingClaimsKey] =
        Json{{"Present_ad", {{"extraData", {{"type", "refill"}}}, {"worldIndex", 0}, {"status", "watched"}}}};
    auto first = offer("Present_ad");
    auto second = offer("Present_ad");
    Popup* claim = outcomePopup();
    ASSERT_NE(claim, nullptr);
    press(*claim, "incentivized_claim");
    game().advanceSeconds(2);
    EXPECT_EQ(answers_.size(), 1u);
    EXPECT_EQ(lostFound_, 1);
}

TEST_F(IncentivizedAdTest, TheStartWorldIsThatOfTheFirstClaimThatPays) {
    struct Case {
        const char* what;
        Json claims;
        int world;
    };
    // A claim without a status counts as one that pays. Present_ad comes first in its case, but
    // its status "started" makes the search go on to the store's world 4. Damaged values give 0,
    // the same as no claim.
    const Case cases[] = {
        {"no claims", Json(), 0},
        {"none pending", Json::object(), 0},
        {"one", Json{{"store", {{"worldIndex", 3}}}}, 3},
        {"an unpaid one first",
         Json{{"Present_ad", {{"worldIndex", 1}, {"status", "started"}}},
              {"store", {{"worldIndex", 4}, {"status", "playing"}}}},
         4},
        {"a damaged world", Json{{"store", {{"worldIndex", "far"}}}}, 0},
        {"damaged claims", Json::array({1, 2}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc()[IncentivizedAd::kPendingClaimsKey] = c.claims;
        EXPECT_EQ(IncentivizedAd::getCrashedWorld(), c.world);
    }
}

TEST_F(IncentivizedAdTest, AvailabilityAsksTheServiceForAVideoWhenNoneIsReady) {
    EXPECT_TRUE(IncentivizedAd::isAvailable("store"));
    EXPECT_TRUE(events_.empty());
    // Starts a service without a ready rewarded video, so the first question must be answered with
    // false.
    useAds(platform::AdsBehaviour{{}, {}, {false, {}}});
    EXPECT_FALSE(IncentivizedAd::isAvailable("Present_ad"));
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].second, (Json{{"place", "Present_ad"},
                                       {"reason", "RaveloHeyzap.isIncentivizedAdAvailable returned false"}}));
    // Asking is what triggers the fetch, so an offer that is unavailable now can become available:
    // 0.2 seconds later the same question gets true.
    EXPECT_EQ(ads_->service().calls().count("fetch"), 1u);
    game().advanceSeconds(0.2);
    EXPECT_TRUE(IncentivizedAd::isAvailable("Present_ad"));
}

}  // namespace
}  // namespace plimora
