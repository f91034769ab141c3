// Hands each phone-service wrapper its service, its own id or key and its time-out from the settings, so
// that the start-up only calls the wrappers' init. Every id and key goes to its own service alone.
#pragma once

#include <functional>
#include <string>

#include "additions/CrossPromotionAd.h"
#include "platform/Json.h"

namespace core {
class WallClock;
}

namespace engine {
class Renderer;
class Timers;
}  // namespace engine

namespace platform {
class PhoneServices;
struct Settings;
}  // namespace platform

namespace plimora {

class ServiceWrappers {
  public:
    using EventReporter = std::function<void(const std::string& name, const platform::Json& params)>;

    struct Devices {
        platform::PhoneServices& phone;
        const platform::Settings& settings;
        engine::Timers& timers;
        const core::WallClock& wallClock;
        engine::Renderer& renderer;
        // Receives the wrappers' analytics events.
        EventReporter reportEvent;
    };

    static void connect(const Devices& devices);
    // The cross-promotion ad's view of the maker's extension: its events on RaveloNE's instance, the ads
    // module started through RVLBrambixAds.
    static CrossPromotionAd::Extension crossPromotionExtension();
    // Every wrapper back to a process that has started none (tests).
    static void reset();
};

}  // namespace plimora
