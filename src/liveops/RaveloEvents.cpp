// Analytics events of the live-ops SDK: the event object, the batch envelope, delivery with the
// persistent queue, the session and the timers.
#include <cmath>
#include <limits>

#include "core/MonotonicClock.h"
#include "core/WallClock.h"
#include "liveops/Ravelo.h"
#include "liveops/RaveloLogger.h"
#include "liveops/RaveloRun.h"
#include "liveops/RaveloStorage.h"
#include "platform/HttpClient.h"
#include "platform/JsonRead.h"

namespace plimora {

using namespace ravelo_detail;
using platform::Json;
using platform::JsonRead;

namespace {

// 62 different characters; generateRandomString derives its rejection limit from this length, so a
// repeated character would come up more often than the others.
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A value the game or an outside service handed in, made safe to store and send: numbers that are not
// finite become null (the storage refuses them and JSON has no word for them), and nesting is cut at
// the depth that JSON readers accept.
Json storable(const Json& value, int depth = 0) {
    // The eight levels kept free leave room for what is wrapped round the value later: the event
    // object, the event list and the envelope.
    if (depth >= JsonRead::MAX_DEPTH - 8) return nullptr;
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return nullptr;
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, member] : value.items()) out[key] = storable(member, depth + 1);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& member : value) out.push_back(storable(member, depth + 1));
        return out;
    }
    return value;
}

// Always answers an object, so the result can be merged into an event. Null is the normal way to
// pass no parameters and is not logged; the log line names the event type but not the contents.
Json storableParams(const Json& params, std::string_view eventType) {
    if (params.is_object()) return storable(params);
    if (!params.is_null())
        RaveloLogger::error(
            {"parameters of \"" + std::string(eventType) + "\" are not an object; sent without them"});
    return Json::object();
}

// Turns a missing member into an explicit null, so the envelope carries the key even when the
// record has no value for it.
Json memberOrNull(const Json& object, std::string_view key) {
    const Json* value = JsonRead::find(object, key);
    return value ? *value : Json(nullptr);
}

// Seconds since 1970 in the shortest decimal form of the milliseconds: "1700000000", "1700000000.5".
std::string timestampText(std::int64_t milliseconds) {
    if (milliseconds < 0) milliseconds = 0;  // a calendar clock before 1970 is a broken one
    std::string text = std::to_string(milliseconds / 1000);
    int fraction = static_cast<int>(milliseconds % 1000);
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // The leading zeros carry the value: 50 ms gives "50", is padded to "050" and trimmed to "05",
    // so 1700000000050 becomes "1700000000.05". The trimming loop stops by itself, as a fraction
    // of zero has already returned above.
    digits.insert(0, 3 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

}  // namespace

// ---- Event objects ----

Ravelo::Json& Ravelo::extendObject(Json& target, const Json& source) {
    // A source that is not an object leaves the target as it was, even a target that is not an
    // object itself. On equal keys the source wins, and nested objects are replaced whole, not
    // merged.
    if (!source.is_object()) return target;
    if (!target.is_object()) target = Json::object();
    for (const auto& [key, value] : source.items()) target[key] = value;
    return target;
}

// Builds the complete event from the run's state at this moment, so time, session and experiment
// are those of the call and not those of a later post. The order of the merges decides who wins on
// equal names: the caller's parameters replace the standard fields, and the additional parameters
// replace both.
Ravelo::Json Ravelo::prepareEventObject(const std::string& eventType, const Json& params) {
    const Run& r = run();
    // sampleTimer answers -1 while no session timer exists; the event then reports zero elapsed
    // time.
    const std::int64_t sessionMs = std::max<std::int64_t>(0, sampleTimer("session"));
    Json event = Json::object();
    event["event_type"] = eventType;
    event["timestamp"] = timestampText(getTimestamp());
    if (r.experimentId.is_string()) event["experiment_id"] = r.experimentId;
    if (r.alternativeId.is_string()) event["alternative_id"] = r.alternativeId;
    event["elapsed_session_time"] = roundHalfUp(sessionMs);
    // Play time of earlier runs, read at init, plus this session so far.
    event["elapsed_play_time"] = r.elapsedPlayTimeAtInit + roundHalfUp(sessionMs);
    event["session_id"] = r.sessionId;
    event["ravelo_version"] = raveloVersion;
    event["game_version"] = r.gameVersion;
    if (r.firstSession) event["first_session"] = true;
    if (r.advertisingId) event["advertising_id"] = *r.advertisingId;
    extendObject(event, storableParams(params, eventType));
    extendObject(event, r.additionalEventsParams);
    return event;
}

// Wraps a list of events in what is known about the user and the install. It is built anew for
// each post, so events that waited go out with the record as it stands when they are posted, not
// when they happened.
Ravelo::Json Ravelo::getEventsStaticParams(const Json& events) {
    const Run& r = run();
    const Json& record = r.localStorage;
    Json envelope = {
        {"domain", r.domain},
        {"uuid", r.userID},
        {"platform", r.platform},
        {"is_native", r.isNative},
        {"is_synced", JsonRead::boolean(record, "isSynced").value_or(false)},
        {"install_date", memberOrNull(record, "installDate")},
        {"original_version", memberOrNull(record, "originalVersion")},
    };
    // Left out when the record has no such flag, unlike is_synced above, which falls back to
    // false.
    if (auto partial = JsonRead::boolean(record, "partialData")) envelope["partial_data"] = *partial;
    envelope["is_in_pobbo_app"] = isInPobboApp();
    envelope["is_in_pobbo_web"] = isInPobboWeb();
    envelope["is_in_pobbo_mobile_web"] = isInPobboMobileWeb();
    envelope["host_type"] = r.hostType;
    envelope["events"] = events;
    if (auto converted = JsonRead::boolean(record, "isConverted")) envelope["is_converted"] = *converted;
    if (!r.mediaSource.is_null()) envelope["media_source"] = r.mediaSource;
    if (!r.campaignName.is_null()) envelope["campaign_name"] = r.campaignName;
    return envelope;
}

// Affects events prepared from now on; those already queued or in flight are finished objects and
// keep what they had. Setting a name again replaces its value.
void Ravelo::setAdditionalEventsParam(const std::string& name, const Json& value) {
    Json& params = run().additionalEventsParams;
    if (!params.is_object()) params = Json::object();
    params[name] = storable(value);
}

void Ravelo::removeAdditionalEventsParam(const std::string& name) {
    Json& params = run().additionalEventsParams;
    if (params.is_object()) params.erase(name);
}

// ---- Delivery ----

void Ravelo::reportEvent(const std::string& eventType, const Json& params) {
    Run& r = run();
    // Before the start too: the event waits for the start instead of reaching a storage not yet open.
    if (r.status == RaveloStatus::INITIALIZING || r.status == RaveloStatus::UNINITIALIZED) {
        // Only the type and the cleaned parameters are kept. No event object is built yet, since
        // it would read session data from a run that has not started.
        r.deferredReportEvents.push_back({eventType, storableParams(params, eventType)});
        // A start that never comes must not hold an unbounded list.
        if (r.deferredReportEvents.size() > MAX_SAVED_UNSENT_EVENTS) {
            // The oldest goes first: the 1001st report pushes out the first one. The count is kept
            // because the loss can't be marked in the record yet.
            r.deferredReportEvents.pop_front();
            ++r.deferredDropped;
        }
        return;
    }
    // Every status other than the two above gets here; reportEvents then decides between posting
    // and queueing.
    reportEvents({prepareEventObject(eventType, params)});
}

// Once initialized, new events are posted at once and do not pass through the waiting list, so
// they can overtake older events still waiting there. In any other status they are queued and
// written to the record.
void Ravelo::reportEvents(const std::vector<Json>& events) {
    if (events.empty()) return;
    Run& r = run();
    if (r.status != RaveloStatus::INITIALIZED) {
        queueEvents(events);
        return;
    }
    const auto batch = r.queue.startDirect(events);
    postBatch(batch, events);
}

void Ravelo::postBatch(RaveloEventQueue::Batch batch, const std::vector<Json>& events) {
    Run& r = run();
    // The replace handler puts a substitute character where a string holds invalid UTF-8; the
    // default handler would throw and the batch would never be posted.
    const std::string data =
        getEventsStaticParams(Json(events)).dump(-1, ' ', false, Json::error_handler_t::replace);
    r.env->http->postForm(apiEventsLocation, {{"domain", r.domain}, {"data", data}},
                          [epoch = epoch(), batch](const platform::HttpReply& reply) {
                              // A reply can arrive after the run that posted the batch is over.
                              // The epoch noted at posting tells the two apart, so a late reply
                              // does not touch the queue of another run, where the same batch
                              // number may mean other events.
                              if (epoch == ravelo_detail::epoch()) onEventReportReturned(batch, reply);
                          });
}

// Ends a batch in one of two ways. Success forgets it and posts whatever is waiting, which
// continues reply by reply until the queue is empty. Failure puts it back and posts nothing, so an
// unreachable server is not asked again in a tight loop.
void Ravelo::onEventReportReturned(RaveloEventQueue::Batch batch, const platform::HttpReply& reply) {
    Run& r = run();
    if (succeeded(reply)) {
        // A direct batch that no written list has held needs no write; a stored one does, or the
        // next start would load and send it again.
        if (r.queue.settle(batch)) writeLocalStorage();
        reportUnsentEvents();
        return;
    }
    // Whatever went wrong (time-out, server error, refused or cut connection), the server has not
    // taken the batch: it waits for the next post in front of the queue.
    if (!reply.ok()) {
        RaveloLogger::error(
            {reply.status == 0 ? "event post timed out or failed:" : "event post failed:", reply.error});
    } else {
        RaveloLogger::error({"event post answered with status", std::to_string(reply.status)});
    }
    // Marked before the write below, so that the flag and the shortened queue reach the record
    // together.
    markPartialData(r.queue.putBack(batch), "event queue");
    writeLocalStorage();
}

// The events are appended first and the record is written last, so the write includes both the new
// events and a partialData flag set by the trimming.
void Ravelo::queueEvents(const std::vector<Json>& events) {
    Run& r = run();
    markPartialData(r.queue.append(events), "event queue");
    r.recordHasUnsentEvents = true;
    writeLocalStorage();
}

void Ravelo::reportUnsentEvents() {
    Run& r = run();
    // Without this check an empty queue would still post an envelope with no events, and each
    // success would trigger the next post.
    if (r.status != RaveloStatus::INITIALIZED || r.queue.waiting() == 0) return;
    // Taken out before the post: whatever is queued meanwhile waits for the next one, and a second
    // post in flight finds nothing to send again. The record keeps them until the server takes them.
    std::vector<Json> events;
    const auto batch = r.queue.takeWaiting(events);
    postBatch(batch, events);
}

// Sets the flag in memory only; the callers write the record afterwards. The flag then travels
// with the envelopes as partial_data, telling the server that events are missing.
void Ravelo::markPartialData(std::size_t dropped, std::string_view where) {
    if (dropped == 0) return;
    RaveloLogger::error({std::string_view(where), ": dropped the", std::to_string(dropped),
                         "oldest events to stay within", std::to_string(MAX_SAVED_UNSENT_EVENTS)});
    run().localStorage["partialData"] = true;
}

// Events in flight are not included; eventsInFlight counts those.
std::size_t Ravelo::unsentEventCount() { return run().queue.waiting(); }

std::size_t Ravelo::eventsInFlight() { return run().queue.inFlight(); }

// ---- Session ----

void Ravelo::sessionEnd() {
    // The session timer is read but not stopped, so calling this again later in the same session
    // gives a longer duration.
    const std::int64_t ms = std::max<std::int64_t>(0, sampleTimer("session"));
    const Json params = {{"session_duration", roundHalfUp(ms)},
                         {"levels_numbers", ""},
                         {"won_percent", 0},
                         {"levels_count", 0},
                         {"levels_won", 0},
                         {"sent_by", "application"}};
    // Milliseconds to seconds with the fraction kept: 90500 becomes 90.5. The session_end event
    // below is stored under its own key, not posted or queued here.
    updateTotalElapsedTime(static_cast<double>(ms) / 1000.0);
    (void)storageSet(kSessionEndEventKey, prepareEventObject("session_end", params));
}

// Adds to the total read at init, not to the last stored one, so repeated calls in one run do not
// count time twice: with 100 at init, calls with 30 and then 50 store 130 and then 150.
void Ravelo::updateTotalElapsedTime(double seconds) {
    (void)storageSet(kElapsedGameTimeKey, static_cast<double>(run().elapsedPlayTimeAtInit) + seconds);
}

// ---- Timers ----

namespace {
std::int64_t monotonicNow(const Ravelo::Run& r) {
    // The clock's bare tick count, which the session code treats as milliseconds; zero without an
    // environment.
    return r.env ? r.env->monotonicClock->now().time_since_epoch().count() : 0;
}
}  // namespace

void Ravelo::startTimer(const std::string& name) {
    Run& r = run();
    // Starting a timer that already exists throws away what it had accumulated.
    r.timers[name] = Run::Timer{monotonicNow(r), 0};
}

std::int64_t Ravelo::sampleTimer(const std::string& name) {
    const Run& r = run();
    auto it = r.timers.find(name);
    if (it == r.timers.end()) return -1;
    const auto& timer = it->second;
    // Finished stretches plus the running one. Started at 1000, paused at 4000, resumed at 10000
    // and sampled at 12000, a timer gives 3000 + 2000 = 5000. A paused timer has no start and
    // answers the accumulated part alone.
    return timer.accumulated + (timer.start ? monotonicNow(r) - *timer.start : 0);
}

void Ravelo::pauseTimers(bool pause) {
    Run& r = run();
    // Read once, so that all timers stop or resume at the same instant.
    const std::int64_t now = monotonicNow(r);
    for (auto& [name, timer] : r.timers) {
        // Timers already in the wanted state are skipped: a second pause adds nothing, and a
        // second resume does not move the start of a running timer.
        if (pause && timer.start) {
            timer.accumulated += now - *timer.start;
            timer.start.reset();
        } else if (!pause && !timer.start) {
            timer.start = now;
        }
    }
}

std::int64_t Ravelo::getTimestamp() {
    const Run& r = run();
    // Wall-clock time for stamping events; it can jump when the device's clock is changed, so
    // durations are taken from the timers instead.
    return r.env ? r.env->wallClock->milliseconds().count() : 0;
}

std::string Ravelo::generateRandomString(int length) {
    const Run& r = run();
    // Rejection keeps every character equally likely.
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint64_t>::max() -
                                     std::numeric_limits<std::uint64_t>::max() % kAlphabet.size();
    std::string text;
    for (int i = 0; i < length; ++i) {
        // The limit is a multiple of 62. The largest 64-bit value leaves 15 when divided by 62, so
        // just the top 16 values are drawn again; kept, they would favour the first 16 characters.
        std::uint64_t n = r.env->random();
        while (n >= kLimit) n = r.env->random();
        text += kAlphabet[n % kAlphabet.size()];
    }
    return text;
}

const std::string& Ravelo::sessionId() { return run().sessionId; }

bool Ravelo::firstSession() { return run().firstSession; }

}  // namespace plimora
