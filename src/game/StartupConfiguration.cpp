/*
 * Carries the loaded configuration into the running game and connects the signals that must stay
 * live afterwards. onConfigLoaded sets the sound, connects error reports, applies the
 * configuration, starts the ads and notifications, and then reports the asset pack in use. The
 * connections gather in one list, and reset ends them together.
 */
#include "game/StartupConfiguration.h"

#include <vector>

#include "core/Log.h"
#include "core/Signal.h"
#include "engine/Engine.h"
#include "engine/SoundSystem.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LocalNotification.h"
#include "game/Main.h"
#include "liveops/Ravelo.h"
#include "liveops/RaveloHeyzap.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Scoped connections end when destroyed, so they are held here beyond the functions that make
// them.
std::vector<core::ScopedConnection> connections;

void takeViewOff() { Main::removeViewPortFromRoot(); }
void putViewBack() { Main::addViewPortToRoot(); }

void reportUncaught(const std::string& message) {
    Json params = Json::object();
    params["data"] = "message";
    params["message"] = message;
    // Invalid UTF-8 in the state is replaced in the dump; the strict default would throw while an
    // error is being reported.
    params["game_state"] = GameContext::gameState.dump(-1, ' ', false, Json::error_handler_t::replace);
    GameContext::services.report("error", params);
}

}  // namespace

void StartupConfiguration::onConfigLoaded(bool /*success*/) {
    GameContext::gIsMuted = ConfigValue::isTrue(Ravelo::storageGet("isMuted", false));
    engine::SoundSystem::current().masterVolume.set(GameContext::gIsMuted ? 0.f : 1.f);

    // Connected before the configuration is applied, so an uncaught error signalled from that step
    // on is reported.
    connections.emplace_back(engine::Engine::current().uncaughtError.connect(reportUncaught));
    // A copy: the SDK keeps its own record of the configuration.
    GameContext::applyConfiguration(Ravelo::getConfig());

    startAdsAndConnectView();
    LocalNotification::init();

    Json pack = Json::object();
    pack["size"] = Main::assetPackSize;
    pack["scale"] = Main::scale;
    GameContext::services.report("asset_pack", pack);
}

// Each call adds to the list, so a second run needs reset first, or the handlers would be
// connected twice.
void StartupConfiguration::startAdsAndConnectView() {
    RaveloHeyzap::init();
    connections.emplace_back(RaveloHeyzap::onInterstitialAdShow.connect([] {
        GameScene::midrollDT = 0;
        // Only interstitials raise this count, while both kinds of ad set midrollDT back to zero.
        GameScene::midrollsShown += 1;
        takeViewOff();
    }));
    connections.emplace_back(RaveloHeyzap::onIncentivizedAdShow.connect([] {
        GameScene::midrollDT = 0;
        takeViewOff();
    }));
    // A failure after the show would otherwise leave the game off the screen for good.
    for (core::Signal<>* end :
         {&RaveloHeyzap::onInterstitialAdHide, &RaveloHeyzap::onInterstitialAdFailed,
          &RaveloHeyzap::onIncentivizedAdHide, &RaveloHeyzap::onIncentivizedAdComplete,
          &RaveloHeyzap::onIncentivizedAdInComplete, &RaveloHeyzap::onIncentivizedAdFailed}) {
        connections.emplace_back(end->connect(putViewBack));
    }
}

void StartupConfiguration::reset() { connections.clear(); }

}  // namespace plimora
