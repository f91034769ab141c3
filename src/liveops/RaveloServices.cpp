// The live-ops SDK's smaller services: the saved-state fetch, the install-attribution hand-over, the
// advertising id and the host-portal calls (no portal on this platform).
#include <array>

#include "liveops/Ravelo.h"
#include "liveops/RaveloLogger.h"
#include "liveops/RaveloRun.h"
#include "platform/HttpClient.h"
#include "platform/JsonRead.h"

namespace plimora {

using namespace ravelo_detail;
using platform::Json;
using platform::JsonRead;

namespace {

// The fields every event object sets itself; outside data handed in as parameters never replace them.
constexpr std::array<std::string_view, 11> kFixedEventFields = {
    "event_type",           "timestamp",         "experiment_id", "alternative_id",
    "elapsed_session_time", "elapsed_play_time", "session_id",    "ravelo_version",
    "game_version",         "first_session",     "advertising_id"};

bool isFixedEventField(std::string_view key) {
    for (const auto field : kFixedEventFields) {
        if (field == key) return true;
    }
    return false;
}

// The first of the fields that is present and not null.
Json firstGiven(const Json& data, std::initializer_list<std::string_view> fields) {
    // Order decides: with {"media_source": null, "pid": "x"}, asking for media_source and then pid
    // yields "x". An empty text or false still counts as given.
    for (const auto field : fields) {
        const Json* value = JsonRead::find(data, field);
        if (value && !value->is_null()) return *value;
    }
    return nullptr;
}

}  // namespace

// ---- Saved-state fetch ----

void Ravelo::loadGameState(const std::string& key, GameStateCallback callback) {
    // A refused request is answered from inside this call, a sent one from the reply handler, so
    // the callback has to cope with both.
    Run& r = run();
    // Holds its own copy of the callback, because the reply handler keeps answer after this method
    // has returned.
    const auto answer = [callback](bool ok, const Json& state) {
        callGuarded("the saved-state callback",
                    callback ? std::function<void()>([&] { callback(ok, state); }) : nullptr);
    };
    if (r.status != RaveloStatus::INITIALIZED) {
        RaveloLogger::debug({"saved-state fetch while", toString(r.status), "; answered false"});
        answer(false, nullptr);
        return;
    }
    if (key.empty()) {
        RaveloLogger::debug({"saved-state fetch without a key; answered false"});
        answer(false, nullptr);
        return;
    }
    const std::string path = std::string(apiTokensLocation) + platform::HttpClient::percentEncode(key) +
                             "?domain=" + platform::HttpClient::percentEncode(r.domain);
    // The epoch is taken now and compared when the reply comes: after a reset in between, the
    // callback is not called at all, since run() would then be another run's state. The captured
    // value hides the function's name, hence the qualified call.
    r.env->http->get(path, [epoch = epoch(), answer](const platform::HttpReply& reply) {
        if (epoch != ravelo_detail::epoch()) return;
        if (!succeeded(reply)) {
            RaveloLogger::error({"saved-state fetch failed:",
                                 reply.ok() ? "status " + std::to_string(reply.status) : reply.error});
            answer(false, nullptr);
            return;
        }
        // The state is JSON text inside a JSON reply, so it is parsed twice: {"game_state":
        // "{\"level\": 3}"} first gives the inner text, then the object with level 3.
        const auto parsed = JsonRead::parse(reply.body, "live-ops saved-state reply");
        const auto text = parsed ? JsonRead::string(*parsed, "game_state") : std::nullopt;
        if (!text) {
            // An object whose field is absent or null means that nothing was saved, which is
            // normal and logged at debug level. Anything else without a usable text is an error.
            // The callback gets false either way.
            const Json* state = parsed ? JsonRead::find(*parsed, "game_state") : nullptr;
            if (!parsed || !parsed->is_object() || (state && !state->is_null())) {
                RaveloLogger::error({"saved-state reply is not an object with a \"game_state\" text"});
            } else {
                RaveloLogger::debug({"no saved state under that key"});
            }
            answer(false, nullptr);
            return;
        }
        const auto state = JsonRead::parse(*text, "saved game state from the live-ops server");
        if (!state || !state->is_object()) {
            RaveloLogger::error({"saved game state is not a JSON object; not taken"});
            answer(false, nullptr);
            return;
        }
        // The flag is written and the event reported before the callback runs, so the bookkeeping
        // is done whatever the game does with the state. The state itself is handed over, not
        // stored here.
        run().localStorage["isSynced"] = true;
        writeLocalStorage();
        Json params = Json::object();
        if (auto previous = JsonRead::string(*parsed, "user_id")) params["previous_uuid"] = *previous;
        reportEvent("load_game_state", params);
        answer(true, *state);
    });
}

// ---- Install attribution ----

void Ravelo::onConversionData(const std::string& text) {
    Run& r = run();
    const auto parsed = JsonRead::parse(text, "install-attribution conversion data");
    // Null is tested before the object check, which would otherwise report it as invalid. Neither
    // early return touches conversion data kept from an earlier delivery.
    if (parsed && parsed->is_null()) {
        reportEvent("appsflyer_conversion_data_received", {{"data_empty", true}});
        return;
    }
    if (!parsed || !parsed->is_object()) {
        RaveloLogger::error({"install-attribution conversion data are not a JSON object; ignored"});
        reportEvent("appsflyer_conversion_data_received", {{"data_invalid", true}});
        return;
    }
    r.appsflyerConversionData = *parsed;

    Json params = Json::object();
    // With {"pid": "x", "session_id": "y"} the event carries pid alone, while the data kept above
    // and handed to listeners still have both fields.
    for (const auto& [field, value] : parsed->items()) {
        if (isFixedEventField(field)) {
            RaveloLogger::error({"install-attribution conversion data carry the event field \"" + field +
                                 "\"; left out of the event"});
            continue;
        }
        params[field] = value;
    }
    reportEvent("appsflyer_conversion_data_received", params);

    // When none of the names is given the result is null, which also replaces a value from an
    // earlier delivery.
    r.mediaSource = firstGiven(*parsed, {"media_source", "pid"});
    r.campaignName = firstGiven(*parsed, {"campaign", "campaign_name", "c"});
    // Follows the latest delivery: a non-null af_sub5 makes it true, even an empty text, and later
    // data without the field turn it back to false.
    r.localStorage["isConverted"] = !firstGiven(*parsed, {"af_sub5"}).is_null();
    writeLocalStorage();
    // Listeners get a copy: nothing they do reaches the SDK's data.
    const Json copy = r.appsflyerConversionData;
    r.onAppsflyerConversionDataReceived.emit(copy);
}

void Ravelo::withAppsFlyerConversionData(ConversionDataListener fn) {
    if (!fn) return;
    Run& r = run();
    // Once data are there, the listener is called at once, before this method returns, and is not
    // connected, so it hears nothing of later deliveries. Before that, it is connected and waits
    // for the emit in onConversionData.
    if (r.appsflyerConversionData.is_object()) {
        fn(r.appsflyerConversionData);
        return;
    }
    r.onAppsflyerConversionDataReceived.connect(std::move(fn));
}

const Ravelo::Json& Ravelo::appsflyerConversionData() { return run().appsflyerConversionData; }

core::Signal<const Ravelo::Json&>& Ravelo::onAppsflyerConversionDataReceived() {
    return run().onAppsflyerConversionDataReceived;
}

// ---- Advertising id ----

void Ravelo::setAdvertisingIdVariable() {
    Run& r = run();
    // With no such hook in the environment nothing is asked, and advertisingId() stays without a
    // value.
    if (!r.env || !r.env->requestAdvertisingId) return;
    r.env->requestAdvertisingId([epoch = epoch()](const std::string& id) {
        if (epoch != ravelo_detail::epoch()) return;
        // An empty answer must not be stored, or advertisingId() would seem to hold an id.
        if (id.empty()) {
            RaveloLogger::debug({"the device module answered an empty advertising id"});
            return;
        }
        run().advertisingId = id;
    });
}

const std::optional<std::string>& Ravelo::advertisingId() { return run().advertisingId; }

// ---- Host portal ----

Ravelo::Json Ravelo::callPOBBOAPIFunction(const std::string& name, const Json&) {
    // The PobboAPI_ methods below end here: the arguments are ignored and the result is null, so
    // PobboAPI_getUserId gives null too.
    RaveloLogger::verbose({"no host portal for the call", name});
    return nullptr;
}

void Ravelo::PobboAPI_preloaderStarted(const Json& arguments) {
    callPOBBOAPIFunction("preloaderStarted", arguments);
}

void Ravelo::PobboAPI_preloaderEnded(const Json& arguments) {
    callPOBBOAPIFunction("preloaderEnded", arguments);
}

bool Ravelo::PobboAPI_showStartButton() {
    callPOBBOAPIFunction("showStartButton");
    return false;
}

void Ravelo::PobboAPI_reportCustomEvent(const std::string& name, Json params) {
    // An array or a plain value cannot take a named field, so it is replaced by an empty object.
    // params is the method's own copy; a custom_event_name already in it is overwritten.
    if (!params.is_object()) params = Json::object();
    params["custom_event_name"] = name;
    callPOBBOAPIFunction("reportCustomEvent", params);
}

Ravelo::Json Ravelo::PobboAPI_getUserId() { return callPOBBOAPIFunction("getUserId"); }

void Ravelo::PobboAPI_setAlternativeId() { callPOBBOAPIFunction("setAlternativeId", run().alternativeId); }

}  // namespace plimora
