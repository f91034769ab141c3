/*
 * Runs two of the game's service hooks against simulated phone services. An interstitial request
 * starts in GameContext and reaches the ad mediation through RaveloHeyzap; a link passes through
 * GameContext::services to the device's URL opener. SetUp connects the opener once the base
 * fixture is ready, and TearDown resets the static ad state before the base is torn down.
 */
#include <gtest/gtest.h>

#include "game/GameCoreFixture.h"
#include "liveops/RaveloHeyzap.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;

class GameServicesTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        GameContext::gameState = GameContext::createDefaultGameState();
        GameContext::services.useAdWrapperAndUrlOpener(phone.run.services().urlOpener());
    }
    void TearDown() override {
        RaveloHeyzap::reset();
        GameCoreTest::TearDown();
    }
    platform::SimulatedAdMediation& ads() { return phone.run.services().ads(); }

    // Declared before phone, which is built from its path. Members are destroyed in reverse order,
    // so the directory outlives the services that use it.
    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
};

TEST_F(GameServicesTest, TheInterstitialGateShowsThroughTheAdWrapper) {
    GameScene::midrollDT = 500;
    EXPECT_FALSE(GameContext::showMidrollIfPossible())
        << "before the ad service is handed over nothing is ready";
    RaveloHeyzap::useServices(ads(), "0123456789abcdef0123456789abcdef", {});
    RaveloHeyzap::init();
    // Set after init, so the first interstitial is already there while its successor takes 10 s:
    // still loading after 2 s, ready after 12 s.
    ads().behaviour(platform::AdKind::Interstitial).fetch.delay = 10s;
    int hidden = 0;
    core::ScopedConnection hide = RaveloHeyzap::onInterstitialAdHide.connect([&hidden] { ++hidden; });
    EXPECT_TRUE(GameContext::showMidrollIfPossible());
    ASSERT_NE(ads().calls().last("show"), nullptr);
    EXPECT_EQ(ads().calls().last("show")->args["kind"], "interstitial");
    phone.advance(2s);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(GameContext::showMidrollIfPossible()) << "the next interstitial is still loading";
    phone.advance(10s);
    EXPECT_TRUE(GameContext::showMidrollIfPossible());
}

TEST_F(GameServicesTest, LinksGoToTheDeviceAndARefusalIsAnswered) {
    auto& opener = phone.run.services().urlOpener();
    EXPECT_TRUE(GameContext::services.open("market://details?id=com.brambix.pobbotales"));
    // The opener still records a link it refuses, so the list below holds both.
    opener.behaviour().opens = false;
    EXPECT_FALSE(GameContext::services.open("mailto:feedback@brambix.example"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"market://details?id=com.brambix.pobbotales",
                                                         "mailto:feedback@brambix.example"}));
}

}  // namespace
}  // namespace plimora
