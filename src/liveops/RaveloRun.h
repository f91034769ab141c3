// The state of one run of the live-ops SDK, shared by the files that implement Ravelo. Every start-up
// value is a member initialiser here; Ravelo::resetStatics assigns a fresh one.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "liveops/Ravelo.h"

namespace plimora {

struct Ravelo::Run {
    struct DeferredReport {
        std::string eventType;
        Json params;
    };
    struct Timer {
        std::optional<std::int64_t> start;  // none while paused
        std::int64_t accumulated = 0;
    };

    std::optional<RaveloEnvironment> env;
    RaveloStatus status = RaveloStatus::UNINITIALIZED;
    std::string domain;
    std::string gameVersion;
    std::string platform = "Android";
    bool isNative = true;
    std::string hostType;
    std::string sessionId;
    bool firstSession = false;
    Json userID = nullptr;
    Json experimentId = nullptr;
    Json alternativeId = nullptr;
    std::int64_t elapsedGameTime = 0;
    std::int64_t elapsedPlayTimeAtInit = 0;

    // The persistent record without its two large members, which live beside it so that references to
    // them stay valid: the configuration (handed out by getConfig) and the unsent events.
    Json localStorage = Json::object();
    Json gameConfig = nullptr;
    RaveloEventQueue queue;
    bool recordHasUnsentEvents = false;
    Json gameStateRaveloData = Json::object();

    std::deque<DeferredReport> deferredReportEvents;
    std::size_t deferredDropped = 0;  // held back past the queue's cap before the record was read
    std::map<std::string, Timer> timers;
    Json additionalEventsParams = nullptr;

    Json appsflyerConversionData = nullptr;
    core::Signal<const Json&> onAppsflyerConversionDataReceived;
    Json mediaSource = nullptr;
    Json campaignName = nullptr;
    std::optional<std::string> advertisingId;

    InitCallback callback;
    std::uint64_t configRequest = 0;  // the request whose reply start-up waits for; 0: none
    std::optional<std::int64_t> configDeadline;
    bool afterInitDone = false;
    std::vector<core::ScopedConnection> connections;
};

namespace ravelo_detail {
// Bumped by every reset: replies and notifications of an earlier run find a different value and are
// dropped.
std::uint64_t epoch();
// Runs a callback of the game, logging what it throws: the SDK's own steps after it must still run.
void callGuarded(const char* what, const std::function<void()>& call);
// A reply body with a 2xx status.
bool succeeded(const platform::HttpReply& reply);
std::int64_t roundHalfUp(std::int64_t milliseconds);
}  // namespace ravelo_detail

}  // namespace plimora
