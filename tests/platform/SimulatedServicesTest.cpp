// Attribution, game services, share sheet, tracker, URL opener and the platform-maker text.
#include <gtest/gtest.h>

#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "platform/Platform.h"
#include "support/RunRestart.h"

using namespace std::chrono_literals;
using platform::Answer;

namespace {

// The directory is declared before the run, so it still exists while the run is being destroyed.
// Table tests build one of these per case, which keeps scripted behaviour and call logs from
// carrying over.
struct ServiceRun {
    support::TempDir dir;
    support::RunRestart run{dir.path()};
    platform::PhoneServices& services() { return run.services(); }
};

}  // namespace

TEST(SimulatedInstallAttribution, DeliversItsDataOnceAfterStartAndRequest) {
    struct Case {
        const char* name;
        std::optional<std::string> data;
        bool start;
        std::vector<std::string> expected;
    };
    // Data arrives only if there is some and start() came first. The last case has data, "{}", but
    // skips start(), so its requests stay unanswered.
    const Case cases[] = {
        {"delivered",
         std::string(R"({"af_sub5":"key-1","pid":"web"})"),
         true,
         {R"({"af_sub5":"key-1","pid":"web"})"}},
        {"never delivered", std::nullopt, true, {}},
        {"asked before start", std::string("{}"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceRun r;
        auto& attribution = r.services().attribution();
        attribution.behaviour().conversionData = c.data;
        std::vector<std::string> heard;
        auto connection =
            attribution.conversionDataLoaded.connect([&](const std::string& text) { heard.push_back(text); });
        if (c.start) attribution.start("Tq8ZmWn4vKoLyP1sRdXa7G", "id1293847561");
        attribution.reportLaunch();
        attribution.requestConversionData();
        // The second request must not bring a second delivery: the expected list for the delivered
        // case holds the text once.
        attribution.requestConversionData();
        EXPECT_TRUE(heard.empty());
        r.run.advance(10s, 100ms);
        EXPECT_EQ(heard, c.expected);
        if (c.start) {
            EXPECT_EQ(attribution.calls().last("start")->args["developerKey"], "Tq8ZmWn4vKoLyP1sRdXa7G");
        }
    }
}

TEST(SimulatedInstallAttribution, TestsCanDeliverAnyTextAtAnyTime) {
    ServiceRun r;
    std::vector<std::string> heard;
    auto connection = r.services().attribution().conversionDataLoaded.connect(
        [&](const std::string& t) { heard.push_back(t); });
    // deliver() bypasses the script: it needs no start, no request and no advance of time, and the
    // signal has fired by the time it returns. The text is passed on as it is, without being
    // checked as JSON.
    r.services().attribution().deliver("not json at all");
    EXPECT_EQ(heard, std::vector<std::string>{"not json at all"});
}

TEST(SimulatedGameServices, SignInAnswersAsScripted) {
    struct Case {
        bool supported;
        Answer answer;
        std::vector<std::string> expected;
        bool signedIn;
    };
    // Each case makes two sign-in requests. A supported service answers them together, once or not
    // at all, while an unsupported one gives two failures, even though the scripted answer is Ok.
    const Case cases[] = {
        {true, Answer::Ok, {"signedIn"}, true},
        {true, Answer::Fail, {"signInFailed:sign-in failed"}, false},
        {true, Answer::Never, {}, false},
        // Without the service every request is refused on its own.
        {false,
         Answer::Ok,
         {"signInFailed:game services not available", "signInFailed:game services not available"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        ServiceRun r;
        auto& games = r.services().gameServices();
        games.behaviour().supported = c.supported;
        games.behaviour().signIn.answer = c.answer;
        std::vector<std::string> heard;
        core::ScopedConnection a = games.signedIn.connect([&] { heard.emplace_back("signedIn"); });
        core::ScopedConnection b = games.signInFailed.connect(
            [&](const std::string& why) { heard.push_back("signInFailed:" + why); });
        games.signIn();
        games.signIn();  // a second request while the first is open joins it
        EXPECT_TRUE(heard.empty());
        r.run.advance(2s);
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(games.isSignedIn(), c.signedIn);
        // The id and the name exist exactly while a player is signed in, so callers must expect
        // both to be empty after a failed or unanswered sign-in.
        EXPECT_EQ(games.playerId().has_value(), c.signedIn);
        EXPECT_EQ(games.playerName().has_value(), c.signedIn);
        if (c.signedIn) {
            EXPECT_EQ(*games.playerId(), "100000000000000000001");
        }
    }
}

TEST(SimulatedGameServices, AchievementsNeedASignedInPlayerAndAnswerAsScripted) {
    struct Case {
        bool signIn;
        Answer answer;
        std::vector<std::string> expected;
    };
    // The last case scripts Ok but never signs in: the missing player decides before the script
    // does, and the reason reads "not signed in" instead of "service error".
    const Case cases[] = {
        {true, Answer::Ok, {"revealed:ach_1", "unlocked:ach_1"}},
        {true, Answer::Fail, {"revealFailed:ach_1:service error", "unlockFailed:ach_1:service error"}},
        {true, Answer::Never, {}},
        {false, Answer::Ok, {"revealFailed:ach_1:not signed in", "unlockFailed:ach_1:not signed in"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        ServiceRun r;
        auto& games = r.services().gameServices();
        if (c.signIn) {
            games.signIn();
            // Sign-in is answered only as time advances. Without this step the achievement calls
            // would be made with no player signed in.
            r.run.advance(1s);
        }
        // Reveal and unlock are scripted separately, so both are set. This comes after the
        // sign-in, which keeps its default answer.
        games.behaviour().unlock.answer = c.answer;
        games.behaviour().reveal.answer = c.answer;
        std::vector<std::string> heard;
        core::ScopedConnection a = games.achievementRevealed.connect(
            [&](const std::string& id) { heard.push_back("revealed:" + id); });
        core::ScopedConnection b = games.achievementUnlocked.connect(
            [&](const std::string& id) { heard.push_back("unlocked:" + id); });
        core::ScopedConnection d =
            games.revealFailed.connect([&](const std::string& id, const std::string& why) {
                heard.push_back(std::string("revealFailed:").append(id).append(":").append(why));
            });
        core::ScopedConnection e =
            games.unlockFailed.connect([&](const std::string& id, const std::string& why) {
                heard.push_back(std::string("unlockFailed:").append(id).append(":").append(why));
            });
        games.revealAchievement("ach_1");
        games.unlockAchievement("ach_1");
        r.run.advance(2s);
        // The order counts as well: reveal was requested first and has to be answered first.
        EXPECT_EQ(heard, c.expected);
        // An achievement enters the unlocked set only after a successful answer. For a failed,
        // unanswered or refused unlock the count stays 0.
        EXPECT_EQ(games.unlocked().count("ach_1"), c.signIn && c.answer == Answer::Ok ? 1u : 0u);
    }
}

TEST(SimulatedGameServices, SigningOutIsNotifiedAndDropsThePlayer) {
    ServiceRun r;
    auto& games = r.services().gameServices();
    games.signIn();
    r.run.advance(1s);
    int signedOut = 0;
    // Connected after the sign-in has finished, so the counter sees nothing but the sign-out. The
    // notice is looked for after another advance.
    core::ScopedConnection c = games.signedOut.connect([&] { ++signedOut; });
    games.signOut();
    r.run.advance(1s);
    EXPECT_EQ(signedOut, 1);
    EXPECT_FALSE(games.isSignedIn());
    EXPECT_FALSE(games.playerId());
}

TEST(SimulatedShareSheet, AnswersOnceAsScriptedAndKeepsWhatWasShared) {
    using platform::ShareOutcome;
    using platform::ShareResult;
    struct Case {
        bool supported;
        bool available;
        ShareOutcome outcome;
        std::optional<ShareResult> expected;
    };
    // In the last two cases the scripted outcome is Shared, yet the answer is Failed, because a
    // missing service or an unavailable sheet overrides the script. Never leaves the callback
    // uncalled, which an empty expectation stands for.
    const Case cases[] = {
        {true, true, ShareOutcome::Shared, ShareResult::Shared},
        {true, true, ShareOutcome::Cancelled, ShareResult::Cancelled},
        {true, true, ShareOutcome::Failed, ShareResult::Failed},
        {true, true, ShareOutcome::Never, std::nullopt},
        {true, false, ShareOutcome::Shared, ShareResult::Failed},
        {false, true, ShareOutcome::Shared, ShareResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        ServiceRun r;
        auto& share = r.services().share();
        share.behaviour() = {c.supported, c.available, c.outcome, 300ms};
        EXPECT_EQ(share.isAvailable(), c.supported && c.available);
        std::vector<ShareResult> answers;
        // Two pixels in one row at four bytes each give the 8 bytes: opaque red, then opaque blue.
        const platform::SharePicture picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
        share.share("My pobbo", "Look at my pobbo!", picture,
                    [&](ShareResult result) { answers.push_back(result); });
        EXPECT_TRUE(answers.empty());
        r.run.advance(5s);
        // Stops the test here if no answer came, since answers[0] is read below. A count of 2
        // would fail too, as the callback may run once at most.
        ASSERT_EQ(answers.size(), c.expected ? 1u : 0u);
        if (c.expected) {
            EXPECT_EQ(answers[0], *c.expected);
        }
        // The request is kept in every case, including those that fail or are never answered, with
        // its title and pixels unchanged.
        ASSERT_EQ(share.requests().size(), 1u);
        EXPECT_EQ(share.requests()[0].title, "My pobbo");
        EXPECT_EQ(share.requests()[0].picture.rgba, picture.rgba);
    }
}

TEST(SimulatedDevice, TrackerUrlOpenerAndPlatformMakerRecordAndAnswer) {
    ServiceRun r;
    auto& tracker = r.services().tracker();
    // A screen view before start() is still recorded, but marked as not sent. It is the first call
    // in the log, which is why all()[0] is checked for false and the last view for true.
    tracker.trackScreenView("early");
    tracker.start("UA-10293847-5");
    tracker.trackScreenView("brambix game");
    ASSERT_EQ(tracker.calls().count("trackScreenView"), 2u);
    EXPECT_EQ(tracker.calls().all()[0].args["sent"], false);
    EXPECT_EQ(tracker.calls().last("trackScreenView")->args["sent"], true);
    EXPECT_EQ(tracker.calls().last("start")->args["propertyId"], "UA-10293847-5");

    auto& opener = r.services().urlOpener();
    EXPECT_TRUE(opener.open("market://details?id=com.brambix.plimora&reviewId=0"));
    opener.behaviour().opens = false;
    EXPECT_FALSE(opener.open("mailto:feedback@brambix.example?Subject=Plimora feedback"));
    // opened() lists each address that was asked for, including the one for which open() returned
    // false.
    EXPECT_EQ(opener.opened().size(), 2u);

    EXPECT_NE(r.services().platformMaker().find("Android"), std::string::npos);
}

TEST(Platform, BuildsEverythingFromTheSettingsAndPumpsHttpAndServicesTogether) {
    support::TempDir dir;
    auto settings = platform::Settings::defaults();
    settings.dataDir = dir.path();
    // Both clocks are handed to the platform, so they are declared before it and destroyed after
    // it.
    core::ManualMonotonicClock clock;
    const core::ManualWallClock wall;
    platform::Platform phone(settings, clock, wall);
    int httpAnswers = 0;
    bool shared = false;
    phone.http().get("v1/game_data/x?domain=plimora", [&](const platform::HttpReply& reply) {
        ++httpAnswers;
        EXPECT_FALSE(reply.ok());  // no server by default
    });
    phone.services().share().share(
        "t", "x", {}, [&](platform::ShareResult r) { shared = r == platform::ShareResult::Shared; });
    clock.advance(1s);
    // A single poll has to serve both sides: the HTTP reply and the share answer are each expected
    // after it. The counter also shows that the HTTP callback ran exactly once, and ran at all,
    // since its own check would otherwise be skipped unnoticed.
    phone.poll();
    EXPECT_EQ(httpAnswers, 1);
    EXPECT_TRUE(shared);
    auto store = phone.openStore("plimora");
    ASSERT_TRUE(store);
    // The store's file lies directly in the configured data directory, not in a folder of its own.
    EXPECT_EQ(store->path().parent_path(), dir.path());
}
