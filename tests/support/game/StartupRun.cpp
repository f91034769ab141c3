/*
 * Runs the real start-up class on a simulated phone and records the packs it requests and the
 * events it reports. The constructor stores an optional saved game, connects the phone's polling
 * to the frames, wraps the platform start with the recording hooks and only then creates the
 * start-up. Tests then advance it frame by frame with runUntil() and read the records.
 */
#include "support/game/StartupRun.h"

#include <cstdlib>
#include <stdexcept>

#include "game/GameContext.h"
#include "game/PackSource.h"
#include "game/PlatformStart.h"
#include "game/Startup.h"
#include "liveops/Ravelo.h"
#include "liveops/RaveloStorage.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

namespace support {

std::filesystem::path StartupRun::builtAssets() {
    const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "manifest.json"))
        throw std::runtime_error("StartupRun: PLIMORA_ASSETS_DIR does not hold the generated packs");
    return dir;
}

StartupRun::StartupRun(StartupRunOptions options) : game_(std::make_unique<HeadlessGame>(options.game)) {
    platform::Settings settings = platform::Settings::defaults();
    settings.dataDir = game_->dataDir();
    if (options.storedGameState) {
        // The storage is opened only to write the document and closed again, so that the start-up
        // opens it itself and finds the game as a returning player's.
        plimora::RaveloStorage::init(settings.dataDir, "plimora", "plimora");
        if (!plimora::RaveloStorage::storageSet("gameState", *options.storedGameState))
            throw std::runtime_error("StartupRun: the stored game could not be written");
        plimora::RaveloStorage::shutdown();
    }
    phone_ = std::make_unique<platform::Platform>(settings, game_->engine().monotonicClock(),
                                                  game_->engine().wallClock());
    poll_ = game_->app().beforeFrame.connect([this] {
        phone_->poll();
        plimora::Ravelo::poll();
    });
    // The argument of value_or is evaluated either way, so PLIMORA_ASSETS_DIR must name the built
    // packs even when assetsRoot is given.
    plimora::MainEnvironment environment = plimora::PlatformStart::environment(
        *phone_, game_->app(), options.assetsRoot.value_or(builtAssets()), plimora::GameContextSettings{});
    environment.packBytesPerFrame = options.packBytesPerFrame;
    auto start = environment.startPlatform;
    // The callback is copied because options ends with the constructor. The hooks go in after
    // start(), so they wrap the reporter that it left in place.
    environment.startPlatform = [this, start, after = options.afterPlatformStart] {
        start();
        requested_ = plimora::PackSource::requested.connect(
            [this](const std::string& name) { requestedPacks.push_back(name); });
        auto forward = plimora::GameContext::services.reportEvent;
        plimora::GameContext::services.reportEvent = [this, forward](const std::string& name,
                                                                     const platform::Json& params) {
            events.emplace_back(name, params);
            // The event is recorded first and passed on only if there was a reporter before.
            if (forward) forward(name, params);
        };
        if (after) after();
    };
    startup_ = std::make_unique<plimora::Startup>(std::move(environment));
}

StartupRun::~StartupRun() {
    game_->frames(1);
    plimora::Startup::staticPass();
    plimora::RaveloStorage::shutdown();
    startup_.reset();
    poll_.dispose();
}

// The last check after the loop counts a condition met by the final frame. With maxFrames 0 no
// frame runs and done is asked once.
bool StartupRun::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        game_->frames(1);
    }
    return done();
}

bool StartupRun::reachedFirstScene() { return game_->find("play_scene") != nullptr; }

std::vector<platform::Json> StartupRun::eventsNamed(const std::string& name) const {
    std::vector<platform::Json> found;
    for (const auto& [event, params] : events)
        if (event == name) found.push_back(params);
    return found;
}

}  // namespace support
