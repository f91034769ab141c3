// Every simulated phone service of one run, built from the settings, sharing one queue that poll() drains.
#pragma once

#include <memory>

#include "core/MonotonicClock.h"
#include "core/WallClock.h"
#include "platform/ServiceQueue.h"
#include "platform/Settings.h"
#include "platform/SimulatedAdMediation.h"
#include "platform/SimulatedBilling.h"
#include "platform/SimulatedGameServices.h"
#include "platform/SimulatedInstallAttribution.h"
#include "platform/SimulatedNativeExtension.h"
#include "platform/SimulatedPushNotifications.h"
#include "platform/SimulatedShareSheet.h"
#include "platform/SimulatedUrlOpener.h"
#include "platform/SimulatedWebTracker.h"

namespace platform {

class PhoneServices {
  public:
    // Answers come after delays on the monotonic clock; receipts are stamped by the wall clock. Both are the
    // run's (the engine's, or a test's manual ones) and must outlive the services.
    PhoneServices(const Settings& settings, const core::MonotonicClock& monotonic,
                  const core::WallClock& wall);
    PhoneServices(const PhoneServices&) = delete;
    PhoneServices& operator=(const PhoneServices&) = delete;

    // Runs the services' answers that are due; the engine calls it once a frame, on the game thread.
    void poll() { queue_.poll(); }
    [[nodiscard]] ServiceQueue& queue() { return queue_; }

    // The services as the game sees them, and their simulated sides for tests (the same objects).
    SimulatedAdMediation& ads() { return ads_; }
    SimulatedBilling& billing() { return billing_; }
    SimulatedInstallAttribution& attribution() { return attribution_; }
    SimulatedPushNotifications& notifications() { return notifications_; }
    SimulatedGameServices& gameServices() { return gameServices_; }
    SimulatedShareSheet& share() { return share_; }
    SimulatedNativeExtension& nativeExtension() { return nativeExtension_; }
    SimulatedWebTracker& tracker() { return tracker_; }
    SimulatedUrlOpener& urlOpener() { return urlOpener_; }
    // The runtime's platform-maker text; it contains "Android" on the phone this build targets.
    [[nodiscard]] const std::string& platformMaker() const { return platformMaker_; }

  private:
    // Declared first so that it is destroyed last: no callback it holds can outlive the services it points
    // into while anyone can still poll.
    ServiceQueue queue_;
    SimulatedAdMediation ads_;
    SimulatedBilling billing_;
    SimulatedInstallAttribution attribution_;
    SimulatedPushNotifications notifications_;
    SimulatedGameServices gameServices_;
    SimulatedShareSheet share_;
    SimulatedNativeExtension nativeExtension_;
    SimulatedWebTracker tracker_;
    SimulatedUrlOpener urlOpener_;
    std::string platformMaker_;
};

}  // namespace platform
