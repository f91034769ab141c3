// The client of the maker's live-ops service: start-up with the kept or default configuration, the
// configuration fetch, analytics events with their persistent queue, the session and play time, the
// SDK's records in local storage, the saved-state fetch, the install-attribution hand-over and the
// advertising id. Static, one per process; the app hands it its environment before init.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Signal.h"
#include "liveops/RaveloEnvironment.h"
#include "liveops/RaveloEventQueue.h"
#include "liveops/RaveloStatus.h"
#include "platform/Json.h"

namespace platform {
struct HttpReply;
}

namespace plimora {

class Ravelo {
  public:
    using Json = platform::Json;
    using InitCallback = std::function<void(bool success)>;
    using GameStateCallback = std::function<void(bool ok, const Json& state)>;
    using ConversionDataListener = std::function<void(Json data)>;

    static constexpr const char* raveloVersion = "0.7.8";
    static constexpr const char* apiConfigLocation = "v1/config/";
    static constexpr const char* apiEventsLocation = "v2/events/";
    static constexpr const char* apiTokensLocation = "v1/game_data/";
    static constexpr std::size_t MAX_SAVED_UNSENT_EVENTS = RaveloEventQueue::MAX_SAVED_UNSENT_EVENTS;
    static constexpr int SESSION_ID_LENGTH = 20;

    // Keys after the domain.
    static constexpr const char* kRecordKey = "BrambixRavelo";
    static constexpr const char* kGameStateDataKey = "BrambixRavelo-GameState";
    static constexpr const char* kElapsedGameTimeKey = "BrambixRavelo-ElapsedGameTime";
    static constexpr const char* kSessionEndEventKey = "BrambixRavelo-SessionEndEvent";

    // ---- Start-up ----
    // Must come before init; the environment lives until resetStatics.
    static void setEnvironment(RaveloEnvironment environment);
    // Starts the SDK once per run; a later call does nothing and never calls its callback. The callback
    // runs exactly once, when the configuration request has ended (reply, error or time-out), and
    // before the SDK finishes its own start. gameState goes with the request, with "ravelo_data" added.
    static void init(const std::string& domain, const std::string& gameVersion, const Json& defaultConfig,
                     Json gameState = Json::object(), InitCallback callback = {});
    // Ends a configuration request that outlived its time-out; the app calls it once a frame.
    static void poll();
    // The body of a 2xx configuration reply, while starting: a JSON object is applied and start-up
    // succeeds; anything else ends start-up as failed with the records as they were.
    static void onConfigLoadSuccess(std::string_view replyText);
    [[nodiscard]] static RaveloStatus status();
    // The configuration in force: the server's copy, the kept one or the default. The record's own
    // object: what the game adds to it is stored with the record's next write.
    [[nodiscard]] static Json& getConfig();

    // ---- Storage (domain + key) ----
    [[nodiscard]] static bool storageSet(const std::string& key, const Json& value);
    [[nodiscard]] static Json storageGet(const std::string& key, const Json& def = nullptr);
    static void storageRemove(const std::string& key);

    // ---- The SDK's records ----
    static void readLocalStorage();
    static void readGameStateLocalStorage();
    static void writeLocalStorage();
    static void writeGameStateLocalStorage();
    // The persistent record as it is written (unsent events included).
    [[nodiscard]] static Json localStorage();
    [[nodiscard]] static const Json& gameStateRaveloData();

    // ---- Events ----
    // Copies params at the call. Held back while starting, posted while initialised, queued otherwise.
    static void reportEvent(const std::string& eventType, const Json& params = Json::object());
    static void reportEvents(const std::vector<Json>& events);
    [[nodiscard]] static Json prepareEventObject(const std::string& eventType,
                                                 const Json& params = Json::object());
    [[nodiscard]] static Json getEventsStaticParams(const Json& events);
    static void queueEvents(const std::vector<Json>& events);
    static void reportUnsentEvents();
    static void setAdditionalEventsParam(const std::string& name, const Json& value);
    static void removeAdditionalEventsParam(const std::string& name);
    // Copies every member of source into target (source wins); a source that is no object copies nothing.
    static Json& extendObject(Json& target, const Json& source);
    [[nodiscard]] static std::size_t unsentEventCount();
    [[nodiscard]] static std::size_t eventsInFlight();

    // ---- Session and timers ----
    static void sessionEnd();
    static void updateTotalElapsedTime(double seconds);
    static void startTimer(const std::string& name);
    // Milliseconds; -1 for a name without a timer.
    [[nodiscard]] static std::int64_t sampleTimer(const std::string& name);
    static void pauseTimers(bool pause = true);
    // Wall-clock milliseconds since 1970.
    [[nodiscard]] static std::int64_t getTimestamp();
    [[nodiscard]] static std::string generateRandomString(int length);
    [[nodiscard]] static const std::string& sessionId();
    [[nodiscard]] static bool firstSession();

    // ---- Saved state, attribution, device id ----
    // Answers once: (false, null) at once before the SDK is initialised or for an empty key; otherwise
    // after the server's reply, (true, document) only when "game_state" holds an object's JSON text.
    static void loadGameState(const std::string& key, GameStateCallback callback);
    // fn gets a copy of the conversion data: at once when they are here, else at each arrival.
    static void withAppsFlyerConversionData(ConversionDataListener fn);
    [[nodiscard]] static const Json& appsflyerConversionData();
    [[nodiscard]] static core::Signal<const Json&>& onAppsflyerConversionDataReceived();
    static void setAdvertisingIdVariable();
    [[nodiscard]] static const std::optional<std::string>& advertisingId();

    // ---- Host-portal calls: no portal on this platform ----
    static Json callPOBBOAPIFunction(const std::string& name, const Json& arguments = nullptr);
    [[nodiscard]] static bool isInPobboApp() { return false; }
    [[nodiscard]] static bool isInPobboMobileWeb() { return false; }
    [[nodiscard]] static bool isInPobboWeb() { return false; }
    [[nodiscard]] static std::string getUserOS() { return "android"; }
    static void PobboAPI_preloaderStarted(const Json& arguments = nullptr);
    static void PobboAPI_preloaderEnded(const Json& arguments = nullptr);
    static bool PobboAPI_showStartButton();
    static void PobboAPI_reportCustomEvent(const std::string& name, Json params = Json::object());
    static Json PobboAPI_getUserId();
    static void PobboAPI_setAlternativeId();

    // Every start-up value again (a new process starts here); drops requests in flight unanswered and
    // closes the storage.
    static void resetStatics();

    // The run's state, shared by the SDK's own files (RaveloRun.h); not for callers.
    struct Run;

  private:
    static Run& run();

    static void loadGameConfig(const Json& gameState);
    static void onConfigReply(std::uint64_t request, const platform::HttpReply& reply);
    static void applyConfigReply(const Json& reply);
    static void endStart(bool success);
    static void afterInit();
    static void chooseConfiguration(const Json& defaultConfig);
    static void postBatch(RaveloEventQueue::Batch batch, const std::vector<Json>& events);
    static void onEventReportReturned(RaveloEventQueue::Batch batch, const platform::HttpReply& reply);
    static void onConversionData(const std::string& text);
    static void markPartialData(std::size_t dropped, std::string_view where);
};

}  // namespace plimora
