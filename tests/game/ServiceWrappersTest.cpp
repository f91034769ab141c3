/*
 * Connects the game's service wrappers to the services of one simulated phone, initialises them
 * one after another and then reads the services' call records to see what arrived. The ids sit in
 * the phone's settings, so the test compares each service's start arguments with them and searches
 * the captured log for the same strings. Connecting comes before the first init, and time has to
 * advance before answers are checked.
 */
#include <gtest/gtest.h>

#include "additions/CrossPromotionAd.h"
#include "common/Share.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "game/GameCoreFixture.h"
#include "game/LocalNotification.h"
#include "game/ServiceWrappers.h"
#include "game/StoreAppGames.h"
#include "liveops/RaveloHeyzap.h"
#include "platform/SimulatedBilling.h"
#include "support/HeadlessGame.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;

platform::Settings ownIds(const std::filesystem::path& dir) {
    auto settings = platform::Settings::defaults();
    settings.dataDir = dir;
    settings.ids.adPublisherId = "fedcba9876543210fedcba9876543210";
    settings.ids.billingPublicKey = platform::SimulatedBilling::builtInPublicKey();
    return settings;
}

class ServiceWrappersTest : public test::GameCoreTest {
  protected:
    void TearDown() override {
        // Runs before the base class's steps and while phone and game still exist, since members
        // are destroyed after TearDown.
        ServiceWrappers::reset();
        GameCoreTest::TearDown();
    }

    support::TempDir dir;
    // Declared after dir because its settings take dir's path; destruction in reverse order keeps
    // the directory until the phone is gone.
    support::ServicesAndTimers phone{ownIds(dir.path())};
    support::HeadlessGame game;
};

TEST_F(ServiceWrappersTest, EachWrapperGetsItsOwnServiceAndIdAndNoIdIsLogged) {
    GameContext::gameState = GameContext::createDefaultGameState();
    // Set ahead of the inits, as InAppPurchases::iosIdPrefix is expected to hold this value
    // afterwards.
    GameContext::settings.iosIdPrefix = "com.example.prefix.";
    std::vector<std::string> events;
    const auto& settings = phone.run.settings();
    ServiceWrappers::connect(
        {phone.run.services(), settings, phone.timers, phone.wall, game.renderer(),
         [&events](const std::string& name, const platform::Json&) { events.push_back(name); }});
    core::LogCapture log;
    RaveloHeyzap::init();
    CrossPromotionAd::init();
    StoreAppGames::init();
    Share::init();
    LocalNotification::init();
    InAppPurchases::init(platform::Json::array());
    phone.advance(2s);

    auto& services = phone.run.services();
    EXPECT_EQ(services.ads().calls().last("start")->args["publisherId"], settings.ids.adPublisherId);
    EXPECT_EQ(services.billing().calls().last("start")->args["publicKey"], settings.ids.billingPublicKey);
    EXPECT_EQ(InAppPurchases::iosIdPrefix, "com.example.prefix.");
    EXPECT_EQ(services.nativeExtension().calls().count("open"), 1u);
    EXPECT_NE(StoreAppGames::instance, nullptr);
    EXPECT_TRUE(Share::isShareSupported);
    EXPECT_EQ(services.notifications().calls().count("registerForPush"), 1u);
    EXPECT_NE(std::find(events.begin(), events.end(), "push_notifications_allowed"), events.end())
        << "the wrappers' events take the given route";
    EXPECT_TRUE(GameContext::services.open("market://details?id=x"));
    EXPECT_EQ(services.urlOpener().opened().size(), 1u);
    for (const auto& [level, line] : log.lines()) {
        EXPECT_EQ(line.find(settings.ids.adPublisherId), std::string::npos) << line;
        // Searches for 40 characters from offset 60, so a line with just that part of the key also
        // fails; the key must be longer than 60 characters.
        EXPECT_EQ(line.find(settings.ids.billingPublicKey.substr(60, 40)), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace plimora
