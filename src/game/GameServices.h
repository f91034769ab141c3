// The outside services the game core calls before their own classes exist: the ad wrapper's
// interstitials, analytics, the SDK's extra event parameters and the platform's URL opener. Each
// hook has a safe default: no interstitial is ever available, events are dropped with a debug log,
// links are not opened.
#pragma once

#include <functional>
#include <string>

#include "platform/Json.h"

namespace platform {
class UrlOpener;
}

namespace plimora {

struct GameServices {
    using Json = platform::Json;

    std::function<bool()> isInterstitialAdAvailable;
    std::function<void()> showInterstitialAd;
    std::function<void(const std::string& name, const Json& params)> reportEvent;
    // A null value removes the parameter.
    std::function<void(const std::string& name, const Json& value)> setAdditionalEventsParam;
    // Answers whether the link was handed to the platform.
    std::function<bool(const std::string& url)> openUrl;
    // The runtime's platform-maker text; empty until the phone's services are connected.
    std::string platformMaker;

    // Points reportEvent and setAdditionalEventsParam at the live-ops SDK; the other hooks stay as they are.
    void useLiveOpsAnalytics();
    // Interstitials through the ad wrapper, links through the device's opener (kept by reference).
    void useAdWrapperAndUrlOpener(platform::UrlOpener& opener);

    // Safe calls: each does the default when its hook is empty and never lets an exception out.
    [[nodiscard]] bool interstitialAvailable() const;
    void showInterstitial() const;
    void report(const std::string& name, const Json& params = Json::object()) const;
    void setEventParam(const std::string& name, const Json& value) const;
    bool open(const std::string& url) const;
};

}  // namespace plimora
