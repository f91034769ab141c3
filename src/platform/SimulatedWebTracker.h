// Desktop web-analytics tracker: records what it was asked to track.
#pragma once

#include "platform/CallLog.h"
#include "platform/ServiceBehaviours.h"
#include "platform/WebTracker.h"

namespace platform {

class SimulatedWebTracker final : public WebTracker {
  public:
    explicit SimulatedWebTracker(TrackerBehaviour behaviour) : behaviour_(behaviour) {}

    [[nodiscard]] bool isSupported() override { return behaviour_.supported; }
    void start(const std::string& propertyId) override {
        calls_.add("start", {{"propertyId", propertyId}});
        started_ = behaviour_.supported;
    }
    // A view before start, or on a device without the tracker, is not recorded as sent.
    void trackScreenView(const std::string& screenName) override {
        calls_.add("trackScreenView", {{"screenName", screenName}, {"sent", started_}});
    }

    TrackerBehaviour& behaviour() { return behaviour_; }
    [[nodiscard]] const CallLog& calls() const { return calls_; }

  private:
    TrackerBehaviour behaviour_;
    CallLog calls_;
    bool started_ = false;
};

}  // namespace platform
