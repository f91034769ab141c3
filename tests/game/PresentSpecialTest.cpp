// Special presents on the real packs: which perk a present offers and which creature, the offer popup
// and its two buttons, the grants after a watched video, the refuse path with its interstitial
// push-back, the per-day count across a change of the local date, and a grant that outlives its
// present. The videos come from the simulated ad service, and the player answers the claim popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/DisposalScope.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/PopUpComposer.h"
#include "game/PresentSpecial.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"

namespace plimora {
namespace {

using Json = platform::Json;

// 2026-03-14 12:00 UTC: noon, so the local date is the 14th in every time zone within 11 hours.
constexpr double kMarch14Noon = 1773489600;

// Runs each test against a booted game, with a simulated ad service and a wall clock stopped at a
// known noon. The fixture records every reported event and the extra data of each video shown. Its
// helpers then drive a present the way a player does, by holding it open, pressing a button in the
// offer and answering the popup that follows the video.
class PresentSpecialTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        doc()["isFirstPresentTutorialDone"] = true;
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord(), World::emptyRecord()});
        // Every event of the game is kept in the order reported. When a video is about to show,
        // the extra data is copied out of the pending claim in the document at that moment, so the
        // claim has to be stored before this event is reported or the copy comes out null.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
            if (name == "incentivized_video_ad_show_called")
                shown_.push_back(
                    doc()[IncentivizedAd::kPendingClaimsKey][PresentSpecial::kAdPlace]["extraData"]);
        };
        // The hold time is fixed here because holdOpen() presses for 0.6 seconds, which has to be
        // longer than this value for the present to open.
        Consts::PRESENT_CLICKING_TIME_SEC = 0.5;
        game().wallClock().set(kMarch14Noon);
        ads_ = std::make_unique<support::SimulatedAds>(game());
        ads_->rewarded().fetch.delay = std::chrono::milliseconds(10);
    }
    void TearDown() override {
        // The ad service is built on game(), so it has to go before the base class takes the game
        // down.
        ads_.reset();
        GameBootTest::TearDown();
    }
    // The video has ended: the player presses the button of the popup that answers it.
    void answerOutcomePopup(const char* button) {
        // Polls in steps of 0.05 seconds, at most 120 times, so a popup that never comes fails the
        // test after 6 game seconds instead of hanging it.
        for (int i = 0; i < 120 && !popupShown("incentivized"); ++i) game().advanceSeconds(0.05);
        ASSERT_NE(popupShown("incentivized"), nullptr) << "no outcome popup came";
        // Gives the popup time to finish opening, so that the button is at its final place when
        // its middle is worked out for the tap.
        game().advanceSeconds(0.5);
        engine::Entity* b = popupShown("incentivized")->entity()->findChild(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_NE(b->sprite(), nullptr);
        game().tap(middleOf(*b->sprite()));
    }
    // The claim popup of a full view (or of a resumed claim) has opened, unanswered.
    void waitForClaimPopup() {
        for (int i = 0; i < 120 && !popupShown("incentivized"); ++i) game().advanceSeconds(0.05);
        Popup* claim = popupShown("incentivized");
        ASSERT_NE(claim, nullptr) << "no claim popup came";
        // The popup after a video that was cut short has the same id but the button
        // incentivized_exit_ad, so finding the claim button proves that this is the claim.
        ASSERT_NE(claim->entity()->findChild("incentivized_claim"), nullptr);
        game().advanceSeconds(0.5);
    }
    std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& [n, params] : events_)
            if (n == name) out.push_back(params);
        return out;
    }
    // Taps are given in view coordinates, so the middle of the sprite's unscaled size is mapped
    // through its current position and scale. Work it out right before each use, since a moving
    // sprite makes an earlier result stale.
    static engine::Vec2 middleOf(const engine::Sprite& s) {
        return s.localToView({s.naturalWidth() / 2, s.naturalHeight() / 2});
    }
    static Popup* popupShown(const std::string& id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return p;
        return nullptr;
    }
    // Adds an unopened present of a stated perk, so no test depends on the random draw, and runs
    // two frames so that the present has started before it is touched.
    PresentSpecial& startedPresent(World& w, int perk) {
        PresentSpecial* p = w.addSpecialPresent(0.5, 0.6, perk, 0, false);
        EXPECT_NE(p, nullptr);
        game().frames(2);
        return *p;
    }
    // Holds the present open; the offer popup has finished opening.
    void holdOpen(PresentSpecial& p) {
        game().press(middleOf(p));
        game().advanceSeconds(0.6);
        game().release(middleOf(p));
        game().advanceSeconds(0.5);
    }
    // Takes a handle instead of a pointer, so a button that has already gone is reported as a
    // failure and is not dereferenced.
    void press(const core::Handle<engine::ImageSprite>& button) {
        ASSERT_NE(button.get(), nullptr);
        game().tap(middleOf(*button));
    }
    // The super creatures as the play scene starts them: the first ones bought (or not) and filled as
    // given and cooking, the others neither bought nor started.
    void superCreatures(std::initializer_list<std::pair<bool, double>> boughtAndFill) {
        // Walks the stored records and the given list side by side. With {{true, 0.2}, {false,
        // 0.1}} the first record is bought and filled to 0.2, the second is not bought and filled
        // to 0.1, both are cooking, and each later record is unbought, full and ready.
        auto given = boughtAndFill.begin();
        for (Json& r : doc()["superCreatures"]) {
            const bool stated = given != boughtAndFill.end();
            r["is_bought"] = stated && given->first;
            r["current_fill"] = stated ? given->second : 1.0;
            r["status"] = stated ? "cooking" : "ready";
            if (stated) ++given;
        }
        // The live super creatures are dropped and started again, because changing the document
        // alone would leave those of the previous case in play.
        SuperCreature::reset();
        SuperCreature::init();
    }

    // Name and parameters of every event since the last clear(). Tests that loop over cases clear
    // it first, so that their counts cover one case only.
    std::vector<std::pair<std::string, Json>> events_;
    // Each video asked for, by the extra data stored with its pending claim.
    std::vector<Json> shown_;
    std::unique_ptr<support::SimulatedAds> ads_;
};

// A super creature counts towards the refill only if it is bought and its fill is strictly below
// 0.5. So 0.2 with 0.5 is not enough, 0.2 with 0.49 is, and an unbought one at 0.1 never helps.
TEST_F(PresentSpecialTest, TheRefillIsOfferedOnlyWhileTwoBoughtSuperCreaturesAreBelowHalf) {
    World& w = boot_->showWorld(0);
    struct Case {
        const char* what;
        std::initializer_list<std::pair<bool, double>> creatures;
        bool refill;
    };
    const Case cases[] = {
        {"none bought", {{false, 0.1}, {false, 0.1}}, false},
        {"one bought below half", {{true, 0.2}, {false, 0.1}, {true, 0.9}}, false},
        {"two bought, one at half exactly", {{true, 0.2}, {true, 0.5}}, false},
        {"two bought below half", {{true, 0.2}, {true, 0.49}, {false, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        superCreatures(c.creatures);
        std::set<int> perks;
        // The perk is drawn when a present is constructed, so a single present proves nothing. The
        // set gathers the perks of 120 of them and has to equal the allowed perks exactly: one
        // missing fails as much as one too many.
        for (int i = 0; i < 120; ++i) {
            PresentSpecial present(&w);
            perks.insert(present.perk());
            EXPECT_EQ(present.presentType, PresentSpecial::perkName(present.perk()));
        }
        EXPECT_EQ(perks, (c.refill ? std::set<int>{0, 1, 2} : std::set<int>{0, 1}));
    }
}

// The expected level is the highest reached minus the offset, held between the lowest level of the
// world and the last row of the table. World 1 with 7 reached and offset 3 gives 4, which is
// raised to 6, and world 0 with 20 reached and offset 5 gives 15, since a world sets no upper
// limit.
TEST_F(PresentSpecialTest, TheCreatureOfferedIsBelowTheHighestReachedWithinTheWorldAndTheTable) {
    const int lastLevel = static_cast<int>(GameContext::gCreaturesConfig().size()) - 1;
    struct Case {
        int world;
        int reached;
        int offset;
        int expected;
    };
    const Case cases[] = {
        {1, 9, 1, 8},                      // one below the highest
        {0, 0, 1, 0},                      // never below the world's lowest level
        {1, 7, 3, 6},                      // world 1 starts at level 6
        {0, 20, 5, 15},                    // a level of another world
        {0, lastLevel + 9, 1, lastLevel},  // never past the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << ", reached " << c.reached);
        doc()["maxCreatureLevelReached"] = c.reached;
        Consts::PRESENT_SPECIAL_CREATURE = c.offset;
        World& w = boot_->showWorld(c.world);
        // A restored level is replaced by the rule when the present starts.
        PresentSpecial* p = w.addSpecialPresent(0.5, 0.6, PresentSpecial::kPerkCreature, 3, false);
        ASSERT_NE(p, nullptr);
        game().frames(2);
        // The present was added with level 3, which none of the cases expects, so a level that was
        // kept instead of worked out again would show here.
        EXPECT_EQ(p->creatureLevel, c.expected);
        EXPECT_EQ(p->creatureImage, Creature::configFor(c.expected)["image"].get<std::string>());
        boot_->leaveWorld();
    }
}

TEST_F(PresentSpecialTest, AWatchedVideoGrantsThePerkOnceAndCountsItForTheDay) {
    doc()["maxCreatureLevelReached"] = 3;
    World& w = boot_->showWorld(0);
    struct Case {
        int perk;
        // The type in the claimed event, which is not always the type in the extra data: the stars
        // perk reports speical_stars when claimed but stars in the offer events and in the video's
        // extra data.
        const char* type;
        Json extra;
    };
    const Case cases[] = {
        {PresentSpecial::kPerkCreature, "creature", Json{{"type", "creature"}, {"type_amount", 2}}},
        {PresentSpecial::kPerkStars, "speical_stars", Json{{"type", "stars"}, {"type_amount", 20}}},
        {PresentSpecial::kPerkRefill, "super_pobbo_refill", Json{{"type", "refill"}, {"type_amount", "all"}}},
    };
    // Counts across the cases, because all three run on one document and one date: the daily count
    // has to read 1, 2 and then 3.
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // With a single creature bought, a random draw would not offer the refill. The perk handed
        // to startedPresent() holds all the same, as the rule limits only the draw.
        superCreatures({{true, 0.1}, {false, 0.3}});
        events_.clear();
        shown_.clear();
        const double stars = Resources::stars.get();
        const std::size_t creatures = w.elements.size();
        PresentSpecial& p = startedPresent(w, c.perk);
        // The present is destroyed once its perk is granted. The handle then reads null, which is
        // how the test sees it go, while the reference p must not be used after that point.
        const core::Handle<engine::Component> handle(&p);
        holdOpen(p);
        ASSERT_NE(popupShown("present"), nullptr);
        EXPECT_TRUE(popupShown("present")->isDialog);
        EXPECT_TRUE(GameScene::isPreventMidroll);
        EXPECT_EQ(eventsNamed("present_offer_displayed"), (std::vector<Json>{Json{{"type", p.presentType}}}));
        w.saveState();
        EXPECT_EQ(doc()["worlds"][0]["specialPresents"][0]["is_opened"], true);  // a running offer is kept

        press(p.watchAdBtn);
        EXPECT_EQ(eventsNamed("present_offer_accepted").size(), 1u);
        // Longer than the 10 ms the simulated fetch takes, so the video has been fetched and asked
        // for by the time shown_ is read.
        game().advanceSeconds(0.2);
        EXPECT_EQ(shown_, std::vector<Json>{c.extra});
        EXPECT_EQ(p._incentivizedAd->extraEventsParams, c.extra);
        game().advanceSeconds(0.5);
        EXPECT_EQ(popupShown("present"), nullptr);
        ASSERT_NE(handle.get(), nullptr);  // waiting for the video

        answerOutcomePopup("incentivized_claim");
        // Leaves time for the effects of the grant to play out, such as the flight of the stars,
        // before the present, its record and the totals are checked.
        game().advanceSeconds(8);
        EXPECT_EQ(handle.get(), nullptr);
        EXPECT_TRUE(doc()["worlds"][0]["specialPresents"].empty());
        const auto claimed = eventsNamed("present_offer_claimed");
        ASSERT_EQ(claimed.size(), 1u);
        EXPECT_EQ(claimed[0]["type"], c.type);
        EXPECT_EQ(PresentSpecial::givenToday(), ++day);
        switch (c.perk) {
            case PresentSpecial::kPerkCreature:
                EXPECT_EQ(claimed[0]["value"], 2);
                ASSERT_EQ(w.elements.size(), creatures + 1);
                EXPECT_EQ(w.elements.back()->level, 2);
                break;
            case PresentSpecial::kPerkStars:
                EXPECT_EQ(claimed[0]["value"], 20);
                EXPECT_EQ(Resources::stars.get(), stars + 20);
                break;
            default:
                // For a refill the event carries the number of super creatures, although the extra
                // data says "all". The unbought one is filled as well, so every creature in the
                // list is checked.
                EXPECT_EQ(claimed[0]["value"], SuperCreature::creatures().size());
                for (const auto& sc : SuperCreature::creatures()) {
                    EXPECT_EQ(sc->status.get(), SuperCreature::STATUS_READY);
                    EXPECT_EQ(sc->currentFill.get(), 1);
                }
        }
    }
}

// Compares textures by identity with the composer's map, so the popup has to use the composed
// picture itself and not a lookalike. With 4 as the highest level reached, the creature offered is
// level 3, which is the number in the name of its claim picture.
TEST_F(PresentSpecialTest, TheOfferAndItsClaimStandOnTheirComposedPicturesWithTheirTexts) {
    doc()["maxCreatureLevelReached"] = 4;
    World& w = boot_->showWorld(0);
    struct Case {
        int perk;
        const char* offerPicture;
        const char* claimPicture;
    };
    const Case cases[] = {
        {PresentSpecial::kPerkCreature, "standard_bg", "claimPobbo3"},
        {PresentSpecial::kPerkStars, "getStars", "getStars"},
        {PresentSpecial::kPerkRefill, "getRefill", "claimRefill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offerPicture);
        PresentSpecial& p = startedPresent(w, c.perk);
        holdOpen(p);
        Popup* offer = popupShown("present");
        ASSERT_NE(offer, nullptr);
        const auto* picture = dynamic_cast<const engine::ImageSprite*>(offer->sprite());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->texture(), PopUpComposer::popupMap().at(c.offerPicture));
        const engine::Entity* texts = offer->entity()->findChild("present_texts");
        ASSERT_NE(texts, nullptr);
        EXPECT_GE(texts->childCount(), 2u);  // a title and a line at least
        if (c.perk == PresentSpecial::kPerkCreature) {
            // The watch button stands in the picture's lower right.
            const engine::Vec2 watch = middleOf(*p.watchAdBtn);
            const engine::Vec2 centre = middleOf(*picture);
            EXPECT_GT(watch.x, centre.x);
            EXPECT_GT(watch.y, centre.y);
            // The screenshot is written only when the environment variable names a file, so a
            // normal run leaves nothing behind.
            if (const char* out = std::getenv("PLIMORA_PRESENT_OFFER_SCREENSHOT")) game().screenshot(out);
        }

        IncentivizedAd& offered = *p._incentivizedAd;
        ASSERT_TRUE(offered.alternateBGTexture);
        // The texture is supplied by a function, and calling it is what composes the picture. The
        // call has to come before the lookup below, because at() throws for a name that is not in
        // the map yet.
        const engine::TexturePtr claim = offered.alternateBGTexture();  // composed when shown
        EXPECT_EQ(claim, PopUpComposer::popupMap().at(c.claimPicture));
        ASSERT_NE(offered.additionalClaimContent, nullptr);
        EXPECT_GE(offered.additionalClaimContent->childCount(), 2u);
        // Refusing clears away the offer and its present, so that popupShown("present") in the
        // next case finds the new offer and not this one.
        press(p.refuseButton);
        game().advanceSeconds(1);
    }
}

// World 1 starts at level 6, so a level 7 creature belongs there while world 0 is on screen. It is
// written to the record of world 1 with its position as a fraction of the stage, and the elements
// on screen stay as they were. Level 4 belongs to the world shown and becomes a live element.
TEST_F(PresentSpecialTest, ACreatureOfAnotherWorldGoesIntoThatWorldsRecordAndNotOnScreen) {
    doc()["maxCreatureLevelReached"] = 8;
    World& w = boot_->showWorld(0);
    const std::size_t before = w.elements.size();
    PresentSpecial::addPresentCreature(7, &w);
    game().frames(2);
    EXPECT_EQ(w.elements.size(), before);
    const Json& moved = doc()["worlds"][1]["creatures"];
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]["level"], 7);
    const auto area = WorldElement::playAreaFor(0);
    EXPECT_NEAR(moved[0]["pos_y"].get<double>(), area.top / Consts::HEIGHT,
                1e-6);  // the top of the play area
    EXPECT_LT(moved[0]["pos_x"].get<double>(), 0.2);

    PresentSpecial::addPresentCreature(4, &w);
    game().frames(2);
    ASSERT_EQ(w.elements.size(), before + 1);
    const WorldElement* here = w.elements.back();
    EXPECT_EQ(here->level, 4);
    EXPECT_GE(here->y, area.top);  // started at a height of the play area
}

TEST_F(PresentSpecialTest, AVideoNotWatchedToTheEndOrThatFailsGrantsNothing) {
    World& w = boot_->showWorld(0);
    for (const bool failsToShow : {false, true}) {
        SCOPED_TRACE(failsToShow ? "the video failed to show" : "not watched to the end");
        events_.clear();
        const double stars = Resources::stars.get();
        // The outcome is set before the offer is accepted, because the simulated service uses it
        // when the video is shown.
        ads_->rewarded().show =
            failsToShow ? platform::AdShowOutcome::Fail : platform::AdShowOutcome::ClosedEarly;
        PresentSpecial& p = startedPresent(w, PresentSpecial::kPerkStars);
        const core::Handle<engine::Component> handle(&p);
        holdOpen(p);
        press(p.watchAdBtn);
        game().advanceSeconds(0.2);
        // Only a video that was cut short brings up a popup to answer. One that fails to show
        // reaches the present directly, so waiting for a popup there would time out.
        if (!failsToShow) {
            // The cut video's popup: its button answers the present.
            answerOutcomePopup("incentivized_exit_ad");
            game().advanceSeconds(0.1);
        }
        game().frames(2);
        EXPECT_EQ(handle.get(), nullptr);
        EXPECT_TRUE(doc()["worlds"][0]["specialPresents"].empty());
        // Only a failed video bursts the present.
        const bool burst = game().find("present_cloud") != nullptr;
        EXPECT_EQ(burst, failsToShow);
        // Gives a late grant the chance to arrive, so the checks that follow prove that none comes
        // and not merely that none has come yet.
        game().advanceSeconds(3);
        EXPECT_TRUE(eventsNamed("present_offer_claimed").empty());
        EXPECT_EQ(Resources::stars.get(), stars);
        EXPECT_EQ(PresentSpecial::givenToday(), 0);
    }
}

TEST_F(PresentSpecialTest, WithoutAnAdServiceNoVideoShowsAndThePresentGoes) {
    World& w = boot_->showWorld(0);
    PresentSpecial& p = startedPresent(w, PresentSpecial::kPerkCreature);
    // The service goes only after the present has started, so the offer still opens and the lack
    // of a video is first met when the watch button is pressed.
    ads_.reset();
    const core::Handle<engine::Component> handle(&p);
    holdOpen(p);
    press(p.watchAdBtn);
    game().advanceSeconds(0.5);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_FALSE(GameScene::isPreventMidroll);
    EXPECT_EQ(PresentSpecial::givenToday(), 0);
}

// Refusing raises the time left until the next interstitial to at least 30 seconds and never
// shortens it: 20 left becomes 30, 0 becomes 30, and 40 stays 40.
TEST_F(PresentSpecialTest, RefusingClosesTheOfferAndKeepsInterstitialsAwayForThirtySeconds) {
    World& w = boot_->showWorld(0);
    const double interval = GameContext::getNextMidrollThreshold();
    // The cases set midrollDT to the interval minus the time left, at most 40 seconds, so a
    // shorter interval would make the clock negative.
    ASSERT_GT(interval, 40);
    struct Case {
        double remaining;
        double expectedRemaining;
    };
    for (const Case c : {Case{20, 30}, Case{40, 40}, Case{0, 30}}) {
        SCOPED_TRACE(c.remaining);
        events_.clear();
        PresentSpecial& p = startedPresent(w, PresentSpecial::kPerkStars);
        const core::Handle<engine::Component> handle(&p);
        holdOpen(p);
        // midrollDT counts up towards the interval. For 20 seconds left it is set to the interval
        // minus 20, and after the refusal it has to stand near the interval minus 30.
        GameScene::midrollDT = interval - c.remaining;
        press(p.refuseButton);
        press(p.watchAdBtn);  // too late: the offer was refused
        EXPECT_EQ(eventsNamed("present_offer_rejected"), (std::vector<Json>{Json{{"type", "stars"}}}));
        EXPECT_TRUE(eventsNamed("present_offer_accepted").empty());
        game().advanceSeconds(0.3);
        EXPECT_FALSE(GameScene::isPreventMidroll);
        // The tolerance of half a second covers the 0.3 seconds of play since the refusal.
        EXPECT_NEAR(interval - GameScene::midrollDT, c.expectedRemaining, 0.5);
        ASSERT_NE(handle.get(), nullptr);  // it bursts 300 ms after the popup closed
        game().advanceSeconds(0.3);
        EXPECT_EQ(handle.get(), nullptr);
        EXPECT_EQ(popupShown("present"), nullptr);
        EXPECT_TRUE(shown_.empty());
        EXPECT_EQ(PresentSpecial::givenToday(), 0);
    }
}

// The record holds an unopened stars present and an opened refill. With a video available both
// return. Without one the unopened present is dropped, while the opened one is kept because the
// player had already opened it.
TEST_F(PresentSpecialTest, ARestoredPresentKeepsItsPerkAndAnOpenedOneComesBackWithoutAVideo) {
    Json r = World::emptyRecord();
    r["specialPresents"] = Json::array({
        Json{{"pos_x", 0.3}, {"pos_y", 0.6}, {"perk", 1}, {"creature_level", 0}, {"is_opened", false}},
        Json{{"pos_x", 0.6}, {"pos_y", 0.7}, {"perk", 2}, {"creature_level", 0}, {"is_opened", true}},
    });
    struct Case {
        const char* what;
        bool video;
        std::vector<int> perks;
    };
    for (const Case& c : {Case{"with a video", true, {1, 2}}, Case{"without one", false, {2}}}) {
        SCOPED_TRACE(c.what);
        // Starting the world rewrites its record, so each case puts the full one back first.
        doc()["worlds"][0] = r;
        // The old service is destroyed before a new one is built, so two of them never work on the
        // same game at once.
        ads_.reset();
        if (c.video) ads_ = std::make_unique<support::SimulatedAds>(game());
        boot_->showWorld(0);
        game().frames(2);
        std::vector<int> perks;
        for (const Json& s : doc()["worlds"][0]["specialPresents"]) {
            perks.push_back(s["perk"].get<int>());
            EXPECT_EQ(s["is_opened"], false);  // it starts unopened
        }
        EXPECT_EQ(perks, c.perks);
        boot_->leaveWorld();
    }
    // Its offer events name the restored perk, whatever its construction drew.
    doc()["worlds"][0] = r;
    ads_.reset();
    ads_ = std::make_unique<support::SimulatedAds>(game());
    World& w = boot_->showWorld(0);
    game().frames(2);
    PresentSpecial* restored = nullptr;
    for (WorldElement* e : w.elements)
        if (auto* s = dynamic_cast<PresentSpecial*>(e); s && s->perk() == PresentSpecial::kPerkStars)
            restored = s;
    ASSERT_NE(restored, nullptr);
    // Drops what was reported while the world started, so the comparison below sees the events of
    // this one offer only.
    events_.clear();
    holdOpen(*restored);
    EXPECT_EQ(eventsNamed("present_offer_displayed"), (std::vector<Json>{Json{{"type", "stars"}}}));
}

TEST_F(PresentSpecialTest, TheDailyCountStartsAgainOnANewLocalDateAndReadsDamageAsNought) {
    EXPECT_EQ(PresentSpecial::givenToday(), 0);
    const std::string today = doc()["specialPresentsDate"].get<std::string>();
    EXPECT_EQ(today, "20260314");
    PresentSpecial::increaseGivenToday();
    PresentSpecial::increaseGivenToday();
    EXPECT_EQ(PresentSpecial::givenToday(), 2);
    game().wallClock().set(kMarch14Noon + 6 * 3600);  // still the 14th
    EXPECT_EQ(PresentSpecial::givenToday(), 2);
    // The first read on the new date returns 0 and also moves the stored date on, with no increase
    // in between. The count and its date therefore change together.
    game().wallClock().set(kMarch14Noon + 24 * 3600);
    EXPECT_EQ(PresentSpecial::givenToday(), 0);
    EXPECT_EQ(doc()["specialPresentsDate"], "20260315");

    core::LogCapture log;
    // Text, a negative number, a fraction and an array are each read as 0, and the stored value is
    // replaced by 0 too, so the damage is not met again on the next read.
    for (const Json& damaged : {Json("three"), Json(-2), Json(1.5), Json::array()}) {
        SCOPED_TRACE(damaged.dump());
        doc()["specialPresentsGivenToday"] = damaged;
        EXPECT_EQ(PresentSpecial::givenToday(), 0);
        EXPECT_EQ(doc()["specialPresentsGivenToday"], 0);
    }
    EXPECT_TRUE(log.contains("specialPresentsGivenToday", core::LogLevel::Error));
    // A missing count is read as 0 in the same way as a damaged one.
    doc().erase("specialPresentsGivenToday");
    EXPECT_EQ(PresentSpecial::givenToday(), 0);
}

TEST_F(PresentSpecialTest, AVideoWatchedAfterThePresentWentStillGrants) {
    World& w = boot_->showWorld(0);
    PresentSpecial& p = startedPresent(w, PresentSpecial::kPerkStars);
    holdOpen(p);
    press(p.watchAdBtn);
    game().advanceSeconds(0.2);
    ASSERT_EQ(shown_.size(), 1u);
    const double stars = Resources::stars.get();
    // This destroys the world and the present with it, so w and p must not be used from here on.
    // The grant has to come from the claim alone, without the object that made the offer.
    boot_->leaveWorld();  // the world goes while the video runs
    answerOutcomePopup("incentivized_claim");
    EXPECT_EQ(Resources::stars.get(), stars + 20);
    EXPECT_EQ(PresentSpecial::givenToday(), 1);
    EXPECT_EQ(eventsNamed("present_offer_claimed").size(), 1u);
}

// The reward and the end of its claim have to reach storage together. If the claim ended first, a
// kill in between would lose the stars, and if the stars were stored first, the claim would pay
// them a second time after a restart.
TEST_F(PresentSpecialTest, ClaimedStarsAreStoredWithTheClaimsEndBeforeTheyHaveFlown) {
    World& w = boot_->showWorld(0);
    PresentSpecial& p = startedPresent(w, PresentSpecial::kPerkStars);
    holdOpen(p);
    press(p.watchAdBtn);
    game().advanceSeconds(0.2);
    ASSERT_EQ(shown_.size(), 1u);
    const double stars = Resources::stars.get();
    answerOutcomePopup("incentivized_claim");
    game().frames(1);
    // A kill now, with the stars still in the air, must find them stored and the claim gone.
    const Json stored = boot_->storedDocument();
    EXPECT_EQ(stored["stars"], stars + 20);
    EXPECT_TRUE(!stored.contains("incentivizedToClaim") || stored["incentivizedToClaim"].empty());
    game().advanceSeconds(8);
    EXPECT_EQ(Resources::stars.get(), stars + 20) << "the flight adds nothing more";
}

// No button is pressed here, so the removal of the present itself has to close the popup and clear
// isPreventMidroll. If the flag stayed set, interstitials would remain held back after the offer
// had gone.
TEST_F(PresentSpecialTest, AnOfferLeftOpenGoesWithItsPresentAndAllowsInterstitialsAgain) {
    World& w = boot_->showWorld(0);
    PresentSpecial& p = startedPresent(w, PresentSpecial::kPerkStars);
    holdOpen(p);
    ASSERT_NE(popupShown("present"), nullptr);
    boot_->leaveWorld();
    game().advanceSeconds(0.5);
    EXPECT_EQ(popupShown("present"), nullptr);
    EXPECT_FALSE(GameScene::isPreventMidroll);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(PresentSpecialTest, AClaimPopupKilledOpenIsOfferedAgainUntilItsPerkIsPaidOnce) {
    struct Case {
        int perk;
        const char* what;
    };
    for (const Case c :
         {Case{PresentSpecial::kPerkCreature, "creature"}, Case{PresentSpecial::kPerkStars, "stars"},
          Case{PresentSpecial::kPerkRefill, "refill"}}) {
        SCOPED_TRACE(c.what);
        // Order matters: the service is built on the game that boot_ owns, so it goes first. The
        // new boot starts with a new document, which is why the settings made in SetUp() are
        // repeated below.
        ads_.reset();
        boot_.reset();  // a fresh player for each perk
        boot_ = std::make_unique<support::GameBoot>();
        Consts::PRESENT_CLICKING_TIME_SEC = 0.5;
        doc()["isFirstEggTutorialDone"] = true;
        doc()["isFirstMergeTutorialDone"] = true;
        doc()["isFirstPresentTutorialDone"] = true;
        doc()["gotFirstEgg"] = true;
        doc()["maxCreatureLevelReached"] = 3;
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        game().wallClock().set(kMarch14Noon);
        ads_ = std::make_unique<support::SimulatedAds>(game());
        superCreatures({{true, 0.1}, {true, 0.2}});
        const double stars = Resources::stars.get();
        // Claims are resumed through the real play scene, so this test starts that scene after
        // every restart instead of showing a single world.
        const auto startPlay = [this] {
            boot_->startPlayScene();
            game().frames(2);
        };
        startPlay();
        World* w = GameScene::currentWorld();
        ASSERT_NE(w, nullptr);
        PresentSpecial& p = startedPresent(*w, c.perk);
        game().advanceSeconds(1.1);  // the play clock writes the world's record
        holdOpen(p);
        press(p.watchAdBtn);
        // A fatal assertion inside a helper leaves only the helper. The macro ends the test as
        // well, so it does not go on without a popup.
        ASSERT_NO_FATAL_FAILURE(waitForClaimPopup());  // watched to the end, not yet claimed

        // Killed with the claim popup open, after the full view and then after its resume.
        for (const char* when : {"after the full view", "after the resume"}) {
            SCOPED_TRACE(when);
            ads_.reset();
            // The restart loses everything that was only in memory, so w and p are invalid from
            // here on. What comes back, the open claim included, is read from the stored document.
            boot_->crashAndRestart();
            ads_ = std::make_unique<support::SimulatedAds>(game());
            startPlay();
            ASSERT_NO_FATAL_FAILURE(waitForClaimPopup());
            EXPECT_EQ(PresentSpecial::givenToday(), 0) << "nothing paid yet";
        }
        answerOutcomePopup("incentivized_claim");
        game().frames(1);
        // Checks storage and not the live game, because only what is stored survives the next
        // kill. It runs right after the claim and again after one more restart, so a perk paid
        // twice would show in the second run.
        const auto paid = [&] {
            const Json stored = boot_->storedDocument();
            EXPECT_EQ(stored["specialPresentsGivenToday"], 1);
            EXPECT_FALSE(stored[IncentivizedAd::kPendingClaimsKey].contains(PresentSpecial::kAdPlace));
            switch (c.perk) {
                case PresentSpecial::kPerkCreature: {
                    std::size_t n = 0;
                    // With 3 as the highest level reached the creature offered is level 2, and the
                    // world began empty, so exactly one creature of that level has to be stored.
                    for (const Json& creature : stored["worlds"][0]["creatures"])
                        n += creature["level"] == 2 ? 1 : 0;
                    EXPECT_EQ(n, 1u);
                    break;
                }
                case PresentSpecial::kPerkStars:
                    EXPECT_EQ(stored["stars"], stars + Consts::PRESENT_SPECIAL_STARS);
                    break;
                default:
                    for (const Json& r : stored["superCreatures"]) EXPECT_EQ(r["current_fill"], 1);
            }
        };
        paid();

        ads_.reset();
        boot_->crashAndRestart();
        ads_ = std::make_unique<support::SimulatedAds>(game());
        startPlay();
        // Gives a claim that is still pending time to open its popup, so finding none means that
        // the claim is really over.
        game().advanceSeconds(2);
        EXPECT_EQ(popupShown("incentivized"), nullptr) << "paid once";
        paid();
        ads_.reset();
    }
}

}  // namespace
}  // namespace plimora
