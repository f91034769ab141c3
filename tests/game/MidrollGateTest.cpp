/*
 * Checks the gate that decides whether an ad may interrupt play. The tests put their own functions
 * into GameContext::services to count the calls and record the event, so they see how far the gate
 * got as well as its answer. The time played and the number of ads shown are static values on
 * GameScene, which the tests set directly.
 */
#include <gtest/gtest.h>

#include "game/GameCoreFixture.h"

namespace plimora {
namespace {

using test::Json;

class MidrollGateTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        GameContext::gameState = GameContext::createDefaultGameState();
        GameContext::services.isInterstitialAdAvailable = [this] {
            ++asked_;
            return available_;
        };
        GameContext::services.showInterstitialAd = [this] { ++shown_; };
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            events_.emplace_back(name, params);
        };
    }
    bool available_ = true;
    int asked_ = 0;
    int shown_ = 0;
    std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(MidrollGateTest, ThresholdFollowsTheInterstitialsShownAndStaysAtTheLastEntry) {
    // The number shown picks the entry and is held within the list at both ends: 3 and 50 use the
    // last entry, 360, and -1 uses the first, 120.
    const std::pair<int, double> cases[] = {{0, 120}, {1, 240}, {2, 360}, {3, 360}, {50, 360}, {-1, 120}};
    for (const auto& [shown, threshold] : cases) {
        GameScene::midrollsShown = shown;
        EXPECT_EQ(GameContext::getNextMidrollThreshold(), threshold) << shown;
    }
    Consts::SECONDS_BETWEEN_MIDROLLS = {};
    EXPECT_EQ(GameContext::getNextMidrollThreshold(), 0) << "an empty list never indexes out of range";
}

TEST_F(MidrollGateTest, ShowsOnlyAboveTheThreshold) {
    // The comparison is strict: at exactly 120 nothing is shown, at 120.01 the ad is.
    const std::pair<double, bool> cases[] = {
        {0, false}, {119.9, false}, {120, false}, {120.01, true}, {1e6, true}};
    for (const auto& [dt, shows] : cases) {
        shown_ = 0;
        events_.clear();
        GameScene::midrollDT = dt;
        EXPECT_EQ(GameContext::showMidrollIfPossible(), shows) << dt;
        EXPECT_EQ(shown_, shows ? 1 : 0) << dt;
        ASSERT_EQ(events_.size(), shows ? 1u : 0u) << dt;
        if (shows) {
            EXPECT_EQ(events_[0], (std::pair<std::string, Json>{"show_midroll_called", Json::object()}));
        }
    }
    // The value is still that of the last case, so resetting the time and counting the ad are left
    // to the caller's side.
    EXPECT_EQ(GameScene::midrollDT, 1e6) << "the gate neither resets nor counts";
    EXPECT_EQ(GameScene::midrollsShown, 0);
}

TEST_F(MidrollGateTest, Refusals) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Availability is asked last, so a refusal for an earlier reason must leave the ad wrapper
        // untouched.
        bool asksAvailability;
    };
    const Case cases[] = {
        {"buyer", [] { GameContext::gameState["purchasedCount"] = 1; }, false},
        {"prevented", [] { GameScene::isPreventMidroll = true; }, false},
        {"world closing", [] { GameScene::isClosingWorld = true; }, false},
        {"too soon", [] { GameScene::midrollDT = 10; }, false},
        {"nothing ready", [this] { available_ = false; }, true},
    };
    for (const auto& c : cases) {
        GameScene::reset();
        // 500 is above the highest threshold, 360, so time alone never refuses and each case fails
        // for the reason it arranges. The arranging must come after these resets; "too soon"
        // overwrites this very value.
        GameScene::midrollDT = 500;
        GameContext::gameState = GameContext::createDefaultGameState();
        available_ = true;
        asked_ = shown_ = 0;
        events_.clear();
        c.arrange();
        EXPECT_FALSE(GameContext::showMidrollIfPossible()) << c.name;
        EXPECT_EQ(shown_, 0) << c.name;
        EXPECT_TRUE(events_.empty()) << c.name;
        EXPECT_EQ(asked_, c.asksAvailability ? 1 : 0) << c.name;
    }
}

TEST_F(MidrollGateTest, WithoutAnAdWrapperNothingIsEverShown) {
    // Default-made services hold no functions, so the gate has to check for one before it calls
    // it.
    GameContext::services = GameServices{};
    GameScene::midrollDT = 1000;
    EXPECT_FALSE(GameContext::showMidrollIfPossible());
}

TEST_F(MidrollGateTest, ThrowingAdWrapperDoesNotEscapeTheGate) {
    GameContext::services.isInterstitialAdAvailable = []() -> bool { throw std::runtime_error("sdk down"); };
    GameScene::midrollDT = 1000;
    // The exception has to be caught inside the gate and count as a refusal.
    EXPECT_NO_THROW(EXPECT_FALSE(GameContext::showMidrollIfPossible()));
}

}  // namespace
}  // namespace plimora
