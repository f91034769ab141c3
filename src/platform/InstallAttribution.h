// The install-attribution service: started with a developer key and an app id, it delivers conversion data as
// JSON text.
#pragma once

#include <string>

#include "core/Signal.h"

namespace platform {

class InstallAttribution {
  public:
    virtual ~InstallAttribution() = default;

    virtual void start(const std::string& developerKey, const std::string& appId) = 0;
    virtual void reportLaunch() = 0;
    // The data arrive through conversionDataLoaded, at some later time or never.
    virtual void requestConversionData() = 0;

    core::Signal<const std::string&> conversionDataLoaded;
};

}  // namespace platform
