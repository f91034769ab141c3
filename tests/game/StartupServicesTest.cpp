/*
 * Drives the start-up steps that wait on outside services: sign-in with billing, the
 * cross-promotion ad and the links pack. Each step takes a continuation, and the tests count its
 * calls to show that it runs once, whether the service answers, fails or stays silent. Cases
 * script the simulated phone's settings, connect the services and then move the clock to both
 * sides of the expected moment. Scripting has to come before connecting.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "game/Consts.h"
#include "game/PreloaderFixture.h"
#include "liveops/RaveloStorage.h"

namespace plimora::test {
namespace {

using platform::Answer;
using platform::ServiceBehaviours;
using platform::Settings;

class StartupServicesTest : public PreloaderTest {};

TEST_F(StartupServicesTest, SignInAndBillingAnswersOrTimeOutsLeadOnOnce) {
    struct Case {
        const char* name;
        // Changes fresh default settings, so a case states just what differs from a phone where
        // everything works.
        std::function<void(Settings&)> script;
        // Start-up goes on after this long, not before the first.
        std::chrono::milliseconds notBefore;
        std::chrono::milliseconds by;
        // Concerns sign-in alone: the billing cases keep it true, as billing trouble must not cost
        // the player's id.
        bool signedIn;
    };
    // Silent services get a time-out of 3 s and a window from 2.5 s to 4 s, so going on too early
    // fails as well as not going on.
    const Case cases[] = {
        {"signed in, billing ready", [](Settings&) {}, 0ms, 1s, true},
        {"sign-in fails", [](Settings& s) { s.services.gameServices.signIn.answer = Answer::Fail; }, 0ms, 1s,
         false},
        {"no game services on the device", [](Settings& s) { s.services.gameServices.supported = false; },
         0ms, 1s, false},
        {"sign-in never answers",
         [](Settings& s) {
             s.services.gameServices.signIn.answer = Answer::Never;
             s.timeouts.signIn = 3s;
         },
         2500ms, 4s, false},
        {"billing not supported", [](Settings& s) { s.services.billing.supported = false; }, 0ms, 1s, true},
        {"billing never starts",
         [](Settings& s) {
             s.services.billing.start.answer = Answer::Never;
             s.timeouts.billing = 3s;
         },
         2500ms, 4s, true},
    };
    for (const auto& c : cases) {
        resetPreloader();
        events_.clear();
        extra_.clear();
        phone_.settings() = Settings::defaults();
        // The defaults just assigned replaced the data directory too, so it is pointed back at the
        // test's own.
        phone_.settings().dataDir = phoneDir_.path();
        c.script(phone_.settings());
        connectServices();
        // Leftovers of an earlier run, in the state and in the extra values, show whether a failed
        // sign-in really clears them.
        GameContext::gameState["playerId"] = "stored-by-an-earlier-run";
        GameContext::gameState["playerName"] = "Old Name";
        extra_["player_id"] = "stored-by-an-earlier-run";

        int wentOn = 0;
        StartupServices::onLinksLoadComplete([&wentOn] { ++wentOn; });
        // Checked before time moves: the old name is dropped when the step begins, not when an
        // answer comes.
        EXPECT_TRUE(GameContext::gameState["playerName"].is_null()) << c.name;
        if (c.notBefore > 0ms) {
            advance(c.notBefore);
            EXPECT_EQ(wentOn, 0) << c.name << ": going on before the time-out";
        }
        // The rest of the window: for a silent service 4 s less the 2.5 s already spent, which
        // takes the clock past the 3 s time-out.
        advance(c.by - c.notBefore);
        EXPECT_EQ(wentOn, 1) << c.name;
        // Long enough for a late answer or a second time-out to show itself as another call.
        advance(40s);
        EXPECT_EQ(wentOn, 1) << c.name << ": late answers lead on again";
        // Holds also where billing is unsupported or never starts; the flag says the step is over,
        // not that purchases work.
        EXPECT_TRUE(InAppPurchases::isInitiated) << c.name;

        const Json stored = RaveloStorage::storageGet("gameState");
        if (c.signedIn) {
            EXPECT_EQ(stored["playerId"], "100000000000000000001") << c.name;
            EXPECT_EQ(extra_["player_id"], "100000000000000000001") << c.name;
            EXPECT_EQ(extra_["player_name"], "Desk Player") << c.name;
            EXPECT_EQ(Consts::PLAYER_ID, "100000000000000000001") << c.name;
        } else {
            EXPECT_TRUE(stored["playerId"].is_null()) << c.name << ": a failed sign-in clears the stored id";
            EXPECT_EQ(extra_.count("player_id"), 0u) << c.name;
            EXPECT_EQ(extra_.count("player_name"), 0u) << c.name;
        }
        // Static, so an id left by a signed-in case would otherwise carry over into the next one.
        Consts::PLAYER_ID.reset();
    }
}

TEST_F(StartupServicesTest, AShownCrossPromotionAdHoldsStartUpUntilItEndsOrTimesOut) {
    struct Case {
        const char* name;
        std::function<void(Settings&)> script;
        bool ready;
        std::chrono::milliseconds notBefore;
        std::chrono::milliseconds by;
    };
    // The times count from the call that shows the ad: one lasting 1.5 s must hold start-up at 1 s
    // and release it by 2 s, and an endless one is released by its 5 s time-out.
    const Case cases[] = {
        {"no ad ready: at once",
         [](Settings& s) { s.services.nativeExtension.adReady.answer = Answer::Never; }, false, 0ms, 0ms},
        {"the ad is closed", [](Settings& s) { s.services.nativeExtension.adDuration = 1500ms; }, true,
         1000ms, 2000ms},
        {"the ad reports an error",
         [](Settings& s) { s.services.nativeExtension.display = platform::CrossPromoDisplay::Error; }, true,
         0ms, 500ms},
        {"the ad never ends",
         [](Settings& s) {
             s.services.nativeExtension.display = platform::CrossPromoDisplay::Never;
             s.timeouts.crossPromotion = 5s;
         },
         true, 4500ms, 5500ms},
    };
    for (const auto& c : cases) {
        resetPreloader();
        phone_.settings() = Settings::defaults();
        phone_.settings().dataDir = phoneDir_.path();
        c.script(phone_.settings());
        connectServices();
        CrossPromotionAd::requestAd();
        // Time for the requested ad to become ready; the assertion then makes sure that the case
        // starts from the state it describes.
        advance(2s);
        ASSERT_EQ(CrossPromotionAd::isReady, c.ready) << c.name;

        int wentOn = 0;
        StartupServices::showCrossPromotionThen([&wentOn] { ++wentOn; });
        // Zero means that the continuation runs inside the call itself, with no time passing.
        if (c.by == 0ms) {
            EXPECT_EQ(wentOn, 1) << c.name;
        } else {
            // With an ad to show, the continuation never runs within the call, not even when the
            // ad reports an error.
            EXPECT_EQ(wentOn, 0) << c.name;
            advance(c.notBefore);
            if (c.notBefore > 0ms) {
                EXPECT_EQ(wentOn, 0) << c.name << ": going on while the ad shows";
            }
            advance(c.by - c.notBefore);
            EXPECT_EQ(wentOn, 1) << c.name;
        }
        EXPECT_FALSE(CrossPromotionAd::isReady) << c.name << ": a shown ad is used up";
        // No new ad has been requested, so this call finds none ready and goes on at once.
        int second = 0;
        StartupServices::showCrossPromotionThen([&second] { ++second; });
        EXPECT_EQ(second, 1) << c.name << ": the second chance shows only an ad made ready since";
    }
}

TEST_F(StartupServicesTest, TheLinksPackPutsTheLinkOnTheSplashAndAMissingOneStillLeadsOn) {
    connectServices();
    auto splash = engine::Entity::create("splash");
    engine::Entity& holder = boot_->scene().addChild(std::move(splash));
    // Shared by both loads below: the good pack takes it to 1 and the missing one to 2.
    int wentOn = 0;
    StartupServices::loadAndDisplayLinks(holder, [&wentOn] { ++wentOn; });
    EXPECT_EQ(wentOn, 0) << "the pack's files come over the next frames";
    pumpUntil([&wentOn] { return wentOn > 0; }, "the links pack");
    EXPECT_EQ(wentOn, 1);
    ASSERT_NE(GameContext::linksAtlas, nullptr);
    ASSERT_NE(holder.findChild("splash_appstores_bg"), nullptr);
    ASSERT_EQ(holder.childCount(), 2u) << "the stores' ground, then the more-games link";
    // The link is centred across the screen; being the second child, it is drawn over the ground.
    EXPECT_EQ(holder.childAt(1)->sprite()->x.get(), static_cast<float>(Consts::WIDTH_CENTER));

    // Selects a pack that does not exist, so the load fails and the error event names links_7x.
    PreloaderLink::scaleStep = "7";
    auto other = engine::Entity::create("splash2");
    engine::Entity& bare = boot_->scene().addChild(std::move(other));
    StartupServices::loadAndDisplayLinks(bare, [&wentOn] { ++wentOn; });
    pumpUntil([&wentOn] { return wentOn > 1; }, "the missing pack's failure");
    EXPECT_EQ(wentOn, 2);
    // A failed load leaves the holder empty, yet its continuation has run, so start-up is not held
    // up.
    EXPECT_EQ(bare.childCount(), 0u);
    // Exactly one error over both loads, so the successful one reported none.
    ASSERT_EQ(eventsNamed("error").size(), 1u);
    EXPECT_NE(eventsNamed("error")[0]["message"].get<std::string>().find("links_7x"), std::string::npos);
}

}  // namespace
}  // namespace plimora::test
