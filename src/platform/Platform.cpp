/*
 * Owns the settings, builds the HTTP client and phone services from them, and polls both on each
 * call.
 */
#include "platform/Platform.h"

namespace platform {

// The parameter is moved from first, so the later initialisers read settings_, which must stay
// declared ahead of them.
Platform::Platform(Settings settings, const core::MonotonicClock& monotonic, const core::WallClock& wall)
    : settings_(std::move(settings)),
      http_(settings_.liveOps.serverUrl, settings_.httpTimeout),
      services_(std::make_unique<PhoneServices>(settings_, monotonic, wall)) {}

void Platform::poll() {
    http_.poll();
    services_->poll();
}

}  // namespace platform
