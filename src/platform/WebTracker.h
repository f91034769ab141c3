// The web-analytics tracker: records screen views under the maker's property id.
#pragma once

#include <string>

namespace platform {

class WebTracker {
  public:
    virtual ~WebTracker() = default;
    [[nodiscard]] virtual bool isSupported() = 0;
    virtual void start(const std::string& propertyId) = 0;
    virtual void trackScreenView(const std::string& screenName) = 0;
};

}  // namespace platform
