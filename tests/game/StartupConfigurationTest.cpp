/*
 * Boots the game against a scripted configuration server and checks what start-up does with the
 * answer, with stored settings, with shown ads and with no answer at all. Most tests go through
 * startWithServerConfig, which returns once the configuration callback has come, so their checks
 * see the applied values. The time-out test sets up the server itself and moves the clock by hand.
 * The values checked live in statics such as Consts and GameContext, which is why the table test
 * boots afresh for each case.
 */
#include <gtest/gtest.h>

#include "engine/SoundSystem.h"
#include "game/Consts.h"
#include "game/GameScene.h"
#include "game/PreloaderFixture.h"
#include "liveops/RaveloHeyzap.h"
#include "liveops/RaveloStorage.h"

namespace plimora::test {
namespace {

class StartupConfigurationTest : public PreloaderTest {
  protected:
    // The server's configuration: the built-in one with the case's members set (null included) or taken out.
    void startWithServerConfig(const Json& set, const std::vector<std::string>& erase = {}) {
        Json config = GameContext::defaultConfig();
        // A null from the case is stored as a JSON null, which is a different input from a missing
        // key; erasing comes second, so a key named in both lists ends up missing.
        for (const auto& [key, value] : set.items()) config[key] = value;
        for (const auto& key : erase) config.erase(key);
        server_.setConfigReply({{"user_id", "standin-user-0001"}, {"config", config}});
        connectServices();
        startSdk();
        // Waits for the callback count to leave zero, so a caller that boots more than once must
        // zero configCallbacks_ first.
        pumpUntil([this] { return configCallbacks_ > 0; }, "the configuration callback");
    }
};

TEST_F(StartupConfigurationTest, ServerConfigurationReachesTheGameKeyByKey) {
    struct Case {
        const char* name;
        Json set;
        std::vector<std::string> erase;
        // Evaluated after the configuration callback, so it reads the statics as start-up left
        // them.
        std::function<bool()> holds;
    };
    // Null and missing are separate cases because both must leave the built-in value. A fraction
    // is cut to whole seconds, 1.5 giving 1. The last case offers 12 worlds and an empty list
    // against a stored level of 40, which must stay 40.
    const Case cases[] = {
        {"rate_time null keeps the built-in",
         {{"rate_time", nullptr}},
         {},
         [] { return Consts::RATE_TIME == 3600; }},
        {"rate_time set", {{"rate_time", 90}}, {}, [] { return Consts::RATE_TIME == 90; }},
        {"midroll list null keeps the built-in",
         {{"seconds_between_midrolls", nullptr}},
         {},
         [] {
             return Consts::SECONDS_BETWEEN_MIDROLLS == std::vector<int>{120, 240, 360};
         }},
        {"midroll list missing keeps the built-in",
         Json::object(),
         {"seconds_between_midrolls"},
         [] {
             return Consts::SECONDS_BETWEEN_MIDROLLS == std::vector<int>{120, 240, 360};
         }},
        {"midroll list set",
         {{"seconds_between_midrolls", {10, 20}}},
         {},
         [] {
             return Consts::SECONDS_BETWEEN_MIDROLLS == std::vector<int>{10, 20};
         }},
        {"special ratio null keeps",
         {{"present_special_ratio", nullptr}},
         {},
         [] { return Consts::PRESENT_SPECIAL_RATIO == 0.33; }},
        {"auto merges whole seconds",
         {{"seconds_between_auto_merges", 1.5}},
         {},
         [] { return Consts::SECONDS_BETWEEN_AUTO_MERGES == 1; }},
        {"wiki ad switch true",
         {{"show_ad_on_wiki_open", true}},
         {},
         [] { return GameContext::showAdOnWikiOpen; }},
        {"wiki ad switch false",
         {{"show_ad_on_wiki_open", false}},
         {},
         [] { return !GameContext::showAdOnWikiOpen; }},
        {"wiki ad switch missing",
         Json::object(),
         {"show_ad_on_wiki_open"},
         [] { return !GameContext::showAdOnWikiOpen; }},
        {"egg time from the server", {{"egg_time_seconds", 3}}, {}, [] { return Consts::EGG_TIME_SEC == 3; }},
        {"a world list cut short lowers no stored level",
         {{"max_world", 12}, {"worlds", Json::array()}},
         {},
         [] { return GameContext::gameState["maxCreatureLevelReached"] == 40; }},
    };
    for (const auto& c : cases) {
        // Statics outlive a boot; without this a value set by one case, such as a rate time of 90,
        // could decide the next.
        Ravelo::resetStatics();
        resetPreloader();
        // A fresh boot for each case, past the fixture\'s own steps, which the case then takes itself.
        support::GameBootTest::TearDown();  // NOLINT(bugprone-parent-virtual-call)
        // The qualified calls bypass the overrides of the fixtures in between, so the packs have
        // to be chosen again by hand below.
        support::GameBootTest::SetUp();     // NOLINT(bugprone-parent-virtual-call)
        usePacks();
        Json stored = GameContext::gameState;
        stored["maxCreatureLevelReached"] = 40;
        // Has to be in storage before the SDK starts, since the start reads the stored state back.
        ASSERT_TRUE(RaveloStorage::storageSet("gameState", stored));
        configCallbacks_ = 0;
        // Starting from false, the case that sends true can pass only if the server's value was
        // applied.
        GameContext::showAdOnWikiOpen = false;  // the boot applied the built-in configuration
        startWithServerConfig(c.set, c.erase);
        EXPECT_TRUE(c.holds()) << c.name;
    }
}

TEST_F(StartupConfigurationTest, StoredMuteSilencesTheRunAndErrorsAreReportedWithTheDocument) {
    // Stored before the start, because the mute is picked up while starting up.
    ASSERT_TRUE(RaveloStorage::storageSet("isMuted", true));
    startWithServerConfig(Json::object());
    EXPECT_TRUE(GameContext::gIsMuted);
    EXPECT_EQ(game().sound().masterVolume.get(), 0.f);
    const auto pack = eventsNamed("asset_pack");
    ASSERT_EQ(pack.size(), 1u);
    EXPECT_EQ(pack[0]["size"], 2);
    EXPECT_EQ(pack[0]["scale"], 1);

    // The guard catches the exception, so it does not leave the test body but comes out as an
    // error event.
    game().engine().guard([] { throw std::runtime_error("boom in a callback"); });
    game().frames(1);
    const auto errors = eventsNamed("error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back()["data"], "message");
    EXPECT_NE(errors.back()["message"].get<std::string>().find("boom in a callback"), std::string::npos);
    // The event carries the game state as JSON text rather than as an object, so it is parsed
    // before its version is read.
    EXPECT_EQ(Json::parse(errors.back()["game_state"].get<std::string>())["version"], "1.2.6");
}

TEST_F(StartupConfigurationTest, EveryEndOfAShownAdPutsTheGameViewBack) {
    startWithServerConfig(Json::object());
    // The view stays alive while detached, and the same entity must return, so the pointer is kept
    // for comparison.
    engine::Entity* view = &boot_->view();
    // Counted with the view attached; a view added twice, or something left behind by an ad, would
    // change it.
    const std::size_t rootChildren = game().root().childCount();
    struct Case {
        const char* name;
        // The case points at the wrapper's static signals and emits them itself, so no ad has to
        // run and each pairing of show and end can be tried.
        core::Signal<>* show;
        core::Signal<>* end;
        int midrollsAdded;
    };
    // An interstitial counts as a midroll from its show, even if it fails afterwards; rewarded ads
    // add none.
    const Case cases[] = {
        {"interstitial hidden", &RaveloHeyzap::onInterstitialAdShow, &RaveloHeyzap::onInterstitialAdHide, 1},
        {"interstitial fails after the show", &RaveloHeyzap::onInterstitialAdShow,
         &RaveloHeyzap::onInterstitialAdFailed, 1},
        {"rewarded hidden", &RaveloHeyzap::onIncentivizedAdShow, &RaveloHeyzap::onIncentivizedAdHide, 0},
        {"rewarded completed", &RaveloHeyzap::onIncentivizedAdShow, &RaveloHeyzap::onIncentivizedAdComplete,
         0},
        {"rewarded closed early", &RaveloHeyzap::onIncentivizedAdShow,
         &RaveloHeyzap::onIncentivizedAdInComplete, 0},
        {"rewarded fails after the show", &RaveloHeyzap::onIncentivizedAdShow,
         &RaveloHeyzap::onIncentivizedAdFailed, 0},
    };
    for (const auto& c : cases) {
        // A non-zero start makes the reset to 0 visible, which the show brings about for both
        // kinds of ad.
        GameScene::midrollDT = 42;
        // The counter runs on from case to case, so the check is for the difference.
        const int shownBefore = GameScene::midrollsShown;
        c.show->emit();
        EXPECT_EQ(view->parent(), nullptr) << c.name << ": the view is off while the ad shows";
        EXPECT_EQ(GameScene::midrollDT, 0) << c.name;
        EXPECT_EQ(GameScene::midrollsShown, shownBefore + c.midrollsAdded) << c.name;
        c.end->emit();
        EXPECT_EQ(view->parent(), &game().root()) << c.name << ": the view is back";
        // One ad can signal more than one end, so ending again must leave the attached view as it
        // is.
        c.end->emit();
        EXPECT_EQ(game().root().childCount(), rootChildren) << c.name << ": a second end adds nothing";
    }
}

TEST_F(StartupConfigurationTest, AShownInterstitialOfTheSimulatedServiceTakesTheViewOffAndBack) {
    startWithServerConfig(Json::object());
    engine::Entity* view = &boot_->view();
    // Gives the simulated service time to get an interstitial ready, without which the show below
    // would have nothing to display.
    advance(500ms);
    ASSERT_TRUE(RaveloHeyzap::isInterstitialAdAvailable());
    RaveloHeyzap::showInterstitialAd();
    advance(100ms);
    EXPECT_EQ(view->parent(), nullptr);
    advance(1500ms);
    EXPECT_EQ(view->parent(), &game().root());
}

TEST_F(StartupConfigurationTest, AConfigurationRequestThatNeverEndsTimesOutOnTheBuiltInConfiguration) {
    server_.setDefault(support::StandInRoute::Config, {support::StandInAction::NoAnswer, 200, {}, {}});
    // Must be set before the services are connected. The checks stand on both sides of it: at 2.5
    // s no callback yet, at 3.5 s exactly one.
    raveloSettings_.configTimeout = 3s;
    connectServices();
    startSdk();
    advance(2500ms);
    EXPECT_EQ(configCallbacks_, 0) << "still waiting within the time-out";
    advance(1s);
    EXPECT_EQ(configCallbacks_, 1);
    EXPECT_EQ(GameContext::get_maxWorld(), 12) << "the built-in configuration is in force";
    EXPECT_FALSE(eventsNamed("asset_pack").empty()) << "start-up went on";
}

}  // namespace
}  // namespace plimora::test
