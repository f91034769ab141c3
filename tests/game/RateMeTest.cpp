// The rate question on the booted play scene: when it comes by itself, what each answer does (review
// page, feedback mail, nothing), that only the first answer counts, and the feedback popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/SoundSystem.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/RateMe.h"
#include "game/TopBar.h"
#include "platform/SimulatedUrlOpener.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Boots the game for each test and replaces the services that the rate question reaches outward
// through: reported events land in a list and opened addresses go to a simulated opener. The tests
// then drive real taps and game time, and compare the open popups, the stored document, the events
// and the addresses.
class RateMeTest : public support::GameBootTest {
  protected:
    // The base set-up comes first because it boots the game whose services and document are
    // changed here. The lambdas hold the fixture's own pointer, so these services are usable just
    // while the fixture lives.
    void SetUp() override {
        GameBootTest::SetUp();
        // A match at position 0 keeps names that start with "rate", such as "rate" and
        // "rate_show", along with "feedback". Everything else the scene reports is dropped, so a
        // test can compare the whole list without knowing about unrelated events.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            if (name.rfind("rate", 0) == 0 || name == "feedback") events.emplace_back(name, params);
        };
        GameContext::services.openUrl = [this](const std::string& url) { return opener.open(url); };
        GameContext::services.platformMaker = "Android (test phone)";
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
    }

    // Kept apart from the set-up so that a test can first store the play time or the mail address
    // the scene is to start with. The question's conditions can also be tested with no scene
    // running at all.
    void play() {
        boot_->startPlayScene();
        game().frames(2);
        game().setDesignMapping(1);
    }
    // Coarse frames for the popups' animations, which only need to have ended.
    void settle(double seconds) { game().frames(static_cast<int>(std::lround(seconds * 10)), 0.1f); }
    // Opens the question whether or not it is due, and lets the opening animation end: 0.6 s is
    // six frames of 0.1 s. The assertion shows that it is the single popup on the stack.
    void openForced() {
        RateMe::showPopup(true);
        settle(0.6);
        ASSERT_EQ(openIds(), std::vector<std::string>{"rate"});
    }
    engine::Sprite& sprite(std::string_view name) {
        engine::Sprite* found = game().require(name).sprite();
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Aims at the middle of the picture in its own coordinates and maps that to the view, so the
    // tap lands whatever the sprite's position and scale are.
    void tap(std::string_view name) {
        const engine::Sprite& s = sprite(name);
        game().tap(s.localToView({s.naturalWidth() / 2, s.naturalHeight() / 2}));
    }
    // Stars are counted from 1 while the sprites are numbered from 0: five stars tap
    // "rate_star_4".
    void tapStar(int stars) { tap("rate_star_" + std::to_string(stars - 1)); }
    // Reading the whole stack lets a test state in one comparison which popup is open and that no
    // other is.
    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.first);
        return names;
    }
    // Counts over every sound request recorded so far, so a caller takes the count before and
    // after a step and compares the difference.
    int clicks() {
        int n = 0;
        for (const auto& r : game().sound().requests())
            if (r.sound == "button_click") ++n;
        return n;
    }
    // Saves a picture just when the folder is given in the environment; an ordinary run writes no
    // file.
    static void shot(const char* file, support::HeadlessGame& g) {
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            g.screenshot(std::filesystem::path(dir) / file);
    }

    // Name and parameters in the order of reporting. Tests clear it after a preparing step, so
    // that index 0 is the first event of the step under test.
    std::vector<std::pair<std::string, Json>> events;
    platform::SimulatedUrlOpener opener{platform::UrlOpenerBehaviour{}};
};

// Asks for the decision directly, without a play scene, so that the clocks hold exactly the values
// of each row.
TEST_F(RateMeTest, TheQuestionIsDueOnceAfterThePlayTimeAndAMinuteOfThisRun) {
    struct Case {
        double played;
        Json rateCount;  // null: missing
        double session;
        Json rated;  // null: missing
        double rateTime;
        bool due;
    };
    // Both limits are inclusive: 3600 s played with 60 s in this run is due, while 3599 s or 59.9
    // s is not. A count of 1 or a stored true in "rated" refuses although both times are reached;
    // a stored false does not.
    const Case cases[] = {
        {3600, nullptr, 60, nullptr, 3600, true},
        {3599, nullptr, 60, nullptr, 3600, false},
        {3600, nullptr, 59.9, nullptr, 3600, false},
        {3600, 1, 60, nullptr, 3600, false},
        {3600, 0, 60, true, 3600, false},
        {3600, 0, 60, false, 3600, true},
        // A configured rate time of ten minutes.
        {600, 0, 60, nullptr, 600, true},
    };
    // A granted row leaves a count of 1 and a time in the document, which would refuse the next
    // row, so the three keys are erased before each row's own values go in.
    for (const auto& c : cases) {
        doc()["currentTimePlayed"] = c.played;
        doc().erase("rateCount");
        doc().erase("rated");
        doc().erase("rateLastTime");
        if (!c.rateCount.is_null()) doc()["rateCount"] = c.rateCount;
        if (!c.rated.is_null()) doc()["rated"] = c.rated;
        GameScene::sessionDT = c.session;
        Consts::RATE_TIME = c.rateTime;
        // The count expected after a refusal: the stored one, or 0 where it was missing, because
        // even a refused call leaves a count in the document.
        const Json before = c.rateCount.is_null() ? Json(0) : c.rateCount;
        ASSERT_EQ(RateMe::isShowPopup(), c.due) << c.played << " s played, " << c.session << " s this run";
        if (c.due) {
            EXPECT_EQ(doc()["rateCount"], 1);
            EXPECT_DOUBLE_EQ(doc()["rateLastTime"].get<double>(), game().wallClock().seconds());
            // Asking is not a plain query: the granting call has just raised the count to 1, so
            // the same question at the same times now gets a no.
            EXPECT_FALSE(RateMe::isShowPopup()) << "granted once per document";
        } else {
            EXPECT_EQ(doc()["rateCount"], before) << "a missing count starts at 0";
            EXPECT_FALSE(doc().contains("rateLastTime"));
        }
    }
}

// Follows the showing from the frame that grants it to the popup on the screen, with another popup
// in the way.
TEST_F(RateMeTest, ThePlaySceneOpensItWhenDueAndAfterThePopupsHaveClosed) {
    doc()["currentTimePlayed"] = 3600;
    play();
    // Set after the scene has started and just short of the limit, so that the one frame that
    // follows leaves it under 60 s. The full second run later, with the store popup open, carries
    // it across.
    GameScene::sessionDT = 59.9;
    game().frames(1);
    EXPECT_TRUE(openIds().empty()) << "not in the first minute of the run";

    // A popup is open when the question becomes due: it waits until the stack has emptied, then a second.
    auto entity = engine::Entity::create("popup_store");
    entity->emplace<engine::FillSprite>(engine::Color{40, 40, 40, 255}, 200.f, 200.f);
    // The reference is taken before the entity is moved into the manager, since the test needs it
    // later to close the popup.
    auto& store = entity->emplace<Popup>("store");
    PopupManager::instance()->show(std::move(entity));
    game().advanceSeconds(1);
    EXPECT_EQ(doc()["rateCount"], 1) << "granted on the first due frame";
    EXPECT_TRUE(events.empty()) << "nothing reported while it waits";
    // The wait starts anew from the emptied stack: nothing is open 0.8 s after this call, and the
    // question stands there at 1.3 s.
    store.close();
    game().advanceSeconds(0.8);
    EXPECT_TRUE(openIds().empty());
    game().advanceSeconds(0.5);
    EXPECT_EQ(openIds(), std::vector<std::string>{"rate"});
    // Stops the test if nothing was reported, because the next lines read the first entry.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "rate_show");
    EXPECT_EQ(events[0].second, (Json{{"count", 1}}));
    game().advanceSeconds(1);
    shot("rate_question.png", game());

    // A dialog: neither the back key nor the overlay closes it.
    game().back();
    PopupManager::instance()->clickOverlay();
    game().advanceSeconds(1);
    EXPECT_EQ(openIds(), std::vector<std::string>{"rate"});
}

// A world change holds the question back just as an open popup does, and the same second of
// waiting follows its end.
TEST_F(RateMeTest, TheRateQuestionWaitsForAWorldChangeToEnd) {
    doc()["currentTimePlayed"] = 3600;
    play();
    GameScene::isWorldChanging = true;
    GameScene::sessionDT = 60;
    game().frames(1);
    // Two seconds are longer than the usual wait, so an empty stack here means that the change
    // itself blocks the showing.
    game().advanceSeconds(2);
    EXPECT_TRUE(openIds().empty());
    // The flag is lowered before the signal goes out, so a listener that reads it finds the change
    // finished. From there 0.9 s is too early, and 1.2 s is enough.
    GameScene::isWorldChanging = false;
    GameScene::worldChanged.emit(0, 1);
    game().advanceSeconds(0.9);
    EXPECT_TRUE(openIds().empty());
    game().advanceSeconds(0.3);
    EXPECT_EQ(openIds(), std::vector<std::string>{"rate"});
}

// The same question can be on its way twice, once waiting to show by itself and once opened by
// hand. An answer to the second must cancel the first, whether it is a rating or a refusal.
TEST_F(RateMeTest, AnAnswerFromTheSoundMenuDropsTheShowingThatWaitedForIt) {
    doc()["currentTimePlayed"] = 3600;
    play();
    const struct {
        const char* what;
        int stars;  // 0: not now
    } answers[] = {{"three stars", 3}, {"not now", 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        // The first round leaves a count and an answer behind, and either could keep the question
        // from falling due in the second round.
        doc()["rateCount"] = 0;
        doc().erase("rated");
        events.clear();
        // The question falls due while the sound menu is open, and waits for it.
        GameScene::topBar->showSoundMenu();
        game().advanceSeconds(0.5);
        GameScene::sessionDT = 60;
        // One frame is enough to grant the showing and raise the count, but the open sound menu
        // keeps it from being shown or reported.
        game().frames(1);
        ASSERT_EQ(doc()["rateCount"], 1);
        ASSERT_TRUE(events.empty());

        // The player opens it from the menu and answers within the second the waiting showing waits.
        tap("sound_rate");
        // These 160 ms, one frame and the 0.4 s after it stay well under a second, so the answer
        // arrives while the first showing is still pending.
        game().advanceTime(core::Milliseconds(160));
        game().frames(1);
        settle(0.4);
        ASSERT_EQ(openIds(), std::vector<std::string>{"rate"});
        if (a.stars > 0) {
            tapStar(a.stars);
            tap("rate_button");
        } else {
            tap("not_now_button");
        }
        // Four seconds go far beyond the one-second wait; a showing that had not been dropped
        // would have opened by now.
        game().advanceSeconds(4);
        EXPECT_TRUE(openIds().empty()) << "the question is not asked again";
        const auto names = eventNames();
        // The single report belongs to the showing opened from the menu; a second one would mean
        // that the waiting showing came through too.
        EXPECT_EQ(std::count(names.begin(), names.end(), "rate_show"), 1);
        EXPECT_EQ(doc()["rated"], a.stars > 0);
    }
}

// Runs each combination of stars, button and platform through the open popup, and checks the
// stored answer, the popup left open, the reported event and the opened address.
TEST_F(RateMeTest, EachAnswerRatesAndOpensWhatItShould) {
    play();
    struct Case {
        int stars;  // 0: none chosen
        bool rateButton;
        bool android;
        Json rated;  // null: unchanged (missing)
        std::vector<std::string> openAfter;
        std::vector<std::string> urls;
    };
    const std::string playPage = "market://details?id=com.brambix.plimora&reviewId=0";
    const std::string otherPage =
        "https://itunes.apple.com/WebObjects/MZStore.woa/wa/"
        "viewContentsUserReviews?onlyLatestVersion=false&type=Purple+Software&id=1293847561";
    // Five or four stars open the platform's review page, three just store the answer, and two or
    // one lead on to the feedback popup. The rate button without a star changes nothing and leaves
    // the question open. "Not now" stores false even with four stars chosen.
    const Case cases[] = {
        {5, true, true, true, {}, {playPage}},   {4, true, false, true, {}, {otherPage}},
        {3, true, true, true, {}, {}},           {2, true, true, true, {"feedback"}, {}},
        {1, true, true, true, {"feedback"}, {}}, {0, true, true, nullptr, {"rate"}, {}},
        {0, false, true, false, {}, {}},         {4, false, true, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + (c.rateButton ? " stars, rate" : " stars, not now"));
        doc().erase("rated");
        events.clear();
        // The opener keeps its addresses over the whole test, so a row compares just those added
        // after this point.
        const std::size_t urlsBefore = opener.opened().size();
        GameContext::services.platformMaker = c.android ? "Android (test phone)" : "Desktop";
        openForced();
        // Opening has itself reported an event; dropping it leaves the answer's own events to
        // compare.
        events.clear();
        if (c.stars > 0) tapStar(c.stars);
        tap(c.rateButton ? "rate_button" : "not_now_button");
        settle(0.6);
        if (c.rated.is_null()) {
            EXPECT_FALSE(doc().contains("rated"));
        } else {
            EXPECT_EQ(doc()["rated"], c.rated);
        }
        EXPECT_EQ(openIds(), c.openAfter);
        // A rating is reported when the rate button is pressed with at least one star; "not now"
        // reports nothing, whatever is lit.
        const bool rated = c.rateButton && c.stars > 0;
        EXPECT_EQ(eventNames(), rated ? std::vector<std::string>{"rate"} : std::vector<std::string>{});
        if (rated) {
            EXPECT_EQ(events[0].second, (Json{{"stars", c.stars}}));
        }
        EXPECT_EQ(std::vector<std::string>(opener.opened().begin() + static_cast<long>(urlsBefore),
                                           opener.opened().end()),
                  c.urls);
        // Some rows end with the question or the feedback popup still open, and the next opening
        // expects to find its own popup alone.
        PopupManager::instance()->clear(true);
        game().frames(2);
    }
}

// The answer is fixed by the first button, but the stars are read when its delay ends. Two stars
// alone would lead to the feedback popup; raised to five in time, they open a review page.
TEST_F(RateMeTest, OnlyTheFirstAnswerCountsWhileTheStarsStillChangeIt) {
    play();
    openForced();
    events.clear();
    tapStar(2);
    tap("rate_button");
    // Within the answer's 100 ms (a frame a press or release): another answer is ignored, a star changes
    // what is reported.
    tap("not_now_button");
    const engine::Sprite& fifth = sprite("rate_star_4");
    // A press without its release is enough to set the star and takes one frame less than a tap,
    // which helps it fall inside the delay.
    game().press(fifth.localToView({fifth.naturalWidth() / 2, fifth.naturalHeight() / 2}));
    settle(1);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"rate"});
    EXPECT_EQ(events[0].second, (Json{{"stars", 5}}));
    EXPECT_EQ(doc()["rated"], true);
    EXPECT_EQ(opener.opened().size(), 1u) << "one review page";
    EXPECT_TRUE(openIds().empty());
}

// Goes through three openings: closed by the back key, closed by its button, and answered with a
// mail.
TEST_F(RateMeTest, TheFeedbackPopupClosesByBackKeyOrButtonAndItsButtonWritesAMail) {
    GameContext::settings.feedbackMailAddress = "hello@example.org";
    play();
    RateMe::showFeedbackPopup(true);
    game().advanceSeconds(1);
    ASSERT_EQ(openIds(), std::vector<std::string>{"feedback"});
    game().back();
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty()) << "not a dialog";

    RateMe::showFeedbackPopup(true);
    game().advanceSeconds(1);
    // Earlier taps may already have made the click sound, so the close button is measured by the
    // difference.
    const int clicksBefore = clicks();
    tap("feedback_close");
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty());
    EXPECT_EQ(clicks() - clicksBefore, 1);
    EXPECT_TRUE(opener.opened().empty()) << "closing sends no mail";

    RateMe::showFeedbackPopup(true);
    game().advanceSeconds(1);
    tap("feedback_button");
    // A second press before the popup has gone must neither report again nor open a second mail.
    tap("feedback_button");
    ASSERT_EQ(eventNames(), std::vector<std::string>{"feedback"}) << "the first press only";
    EXPECT_EQ(events[0].second, (Json{{"from", "rate"}}));
    EXPECT_TRUE(opener.opened().empty()) << "the mail waits 100 ms";
    game().advanceSeconds(1);
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"mailto:hello@example.org?Subject=Plimora feedback"});
    EXPECT_TRUE(openIds().empty());
}

}  // namespace
}  // namespace plimora
