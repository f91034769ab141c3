// The booted game core with the live-ops SDK against the loopback stand-in and the simulated phone
// services behind the real wrappers, all on the engine's hand-driven clocks: the preloader's steps run
// as on a phone, and a test moves time instead of sleeping.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "additions/CrossPromotionAd.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "engine/Sprite.h"
#include "game/Consts.h"
#include "game/FirstScene.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LoadGameStateScene.h"
#include "game/Main.h"
#include "game/PackSource.h"
#include "game/PreloaderLink.h"
#include "game/ServiceWrappers.h"
#include "game/StartupConfiguration.h"
#include "game/StartupServices.h"
#include "game/StoreAppGames.h"
#include "game/StoryScene.h"
#include "liveops/Ravelo.h"
#include "platform/AppLifecycle.h"
#include "platform/HttpClient.h"
#include "support/LiveOpsStandIn.h"
#include "support/RunRestart.h"
#include "support/game/GameBootTest.h"

namespace plimora::test {

using Json = platform::Json;
using namespace std::chrono_literals;

class PreloaderTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        // Before the boot: the SDK's reset closes the storage the boot opens.
        Ravelo::resetStatics();
        resetPreloader();
        GameBootTest::SetUp();
        usePacks();
        phone_.settings().services.attribution.conversionData.reset();
    }
    void TearDown() override {
        Ravelo::resetStatics();
        resetPreloader();
        http_.reset();
        GameBootTest::TearDown();
    }

    // The start-up's pack source on the generated packs, of the 540 x 960 stage's step.
    void usePacks() {
        const std::filesystem::path root = std::getenv("PLIMORA_ASSETS_DIR");
        PackSource::use({root, AssetManifest::read(root / "manifest.json"), &game().renderer(),
                         &game().engine().timers()});
        PreloaderLink::scaleStep = "2";
        Main::assetPackSize = 2;
    }

    // Every step and wrapper back to a new run; the SDK and its storage stay.
    static void resetPreloader() {
        ServiceWrappers::reset();
        StartupConfiguration::reset();
        StartupServices::reset();
        FirstScene::reset();
        LoadGameStateScene::reset();
        StoryScene::reset();
        PreloaderLink::reset();
    }

    // The phone's services as the settings now say, handed to the wrappers; events and extra fields are
    // recorded on their way to the SDK.
    void connectServices() {
        phone_.restart();
        ServiceWrappers::connect(
            {phone_.services(), phone_.settings(), game().engine().timers(), game().wallClock(),
             game().renderer(),
             [this](const std::string& name, const Json& params) { report(name, params); }});
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            report(name, params);
        };
        GameContext::services.setAdditionalEventsParam = [this](const std::string& name, const Json& value) {
            if (value.is_null()) {
                extra_.erase(name);
                Ravelo::removeAdditionalEventsParam(name);
            } else {
                extra_[name] = value;
                Ravelo::setAdditionalEventsParam(name, value);
            }
        };
        CrossPromotionAd::init();
        StoreAppGames::init();
    }

    // Starts the SDK against url (empty: no server) with the preloader's callback.
    void startSdk(const std::string& url) {
        http_ = std::make_unique<platform::HttpClient>(url, 5s);
        RaveloEnvironment env;
        env.http = http_.get();
        env.wallClock = &game().wallClock();
        env.monotonicClock = &game().monotonicClock();
        env.random = [this] { return random_(); };
        env.lifecycle = &lifecycle_;
        env.attribution = &phone_.services().attribution();
        env.dataDir = game().dataDir();
        env.settings = raveloSettings_;
        Ravelo::setEnvironment(std::move(env));
        Ravelo::init("plimora", "1.2.6", GameContext::defaultConfig(), Json::object(), [this](bool ok) {
            ++configCallbacks_;
            StartupConfiguration::onConfigLoaded(ok);
        });
    }
    void startSdk() { startSdk(server_.baseUrl()); }

    // Game frames, services and network together for the given time, in 50 ms steps.
    void advance(std::chrono::milliseconds by) {
        for (auto done = 0ms; done < by; done += 50ms) {
            pollNetwork();
            phone_.advance(50ms, 50ms);
            game().frames(1, 0.05f);
            watchPlayScene();
        }
        pollNetwork();
        watchPlayScene();
    }
    // Frames of 50 ms until done() holds, waiting on the sockets in between; fails after 10 s real time.
    void pumpUntil(const std::function<bool()>& done, const char* what) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "timed out waiting for " << what;
                return;
            }
            if (http_) http_->waitForActivity(20ms);
            advance(50ms);
        }
    }
    [[nodiscard]] GameContext& context() { return boot_->context(); }

    // Where a point of a sprite's own box lies in design coordinates (what the harness taps at).
    [[nodiscard]] static engine::Vec2 designPointOf(engine::Entity& entity, float fx = 0.5f,
                                                    float fy = 0.5f) {
        auto* sprite = entity.sprite();
        const engine::Vec2 view =
            sprite->localToView({sprite->naturalWidth() * fx, sprite->naturalHeight() * fy});
        return {(view.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / static_cast<float>(Main::scale),
                view.y / static_cast<float>(Main::scale)};
    }
    void tapEntity(engine::Entity& entity) { game().tap(designPointOf(entity)); }

    void pollNetwork() {
        if (http_) http_->poll();
        Ravelo::poll();
        phone_.services().poll();
    }

    void report(const std::string& name, const Json& params) {
        Json event = params;
        for (const auto& [key, value] : extra_) event[key] = value;
        events_.emplace_back(name, event);
        Ravelo::reportEvent(name, params);
    }
    [[nodiscard]] std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> found;
        for (const auto& [n, params] : events_)
            if (n == name) found.push_back(params);
        return found;
    }

    // The play scenes built so far, each counted once as it is first seen (at once, and after every step
    // of advance), with the document's coins and the world packs there were then.
    [[nodiscard]] int playScenes() {
        watchPlayScene();
        return playScenes_;
    }
    void watchPlayScene() {
        GameScene* built = GameScene::instance;
        if (!built || built == playScene_.get()) return;
        playScene_ = built;
        ++playScenes_;
        worldsAtPlay_ = 0;
        for (const auto& w : GameContext::worlds) worldsAtPlay_ += w ? 1 : 0;
        coinsAtPlay_ = GameContext::gameState.value("coins", -1.0);
    }

    support::LiveOpsStandIn server_;
    support::TempDir phoneDir_{"plimora-phone"};
    support::RunRestart phone_{phoneDir_.path()};
    platform::AppLifecycle lifecycle_;
    std::unique_ptr<platform::HttpClient> http_;
    RaveloSettings raveloSettings_;
    std::mt19937_64 random_{20261229};
    std::vector<std::pair<std::string, Json>> events_;
    std::map<std::string, Json> extra_;
    int configCallbacks_ = 0;
    core::Handle<GameScene> playScene_;
    int playScenes_ = 0;
    int worldsAtPlay_ = 0;
    double coinsAtPlay_ = 0;
};

}  // namespace plimora::test
