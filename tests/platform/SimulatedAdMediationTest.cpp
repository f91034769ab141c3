/*
 * Scripts the simulated ad service and checks which notices it sends, in what order and when. A
 * fixture connects a listener, starts the service and writes each notice down as a "kind:notice"
 * line. Tests set the behaviour of an ad kind, make a request and then advance the run, since
 * answers arrive only as time passes. Changes to the behaviour must therefore come before the
 * request they are meant to affect.
 */
#include <gtest/gtest.h>

#include "platform/SimulatedAdMediation.h"
#include "support/RunRestart.h"

using namespace std::chrono_literals;
using platform::AdKind;
using platform::AdShowOutcome;
using platform::Answer;

namespace {

// Keeps the run's data inside the test's own directory and chooses whether a rewarded ad is ready
// from the beginning.
platform::Settings settingsIn(const support::TempDir& dir, bool rewardedAtStart) {
    auto settings = platform::Settings::defaults();
    settings.dataDir = dir.path();
    settings.services.ads.rewarded.availableAtStart = rewardedAtStart;
    return settings;
}

// The member order matters. The directory exists before the run that uses it, and the connection
// comes last so that it is dropped first, before the list its callback writes to and the service
// it listens to.
struct AdFixture {
    support::TempDir dir;
    support::RunRestart run;
    std::vector<std::string> heard;
    core::ScopedConnection listening;

    explicit AdFixture(bool rewardedAtStart = true) : run(settingsIn(dir, rewardedAtStart)) {
        // Connected before start(), so that no notice sent from then on is missed.
        listening = ads().notice.connect([this](AdKind kind, platform::AdNotice notice) {
            heard.push_back(std::string(platform::toString(kind)) + ":" +
                            std::string(platform::toString(notice)));
        });
        ads().start("7ac3e91f04bd2865f1a09ce3d7b54f8b", 0);
    }
    platform::SimulatedAdMediation& ads() { return run.services().ads(); }
};

}  // namespace

TEST(SimulatedAdMediation, ShowingAReadyAdSendsTheNoticesOfItsOutcome) {
    struct Case {
        AdKind kind;
        AdShowOutcome outcome;
        bool click;
        std::vector<std::string> expected;
    };
    // An ad that was shown and hidden is followed by "available", because the service fetches the
    // next one by itself. A failed show ends with its single notice, and one that never answers
    // leaves the list empty.
    const Case cases[] = {
        {AdKind::Interstitial,
         AdShowOutcome::Watched,
         false,
         {"interstitial:shown", "interstitial:hidden", "interstitial:available"}},
        {AdKind::Interstitial,
         AdShowOutcome::Watched,
         true,
         {"interstitial:shown", "interstitial:clicked", "interstitial:hidden", "interstitial:available"}},
        {AdKind::Rewarded,
         AdShowOutcome::Watched,
         false,
         {"rewarded:shown", "rewarded:completed", "rewarded:hidden", "rewarded:available"}},
        {AdKind::Rewarded,
         AdShowOutcome::ClosedEarly,
         false,
         {"rewarded:shown", "rewarded:closed_early", "rewarded:hidden", "rewarded:available"}},
        {AdKind::Rewarded, AdShowOutcome::Fail, false, {"rewarded:failed"}},
        {AdKind::Rewarded, AdShowOutcome::Never, false, {}},
    };
    for (const auto& c : cases) {
        // Subtracting the array's start from the element's address gives the row index for the
        // failure message.
        SCOPED_TRACE(std::string(platform::toString(c.kind)) + " case " + std::to_string(&c - cases));
        AdFixture f;
        f.ads().behaviour(c.kind).show = c.outcome;
        f.ads().behaviour(c.kind).click = c.click;
        ASSERT_TRUE(f.ads().isAvailable(c.kind));
        f.ads().show(c.kind);
        // Notices must not arrive while show() is still on the stack, so a caller can finish its
        // own bookkeeping first.
        EXPECT_TRUE(f.heard.empty()) << "notified inside the call";
        f.run.advance(5s);
        EXPECT_EQ(f.heard, c.expected);
        EXPECT_EQ(f.ads().calls().count("show"), 1u);
    }
}

TEST(SimulatedAdMediation, ShowWithNothingReadyDoesNothing) {
    AdFixture f;
    // Set before the show, because the refetch that follows the hidden ad already uses it. With an
    // answering refetch, a new ad would be ready and the second show would not be an empty one.
    f.ads().behaviour(AdKind::Rewarded).fetch.answer = Answer::Never;
    f.ads().behaviour(AdKind::Rewarded).show = AdShowOutcome::Watched;
    f.ads().show(AdKind::Rewarded);
    f.run.advance(5s);  // the first ad is used up; its refetch never answers
    f.heard.clear();
    ASSERT_FALSE(f.ads().isAvailable(AdKind::Rewarded));
    f.ads().show(AdKind::Rewarded);
    f.run.advance(5s);
    EXPECT_TRUE(f.heard.empty());
}

TEST(SimulatedAdMediation, FetchAnswersAvailableFailedOrNothing) {
    struct Case {
        Answer answer;
        std::vector<std::string> expected;
        bool availableAfter;
    };
    const Case cases[] = {
        {Answer::Ok, {"rewarded:available"}, true},
        {Answer::Fail, {"rewarded:fetch_failed"}, false},
        {Answer::Never, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        AdFixture f(false);
        // The answer is due after 200 ms, so the check at 100 ms must find nothing and the one
        // after another 5 s must find it.
        f.ads().behaviour(AdKind::Rewarded).fetch = {c.answer, 200ms};
        f.ads().fetch(AdKind::Rewarded);
        f.run.advance(100ms);
        EXPECT_TRUE(f.heard.empty());
        f.run.advance(5s);
        EXPECT_EQ(f.heard, c.expected);
        EXPECT_EQ(f.ads().isAvailable(AdKind::Rewarded), c.availableAfter);
    }
}

TEST(SimulatedAdMediation, NothingIsNotifiedBeforeStartButRequestsAreRecorded) {
    support::TempDir dir;
    support::RunRestart run(dir.path());
    auto& ads = run.services().ads();
    int heard = 0;
    auto connection = ads.notice.connect([&](AdKind, platform::AdNotice) { ++heard; });
    ads.show(AdKind::Interstitial);
    run.advance(5s);
    EXPECT_EQ(heard, 0);
    ads.start("7ac3e91f04bd2865f1a09ce3d7b54f8b", 0);
    // The show made before start() has no effect on listeners but is still recorded, and the names
    // come back in call order.
    EXPECT_EQ(ads.calls().names(), (std::vector<std::string>{"show", "start"}));
    EXPECT_EQ(ads.calls().last("start")->args["publisherId"], "7ac3e91f04bd2865f1a09ce3d7b54f8b");
}
