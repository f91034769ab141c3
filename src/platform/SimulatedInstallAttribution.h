// Desktop install attribution: conversion data from the behaviour, once, after it was asked for.
#pragma once

#include "platform/CallLog.h"
#include "platform/InstallAttribution.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"

namespace platform {

class SimulatedInstallAttribution final : public InstallAttribution {
  public:
    SimulatedInstallAttribution(ServiceQueue& queue, AttributionBehaviour behaviour)
        : queue_(queue), behaviour_(std::move(behaviour)) {}

    void start(const std::string& developerKey, const std::string& appId) override;
    void reportLaunch() override;
    void requestConversionData() override;

    AttributionBehaviour& behaviour() { return behaviour_; }
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    // Delivers data now, as the service may at any time (also text that is not JSON).
    void deliver(const std::string& text) { conversionDataLoaded.emit(text); }

  private:
    ServiceQueue& queue_;
    AttributionBehaviour behaviour_;
    CallLog calls_;
    bool started_ = false;
    bool delivered_ = false;
};

}  // namespace platform
