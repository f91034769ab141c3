/*
 * Starts the live-ops client: restores the stored record, requests a configuration, applies the
 * answer and saves it. init fills one shared Run and sends the request; the reply or poll's
 * time-out leads to endStart, which calls the game back and lets afterInit start attribution and
 * replay held-back events. setEnvironment must come before init, and the time-out works only while
 * poll is being called. Callbacks given to the HTTP client, lifecycle and attribution carry their
 * epoch and do nothing once resetStatics has raised it. Between writes, the configuration and
 * event queue live outside the record; writeLocalStorage puts them in for the write.
 */
#include "liveops/Ravelo.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/MonotonicClock.h"
#include "liveops/RaveloLogger.h"
#include "liveops/RaveloRun.h"
#include "liveops/RaveloStorage.h"
#include "platform/AppLifecycle.h"
#include "platform/HttpClient.h"
#include "platform/InstallAttribution.h"
#include "platform/JsonRead.h"

namespace plimora {

using platform::Json;
using platform::JsonRead;

namespace {
std::unique_ptr<Ravelo::Run> theRun;
std::uint64_t theEpoch = 1;

constexpr const char* kRecordAsidePrefix = "BrambixRavelo-unreadable-";

// A member that is present and not null.
bool given(const Json& object, std::string_view key) {
    const Json* value = JsonRead::find(object, key);
    return value && !value->is_null();
}
}  // namespace

namespace ravelo_detail {
std::uint64_t epoch() { return theEpoch; }

// Keeps an exception from game code from unwinding through the SDK: it is logged under the name in
// what, and the caller carries on. An empty function is skipped.
void callGuarded(const char* what, const std::function<void()>& call) {
    if (!call) return;
    try {
        call();
    } catch (const std::bad_alloc&) {
        throw;  // the engine ends the run on it
    } catch (const std::exception& e) {
        RaveloLogger::error({what, "threw:", e.what()});
    } catch (...) {
        RaveloLogger::error({what, "threw"});
    }
}

bool succeeded(const platform::HttpReply& reply) {
    return reply.ok() && reply.status >= 200 && reply.status < 300;
}

// Turns milliseconds into whole seconds, with halves going towards the larger number on both sides
// of zero: 1500 gives 2, -1500 gives -(1999 / 1000) = -1, and -1501 gives -(2000 / 1000) = -2. The
// negative branch is needed because integer division cuts towards zero.
std::int64_t roundHalfUp(std::int64_t milliseconds) {
    return milliseconds >= 0 ? (milliseconds + 500) / 1000 : -((-milliseconds + 499) / 1000);
}
}  // namespace ravelo_detail

using namespace ravelo_detail;

// Makes the Run on first use, so status and getConfig can be called before init.
Ravelo::Run& Ravelo::run() {
    if (!theRun) theRun = std::make_unique<Run>();
    return *theRun;
}

// The epoch rises before the old Run is destroyed, so a callback of that run which fires from here
// on sees a different number and returns. The new Run has no environment: setEnvironment must be
// called again before the next init.
void Ravelo::resetStatics() {
    ++theEpoch;
    theRun = std::make_unique<Run>();
    RaveloStorage::resetStatics();
}

void Ravelo::setEnvironment(RaveloEnvironment environment) {
    // Only these four are required. The lifecycle and the attribution may be null, and each is
    // tested where it is used.
    if (!environment.http || !environment.wallClock || !environment.monotonicClock || !environment.random)
        throw std::invalid_argument(
            "Ravelo: the environment needs the HTTP client, both clocks and a random source");
    run().env = std::move(environment);
}

RaveloStatus Ravelo::status() { return run().status; }

Ravelo::Json& Ravelo::getConfig() { return run().gameConfig; }

// ---- Start-up ----

void Ravelo::init(const std::string& domain, const std::string& gameVersion, const Json& defaultConfig,
                  Json gameState, InitCallback callback) {
    Run& r = run();
    // A failed start also counts as started: after INITIALIZE_FAILED another init is ignored until
    // resetStatics.
    if (r.status != RaveloStatus::UNINITIALIZED) {
        RaveloLogger::debug({"init called again while", toString(r.status), "; ignored"});
        return;
    }
    if (!r.env) throw std::logic_error("Ravelo: setEnvironment must come before init");
    const RaveloEnvironment& env = *r.env;
    r.status = RaveloStatus::INITIALIZING;
    r.domain = domain;
    r.gameVersion = gameVersion;
    r.callback = std::move(callback);

    RaveloStorage::init(env.dataDir, env.settings.storeName, domain);
    // Set before the records are read, because readLocalStorage can itself report an error event
    // when the stored record is damaged.
    RaveloStorage::eventReporter = [](const std::string& name, const Json& params) {
        reportEvent(name, params);
    };
    readLocalStorage();
    readGameStateLocalStorage();
    Json& record = r.localStorage;

    startTimer("session");
    r.platform = "Android";
    r.isNative = true;
    r.hostType = getUserOS() + "_native_app";
    r.sessionId = generateRandomString(SESSION_ID_LENGTH);

    // The install date is kept in seconds, while getTimestamp gives milliseconds. A date that is
    // missing or not a number makes this the first session; the new date reaches storage with the
    // writeLocalStorage further down.
    if (!JsonRead::number(record, "installDate")) {
        if (given(record, "installDate"))
            RaveloLogger::error(
                {"stored record: \"installDate\" is not a number; this counts as a first start"});
        record["installDate"] = roundHalfUp(getTimestamp());
        r.firstSession = true;
        reportEvent("first_run");
    }

    // Play time can come from two places: its own key, and a member of the record that wins when
    // it is a number. With 120 under the key and 300 in the record, the result is 300. The member
    // is erased in either case, so later starts rely on the key alone.
    const Json storedElapsed = storageGet(kElapsedGameTimeKey, 0);
    double elapsed = storedElapsed.is_number() && std::isfinite(storedElapsed.get<double>())
                         ? storedElapsed.get<double>()
                         : 0.0;
    if (!storedElapsed.is_number())
        RaveloLogger::error({"stored play time is not a number; counting from 0"});
    if (JsonRead::find(record, "elapsedGameTime")) {
        if (auto fromRecord = JsonRead::number(record, "elapsedGameTime")) elapsed = *fromRecord;
        record.erase("elapsedGameTime");
    }
    // A play time beyond a million years is damage, not play.
    constexpr double kMostSeconds = 3.2e13;
    // The test is a negated range so that NaN, which fails both comparisons, is caught too. It has
    // to come before the cast below, since converting a double that int64 cannot hold is
    // undefined.
    if (!(elapsed >= 0 && elapsed <= kMostSeconds)) {
        RaveloLogger::error({"stored play time is out of range; counting from 0"});
        elapsed = 0;
    }
    r.elapsedGameTime = static_cast<std::int64_t>(elapsed);

    if (!JsonRead::string(record, "originalVersion")) record["originalVersion"] = gameVersion;
    r.elapsedPlayTimeAtInit = r.elapsedGameTime;

    // A user id from the portal goes before the stored one; a "user_id" in the configuration reply
    // can still replace either.
    const Json portalUserId = PobboAPI_getUserId();
    if (portalUserId.is_string()) {
        r.userID = portalUserId;
    } else if (auto id = JsonRead::string(record, "userID")) {
        r.userID = *id;
    }

    // Needs the record already read, since it judges the kept configuration by the version stored
    // beside it.
    chooseConfiguration(defaultConfig);

    if (!JsonRead::boolean(record, "isSynced")) record["isSynced"] = false;
    if (auto id = JsonRead::string(record, "experimentId")) r.experimentId = *id;
    if (auto id = JsonRead::string(record, "alternativeId")) r.alternativeId = *id;

    // The key goes first: the queue's write below flushes its removal in the same file, so a crash
    // cannot leave the event both queued and still waiting under its key.
    const Json sessionEndEvent = storageGet(kSessionEndEventKey, nullptr);
    storageRemove(kSessionEndEventKey);
    if (sessionEndEvent.is_object()) {
        reportEvents({sessionEndEvent});
    } else if (!sessionEndEvent.is_null()) {
        RaveloLogger::error({"stored \"session_end\" is not an event object; dropped"});
    }

    if (env.lifecycle) {
        // Leaving the app ends the session before the timers are paused; coming back only resumes
        // the timers. The connections are held in the Run.
        r.connections.emplace_back(env.lifecycle->deactivated.connect([epoch = epoch()] {
            if (epoch != ravelo_detail::epoch()) return;
            sessionEnd();
            pauseTimers(true);
            // The app may not come back: events still in flight go into the record, to be sent again
            // by the next start unless their post succeeds first.
            if (eventsInFlight() > 0) writeLocalStorage();
        }));
        r.connections.emplace_back(env.lifecycle->activated.connect([epoch = epoch()] {
            if (epoch == ravelo_detail::epoch()) pauseTimers(false);
        }));
    }

    reportEvent("session_start");

    r.gameStateRaveloData["elapsed_game_time"] = r.elapsedGameTime;
    r.gameStateRaveloData["install_date"] = record["installDate"];
    writeLocalStorage();
    writeGameStateLocalStorage();

    // Anything but an object is replaced by an empty one, because the member assignment below
    // would throw on, say, a string. A "ravelo_data" supplied by the game is overwritten.
    if (!gameState.is_object()) gameState = Json::object();
    gameState["ravelo_data"] = r.gameStateRaveloData;

    setAdvertisingIdVariable();
    // Runs after the ids, the configuration and the record are settled, since the request is built
    // from them.
    loadGameConfig(gameState);
}

// Decides what the game plays on until a reply arrives. A kept configuration stays if its record
// names this game version or names none; one stored for "1.2" gives way to the default when "1.3"
// starts. A version that is not a string counts as another version.
void Ravelo::chooseConfiguration(const Json& defaultConfig) {
    Run& r = run();
    const Json* forVersion = JsonRead::find(r.localStorage, "configForVersion");
    const bool otherVersion = forVersion && !(forVersion->is_string() &&
                                              forVersion->get_ref<const std::string&>() == r.gameVersion);
    if (!r.gameConfig.is_object()) {
        if (!r.gameConfig.is_null())
            RaveloLogger::error({"kept configuration is not an object; the default takes its place"});
        r.gameConfig = defaultConfig;
    } else if (otherVersion) {
        RaveloLogger::debug(
            {"kept configuration belongs to another game version; the default takes its place"});
        r.gameConfig = defaultConfig;
    }
}

void Ravelo::loadGameConfig(const Json& gameState) {
    Run& r = run();
    const RaveloEnvironment& env = *r.env;
    // The replace handler matters for game_state: by default dump throws on invalid UTF-8, and
    // here such bytes become replacement characters instead, so a bad string in the game's state
    // cannot stop the start.
    platform::HttpClient::Fields fields = {
        {"domain", r.domain},
        {"game_state", gameState.dump(-1, ' ', false, Json::error_handler_t::replace)},
        {"ravelo_version", raveloVersion},
        {"game_version", r.gameVersion},
        {"platform_name", r.platform},
    };
    if (r.userID.is_string()) fields.emplace_back("user_id", r.userID.get<std::string>());
    if (r.experimentId.is_string()) fields.emplace_back("experiment_id", r.experimentId.get<std::string>());
    if (r.alternativeId.is_string())
        fields.emplace_back("alternative_id", r.alternativeId.get<std::string>());
    if (auto md5 = JsonRead::string(r.localStorage, "configMd5"); md5 && r.gameConfig.is_object())
        fields.emplace_back("config_md5", *md5);

    // The counter is static and survives resetStatics, so a number is not reused by a later run.
    // Counting starts at 1, which leaves 0 in configRequest to mean that no reply is awaited.
    static std::uint64_t lastConfigRequest = 0;
    const std::uint64_t request = ++lastConfigRequest;
    r.configRequest = request;
    // The two counts are added as plain numbers, so the clock's tick and configTimeout must be in
    // the same unit. Number and deadline are both set before the post, so a reply finds them in
    // place however early it comes.
    r.configDeadline =
        env.monotonicClock->now().time_since_epoch().count() + env.settings.configTimeout.count();
    env.http->postForm(apiConfigLocation, fields,
                       [epoch = epoch(), request](const platform::HttpReply& reply) {
                           if (epoch == ravelo_detail::epoch()) onConfigReply(request, reply);
                       });
}

// Does nothing outside start-up or without a deadline, so calling it every frame is cheap. Once it
// has ended the start, a late reply fails the status test in onConfigReply and is dropped.
void Ravelo::poll() {
    Run& r = run();
    if (r.status != RaveloStatus::INITIALIZING || !r.configDeadline || !r.env) return;
    if (r.env->monotonicClock->now().time_since_epoch().count() < *r.configDeadline) return;
    RaveloLogger::error({"configuration request timed out after",
                         std::to_string(r.env->settings.configTimeout.count()),
                         "ms; playing on the kept configuration"});
    endStart(false);
}

// Sorts the outcomes: a stale reply is ignored, a transport error or a status outside 200 to 299
// ends the start as failed, and the rest goes on to be parsed. The failing paths leave the record
// untouched.
void Ravelo::onConfigReply(std::uint64_t request, const platform::HttpReply& reply) {
    Run& r = run();
    if (r.status != RaveloStatus::INITIALIZING || request != r.configRequest) {
        RaveloLogger::debug({"configuration reply after start-up had ended; ignored"});
        return;
    }
    if (!reply.ok()) {
        if (reply.status == 0)
            RaveloLogger::error({"configuration request ended without a status (time-out)"});
        RaveloLogger::error({"configuration request failed:", reply.error});
        endStart(false);
        return;
    }
    if (!succeeded(reply)) {
        RaveloLogger::error({"configuration request answered with status", std::to_string(reply.status),
                             "; the kept records stay as they were"});
        endStart(false);
        return;
    }
    onConfigLoadSuccess(reply.body);
}

// Checks the status itself because it is public and can be reached without passing through
// onConfigReply.
void Ravelo::onConfigLoadSuccess(std::string_view replyText) {
    if (run().status != RaveloStatus::INITIALIZING) {
        RaveloLogger::debug({"configuration reply outside start-up; ignored"});
        return;
    }
    const auto parsed = JsonRead::parse(replyText, "live-ops configuration reply");
    if (!parsed || !parsed->is_object()) {
        RaveloLogger::error({"configuration reply is not a JSON object; the kept records stay as they were"});
        endStart(false);
        return;
    }
    applyConfigReply(*parsed);
    endStart(true);
}

// Takes over the reply field by field, so one member of the wrong type is logged and skipped
// without losing the others. All changes are made in memory first and saved by a single write at
// the end.
void Ravelo::applyConfigReply(const Json& reply) {
    Run& r = run();
    Json& record = r.localStorage;
    const auto wrongType = [](const char* field) {
        RaveloLogger::error(
            {"configuration reply: \"" + std::string(field) + "\" has the wrong type; ignored"});
    };

    if (given(reply, "user_id")) {
        if (auto id = JsonRead::string(reply, "user_id")) {
            r.userID = *id;
            record["userID"] = *id;
        } else {
            wrongType("user_id");
        }
    }
    // Zero, false and an empty string are treated as no date given: the stored one stays and
    // nothing is logged.
    if (const Json* date = JsonRead::find(reply, "install_date");
        date && !date->is_null() && *date != Json(0) && *date != Json(false) && *date != Json("")) {
        if (auto seconds = JsonRead::number(reply, "install_date")) {
            record["installDate"] = *seconds;
        } else {
            wrongType("install_date");
        }
    }
    // Unlike the user id, these two are cleared when the reply lacks them or has the wrong type:
    // both the Run's member and the record's entry become null, so an ended experiment does not
    // linger into the next start.
    for (const auto& [field, member, key] :
         {std::tuple{"experiment_id", &r.experimentId, "experimentId"},
          std::tuple{"alternative_id", &r.alternativeId, "alternativeId"}}) {
        auto id = JsonRead::string(reply, field);
        if (!id && given(reply, field)) wrongType(field);
        *member = id ? Json(*id) : Json(nullptr);
        record[key] = *member;
    }
    // A reply without a configuration leaves the current one in force. A new one is assigned into
    // the same object, so a reference from getConfig stays valid and shows the new content, but
    // references to members inside the old content do not survive.
    if (const Json* config = JsonRead::find(reply, "config"); config && !config->is_null()) {
        if (config->is_object()) {
            r.gameConfig = *config;
        } else {
            RaveloLogger::error(
                {"configuration reply: \"config\" is not an object; the kept configuration stays"});
        }
    }
    // A missing text erases the stored one, so the next request does not send a config_md5 left
    // over from an earlier reply.
    for (const auto& [field, key] :
         {std::pair{"config_md5", "configMd5"}, std::pair{"appstore_id", "appstoreId"}}) {
        if (auto text = JsonRead::string(reply, field)) {
            record[key] = *text;
        } else {
            if (given(reply, field)) wrongType(field);
            record.erase(key);
        }
    }
    // Written even when the reply brought no configuration, so whatever is in force now, the
    // default included, is kept by the next start of this version.
    record["configForVersion"] = r.gameVersion;
    writeLocalStorage();
    r.status = RaveloStatus::INITIALIZED;
    reportUnsentEvents();
}

// The common end of start-up. On success applyConfigReply has already set the status, so only
// failure sets it here.
void Ravelo::endStart(bool success) {
    Run& r = run();
    if (!success) r.status = RaveloStatus::INITIALIZE_FAILED;
    r.configRequest = 0;
    r.configDeadline.reset();
    // Moved into a local and cleared in the Run before the call, so it cannot run twice and stays
    // alive even if it resets the SDK.
    const InitCallback callback = std::move(r.callback);
    r.callback = {};
    const std::uint64_t startedIn = epoch();
    callGuarded("the start-up callback",
                callback ? std::function<void()>([&] { callback(success); }) : nullptr);
    // The callback may call resetStatics, which destroys the Run that r refers to. The epoch
    // comparison uses no member of it and keeps afterInit from running on the fresh Run.
    if (startedIn == epoch()) afterInit();
}

// Runs after a failed start as well as a successful one, once per Run.
void Ravelo::afterInit() {
    Run& r = run();
    if (r.afterInitDone) return;
    r.afterInitDone = true;
    const RaveloEnvironment& env = *r.env;

    if (env.attribution) {
        // Connected before start and requestConversionData, so conversion data that arrives early
        // is not missed.
        r.connections.emplace_back(
            env.attribution->conversionDataLoaded.connect([epoch = epoch()](const std::string& text) {
                if (epoch == ravelo_detail::epoch()) onConversionData(text);
            }));
        std::string appId = env.settings.attributionAppId;
        // The app id from the settings comes first; if it is empty, the record's is used, which
        // applyConfigReply fills from "appstore_id". With neither, an empty id is passed on.
        if (appId.empty()) appId = JsonRead::string(r.localStorage, "appstoreId").value_or("");
        env.attribution->start(env.settings.attributionDevKey, appId);
        env.attribution->reportLaunch();
        env.attribution->requestConversionData();
    }

    if (r.alternativeId.is_string()) PobboAPI_setAlternativeId();
    Json data = {{"ravelo_version", raveloVersion},
                 {"game_version", r.gameVersion},
                 {"game_session_id", r.sessionId},
                 {"game_user_id", r.userID}};
    if (r.experimentId.is_string()) data["game_experiment_id"] = r.experimentId;
    if (r.alternativeId.is_string()) data["game_alternative_id"] = r.alternativeId;
    PobboAPI_reportCustomEvent("ravelo_data", std::move(data));

    if (r.deferredDropped > 0) {
        markPartialData(std::exchange(r.deferredDropped, 0), "events held back before the start");
        writeLocalStorage();
    }
    // The held-back events are swapped into a local first, so the loop does not walk a container
    // that reportEvent could change. They go out in the order they were held.
    std::deque<Run::DeferredReport> deferred;
    deferred.swap(r.deferredReportEvents);
    for (auto& report : deferred) reportEvent(report.eventType, report.params);
}

// ---- Storage and records ----

bool Ravelo::storageSet(const std::string& key, const Json& value) {
    return RaveloStorage::storageSet(key, value);
}

Ravelo::Json Ravelo::storageGet(const std::string& key, const Json& def) {
    return RaveloStorage::storageGet(key, def);
}

void Ravelo::storageRemove(const std::string& key) { RaveloStorage::storageRemove(key); }

// Splits the stored record into three: the configuration goes to gameConfig, the unsent events to
// the queue, and the rest stays in localStorage. A missing record quietly starts an empty one; an
// unreadable one, or one that is not an object, is first set aside under another key.
void Ravelo::readLocalStorage() {
    Run& r = run();
    Json stored;
    std::string rawText;
    const auto result = RaveloStorage::storageTryGet(kRecordKey, stored, rawText);
    r.localStorage = Json::object();
    r.gameConfig = nullptr;
    r.recordHasUnsentEvents = false;
    if (result == RaveloStorage::ReadResult::Read && stored.is_object()) {
        r.localStorage = std::move(stored);
    } else if (result != RaveloStorage::ReadResult::Absent) {
        // The record holds the queue and the install data: kept aside, not overwritten by a fresh one.
        const bool unreadable = result == RaveloStorage::ReadResult::Unreadable;
        std::string keptAs;
        const bool kept =
            RaveloStorage::storageKeepAside(kRecordAsidePrefix, unreadable ? Json(rawText) : stored, keptAs);
        RaveloLogger::error({"stored record", unreadable ? "cannot be read back" : "is not an object",
                             "; kept as", kept ? keptAs : "(nothing: keeping it aside failed)",
                             "and starting a new one"});
        RaveloStorage::reportErrorEvent(Json{{"key", kRecordKey},
                                             {"reason", unreadable ? "unreadable" : "not_an_object"},
                                             {"kept_as", kept ? keptAs : ""}});
    }
    Json& record = r.localStorage;
    if (auto it = record.find("config"); it != record.end()) {
        r.gameConfig = std::move(*it);
        record.erase(it);
    }
    std::size_t dropped = 0;
    if (auto it = record.find("unsentEvents"); it != record.end()) {
        // Stays set until the next read, so later writes include the events member even when the
        // queue has become empty.
        r.recordHasUnsentEvents = true;
        dropped = r.queue.load(*it);
        record.erase(it);
    } else {
        r.queue.load(nullptr);
    }
    markPartialData(dropped, "stored queue");
}

void Ravelo::readGameStateLocalStorage() {
    Run& r = run();
    // A missing entry yields the empty object given as default, so the error below is logged only
    // for stored data of another type.
    Json stored = storageGet(kGameStateDataKey, Json::object());
    if (!stored.is_object()) {
        RaveloLogger::error({"stored game-state data is not an object; starting a new one"});
        stored = Json::object();
    }
    r.gameStateRaveloData = std::move(stored);
}

void Ravelo::writeLocalStorage() {
    Run& r = run();
    Json& record = r.localStorage;
    // The two large members go in for the write only; swapping keeps getConfig's object where it is.
    const bool withConfig = !r.gameConfig.is_null();
    if (withConfig) record["config"].swap(r.gameConfig);
    const bool withEvents = r.recordHasUnsentEvents || r.queue.waiting() > 0 || r.queue.inFlight() > 0;
    if (withEvents) {
        // Events in flight count as well as waiting ones, so a post that never gets its answer
        // does not lose them.
        record["unsentEvents"] = r.queue.toStored();
        r.recordHasUnsentEvents = true;
    }
    const bool written = RaveloStorage::storageSet(kRecordKey, record);
    // Undoes the loan whether or not the write worked, returning the configuration to gameConfig
    // and leaving the record without its two large members.
    if (withConfig) {
        record["config"].swap(r.gameConfig);
        record.erase("config");
    }
    record.erase("unsentEvents");
    // Marked only when the write succeeded and really contained the queue; after a failed write
    // the events must not pass for stored.
    if (written && withEvents) r.queue.markStored();
}

void Ravelo::writeGameStateLocalStorage() { (void)storageSet(kGameStateDataKey, run().gameStateRaveloData); }

// Builds a copy under the same conditions as writeLocalStorage, without writing or changing the
// Run. The null check removes the member that the assignment creates when there is no
// configuration.
Ravelo::Json Ravelo::localStorage() {
    const Run& r = run();
    Json record = r.localStorage;
    record["config"] = r.gameConfig;
    if (record["config"].is_null()) record.erase("config");
    if (r.recordHasUnsentEvents || r.queue.waiting() > 0 || r.queue.inFlight() > 0)
        record["unsentEvents"] = r.queue.toStored();
    return record;
}

const Ravelo::Json& Ravelo::gameStateRaveloData() { return run().gameStateRaveloData; }

}  // namespace plimora
