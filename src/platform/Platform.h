// Everything the phone gives one run of the game, built from the settings and pumped once a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/AppLifecycle.h"
#include "platform/HttpClient.h"
#include "platform/LocalStore.h"
#include "platform/PhoneServices.h"
#include "platform/Settings.h"

union SDL_Event;

namespace platform {

class Platform {
  public:
    // The run's clocks (the engine's; tests pass manual ones) drive the simulated services; they must
    // outlive the platform.
    Platform(Settings settings, const core::MonotonicClock& monotonic, const core::WallClock& wall);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Delivers finished HTTP requests and due service answers; call once a frame on the game thread.
    void poll();
    // Feed every SDL event; life-cycle events become the lifecycle's notifications (the one mapping of
    // them; the engine's Application follows the lifecycle).
    void handleSdlEvent(const SDL_Event& event) { lifecycle_.handleSdlEvent(event); }

    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] HttpClient& http() { return http_; }
    [[nodiscard]] AppLifecycle& lifecycle() { return lifecycle_; }
    [[nodiscard]] PhoneServices& services() { return *services_; }
    // Opens a store in the data directory; each store must have one owner per run, or flushes overwrite each
    // other.
    [[nodiscard]] std::unique_ptr<LocalStore> openStore(const std::string& name) const {
        return LocalStore::open(settings_.dataDir, name);
    }

  private:
    Settings settings_;
    HttpClient http_;
    AppLifecycle lifecycle_;
    std::unique_ptr<PhoneServices> services_;
};

}  // namespace platform
