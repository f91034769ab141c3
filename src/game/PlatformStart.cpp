#include "game/PlatformStart.h"

#include "engine/Application.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/ServiceWrappers.h"
#include "game/SimulatedAdScreen.h"
#include "liveops/RVLDevice.h"
#include "liveops/Ravelo.h"
#include "platform/Platform.h"

namespace plimora {

RaveloEnvironment PlatformStart::liveOpsEnvironment(platform::Platform& phone, engine::Engine& engine) {
    RaveloEnvironment env;
    env.http = &phone.http();
    env.wallClock = &engine.wallClock();
    env.monotonicClock = &engine.monotonicClock();
    env.random = [&engine] { return engine.random().generator()(); };
    env.lifecycle = &phone.lifecycle();
    env.attribution = &phone.services().attribution();
    // Through the maker's extension, which ServiceWrappers::connect hands over before the SDK starts.
    env.requestAdvertisingId = [](RaveloEnvironment::AdvertisingIdCallback callback) {
        RVLDevice::getInstance().requestAdvertisingId(std::move(callback));
    };
    env.dataDir = phone.settings().dataDir;
    env.settings = RaveloSettings::from(phone.settings());
    return env;
}

MainEnvironment PlatformStart::environment(platform::Platform& phone, engine::Application& app,
                                           std::filesystem::path assetsRoot,
                                           const GameContextSettings& gameSettings) {
    MainEnvironment environment;
    environment.engine = &app.engine();
    environment.renderer = &app.renderer();
    environment.assetsRoot = std::move(assetsRoot);
    environment.drawNow = [&app] { app.drawNow(); };
    environment.startPlatform = [&phone, &app, gameSettings, fonts = environment.assetsRoot] {
        GameContext::settings = gameSettings;
        // The play scene saves when the app is left, suspended or ended.
        GameScene::lifecycle = &phone.lifecycle();
        // The preloader starts the SDK; until then it holds back what the game reports.
        Ravelo::setEnvironment(liveOpsEnvironment(phone, app.engine()));
        GameContext::services.useLiveOpsAnalytics();
        // The wrappers' events take the game's one analytics route, which the live-ops SDK fills.
        ServiceWrappers::connect({phone.services(), phone.settings(), app.engine().timers(),
                                  app.engine().wallClock(), app.renderer(),
                                  [](const std::string& name, const platform::Json& params) {
                                      GameContext::services.report(name, params);
                                  }});
        // The simulated ads show what they are while the game's view is off the screen.
        SimulatedAdScreen::install(app.engine(), app.renderer(), phone.services().ads(), fonts);
    };
    if (phone.services().tracker().isSupported()) {
        environment.recordScreenView = [&phone](const std::string& screen) {
            phone.services().tracker().start(phone.settings().ids.analyticsPropertyId);
            phone.services().tracker().trackScreenView(screen);
        };
    }
    return environment;
}

}  // namespace plimora
