// Everything the live-ops SDK reaches outside itself, handed over by the app before Ravelo::init.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "liveops/RaveloSettings.h"

namespace core {
class MonotonicClock;
class WallClock;
}  // namespace core

namespace platform {
class AppLifecycle;
class HttpClient;
class InstallAttribution;
}  // namespace platform

namespace plimora {

struct RaveloEnvironment {
    using Millis = std::chrono::milliseconds;
    using AdvertisingIdCallback = std::function<void(const std::string& id)>;

    // The client of the live-ops server (its address is the client's); required.
    platform::HttpClient* http = nullptr;
    // The run's clocks (the engine's; tests pass manual ones); required, and they outlive the SDK's run.
    // The calendar clock stamps events and the install date; the monotonic one drives the session timer
    // and the start-up time-out, so moving the device's clock neither stretches a session nor ends a start.
    const core::WallClock* wallClock = nullptr;
    const core::MonotonicClock* monotonicClock = nullptr;
    // A uniform random number for the session id.
    std::function<std::uint64_t()> random;
    // Activate and deactivate end and resume the session; none: the session is never ended.
    platform::AppLifecycle* lifecycle = nullptr;
    // None: the device has no install-attribution service.
    platform::InstallAttribution* attribution = nullptr;
    // Asks the device module for the advertising id once; empty: the device has no such module.
    std::function<void(AdvertisingIdCallback)> requestAdvertisingId;

    std::filesystem::path dataDir;
    RaveloSettings settings;
};

}  // namespace plimora
