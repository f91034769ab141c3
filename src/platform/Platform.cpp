#include "platform/Platform.h"

namespace platform {

Platform::Platform(Settings settings, ServiceQueue::Clock clock)
    : settings_(std::move(settings)),
      http_(settings_.liveOps.serverUrl, settings_.httpTimeout),
      services_(std::make_unique<PhoneServices>(settings_, std::move(clock))) {}

void Platform::poll() {
    http_.poll();
    services_->poll();
}

}  // namespace platform
