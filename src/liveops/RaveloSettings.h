// What the live-ops SDK takes from the settings: its store, its start-up time-out and the ids it hands to
// the install-attribution service (and to nothing else).
#pragma once

#include <chrono>
#include <string>

#include "platform/Settings.h"

namespace plimora {

struct RaveloSettings {
    // The one local store of the app, under the data directory.
    std::string storeName = "plimora";
    std::chrono::milliseconds configTimeout = platform::LiveOpsSettings{}.configTimeout;
    std::string attributionDevKey = platform::ServiceIds{}.attributionDevKey;
    // Empty: the app id the live-ops server reports ("appstore_id").
    std::string attributionAppId = platform::ServiceIds{}.attributionAppId;

    static RaveloSettings from(const platform::Settings& settings) {
        RaveloSettings out;
        out.configTimeout = settings.liveOps.configTimeout;
        out.attributionDevKey = settings.ids.attributionDevKey;
        out.attributionAppId = settings.ids.attributionAppId;
        return out;
    }
};

}  // namespace plimora
