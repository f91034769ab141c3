#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "liveops/RaveloHeyzap.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using platform::AdKind;
using platform::AdShowOutcome;
using platform::Answer;
using Json = platform::Json;

constexpr const char* kPublisherId = "0123456789abcdef0123456789abcdef";

// Every "ad_event" and every signal, in the order they happen, as "event <type> <action>" and the
// signal's name.
class RaveloHeyzapTest : public ::testing::Test {
  protected:
    void SetUp() override { listenToAllSignals(); }
    void TearDown() override { RaveloHeyzap::reset(); }

    platform::SimulatedAdMediation& ads() { return phone.run.services().ads(); }
    void init() {
        handOver();
        RaveloHeyzap::init();
    }
    void handOver() {
        RaveloHeyzap::useServices(ads(), kPublisherId, [this](const std::string& name, const Json& params) {
            EXPECT_EQ(name, "ad_event");
            EXPECT_EQ(params.size(), 3u) << params.dump();
            EXPECT_EQ(params["ad_network"], "heyzap");
            heard.push_back("event " + params["ad_type"].get<std::string>() + " " +
                            params["action"].get<std::string>());
        });
    }
    void listenToAllSignals() {
        const std::pair<core::Signal<>*, const char*> signals[] = {
            {&RaveloHeyzap::onInterstitialAdShow, "onInterstitialAdShow"},
            {&RaveloHeyzap::onInterstitialAdClick, "onInterstitialAdClick"},
            {&RaveloHeyzap::onInterstitialAdHide, "onInterstitialAdHide"},
            {&RaveloHeyzap::onInterstitialAdFailed, "onInterstitialAdFailed"},
            {&RaveloHeyzap::onInterstitialAdIsAvailable, "onInterstitialAdIsAvailable"},
            {&RaveloHeyzap::onInterstitialAdFatchFailed, "onInterstitialAdFatchFailed"},
            {&RaveloHeyzap::onVideoAdShow, "onVideoAdShow"},
            {&RaveloHeyzap::onVideoAdClick, "onVideoAdClick"},
            {&RaveloHeyzap::onVideoAdHide, "onVideoAdHide"},
            {&RaveloHeyzap::onVideoAdFailed, "onVideoAdFailed"},
            {&RaveloHeyzap::onVideoAdIsAvailable, "onVideoAdIsAvailable"},
            {&RaveloHeyzap::onVideoAdFatchFailed, "onVideoAdFatchFailed"},
            {&RaveloHeyzap::onIncentivizedAdShow, "onIncentivizedAdShow"},
            {&RaveloHeyzap::onIncentivizedAdClick, "onIncentivizedAdClick"},
            {&RaveloHeyzap::onIncentivizedAdHide, "onIncentivizedAdHide"},
            {&RaveloHeyzap::onIncentivizedAdFailed, "onIncentivizedAdFailed"},
            {&RaveloHeyzap::onIncentivizedAdIsAvailable, "onIncentivizedAdIsAvailable"},
            {&RaveloHeyzap::onIncentivizedAdFatchFailed, "onIncentivizedAdFatchFailed"},
            {&RaveloHeyzap::onIncentivizedAdComplete, "onIncentivizedAdComplete"},
            {&RaveloHeyzap::onIncentivizedAdInComplete, "onIncentivizedAdInComplete"},
        };
        for (const auto& [signal, name] : signals) {
            connections.emplace_back(
                signal->connect([this, name = std::string(name)] { heard.push_back(name); }));
        }
    }
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
    std::vector<std::string> heard;
    std::vector<core::ScopedConnection> connections;
};

TEST_F(RaveloHeyzapTest, SignalsConnectedBeforeInitHearNothingUntilInit) {
    EXPECT_FALSE(RaveloHeyzap::isInterstitialAdAvailable()) << "no service handed over";
    RaveloHeyzap::showIncentivizedAd();
    RaveloHeyzap::fetchIncentivizedAd();
    phone.advance(2s);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(ads().calls().all().empty());

    core::LogCapture log;
    handOver();
    EXPECT_TRUE(RaveloHeyzap::isIncentivizedAdAvailable()) << "asking needs no init";
    RaveloHeyzap::fetchIncentivizedAd();
    phone.advance(2s);
    EXPECT_TRUE(take().empty()) << "but no notice is heard before it";
    EXPECT_EQ(ads().calls().count("start"), 0u);

    RaveloHeyzap::init();
    EXPECT_FALSE(log.contains(kPublisherId)) << "the publisher id is never logged";
    const auto* start = ads().calls().last("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->args["publisherId"], kPublisherId);
    EXPECT_EQ(start->args["flags"], 0);
    RaveloHeyzap::fetchIncentivizedAd();
    phone.advance(1s);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"event incentivized available", "onIncentivizedAdIsAvailable"}));
}

TEST_F(RaveloHeyzapTest, EachShowOutcomeReportsThenSignalsItsNoticesAndOnlyCompletedRewards) {
    struct Case {
        AdKind kind;
        AdShowOutcome outcome;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {AdKind::Interstitial,
         AdShowOutcome::Watched,
         {"event interstitial show", "onInterstitialAdShow", "event interstitial hide",
          "onInterstitialAdHide"}},
        {AdKind::Interstitial, AdShowOutcome::Fail, {"event interstitial failed", "onInterstitialAdFailed"}},
        {AdKind::Interstitial, AdShowOutcome::Never, {}},
        {AdKind::Rewarded,
         AdShowOutcome::Watched,
         {"event incentivized show", "onIncentivizedAdShow", "event incentivized completed",
          "onIncentivizedAdComplete", "event incentivized hide", "onIncentivizedAdHide"}},
        {AdKind::Rewarded,
         AdShowOutcome::ClosedEarly,
         {"event incentivized show", "onIncentivizedAdShow", "event incentivized incompleted",
          "onIncentivizedAdInComplete", "event incentivized hide", "onIncentivizedAdHide"}},
        {AdKind::Rewarded, AdShowOutcome::Fail, {"event incentivized failed", "onIncentivizedAdFailed"}},
        {AdKind::Rewarded, AdShowOutcome::Never, {}},
    };
    init();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::toString(c.kind)) + " " +
                     std::to_string(static_cast<int>(c.outcome)));
        auto& how = ads().behaviour(c.kind);
        how.show = c.outcome;
        how.refetchAfterShow = false;
        ads().makeAvailable(c.kind);
        take();
        if (c.kind == AdKind::Interstitial) {
            ASSERT_TRUE(RaveloHeyzap::isInterstitialAdAvailable());
            RaveloHeyzap::showInterstitialAd();
        } else {
            ASSERT_TRUE(RaveloHeyzap::isIncentivizedAdAvailable());
            RaveloHeyzap::showIncentivizedAd();
        }
        phone.advance(5s);
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(RaveloHeyzapTest, NothingReadyShowsNothingAndAFetchAnswersAvailableFailedLateOrNever) {
    phone.run.settings().services.ads.rewarded.availableAtStart = false;
    phone.run.restart();
    init();

    EXPECT_FALSE(RaveloHeyzap::isIncentivizedAdAvailable());
    RaveloHeyzap::showIncentivizedAd();
    phone.advance(2s);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(ads().calls().count("show"), 0u) << "the service is not even asked";

    struct Case {
        Answer answer;
        std::chrono::milliseconds delay;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Answer::Fail, 50ms, {"event incentivized fetch_failed", "onIncentivizedAdFatchFailed"}},
        {Answer::Never, 50ms, {}},
        {Answer::Ok, 3s, {"event incentivized available", "onIncentivizedAdIsAvailable"}},
    };
    for (const auto& c : cases) {
        ads().behaviour(AdKind::Rewarded).fetch = {c.answer, c.delay};
        RaveloHeyzap::fetchIncentivizedAd();
        phone.advance(c.delay / 2);
        EXPECT_TRUE(take().empty()) << "nothing before the answer";
        phone.advance(c.delay);
        EXPECT_EQ(take(), c.expected);
    }
    EXPECT_TRUE(RaveloHeyzap::isIncentivizedAdAvailable());
}

}  // namespace
}  // namespace plimora
