#include "platform/SimulatedInstallAttribution.h"

namespace platform {

void SimulatedInstallAttribution::start(const std::string& developerKey, const std::string& appId) {
    calls_.add("start", {{"developerKey", developerKey}, {"appId", appId}});
    started_ = true;
}

void SimulatedInstallAttribution::reportLaunch() { calls_.add("reportLaunch"); }

void SimulatedInstallAttribution::requestConversionData() {
    calls_.add("requestConversionData");
    // The service attributes an install once; later requests get nothing new.
    if (!started_ || delivered_ || !behaviour_.conversionData) return;
    delivered_ = true;
    queue_.post(behaviour_.delay,
                [this, text = *behaviour_.conversionData] { conversionDataLoaded.emit(text); });
}

}  // namespace platform
