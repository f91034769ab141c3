/*
 * Keeps a schedule of local notifications by key, mirrors it into the game-state document and
 * hands it to the platform service. set moves the wanted time into the allowed hours, cancels an
 * older notification of the key and lets send choose an id and schedule it. The ids and due times
 * in memory are the working copy, and saveMem writes them out. useServices must come before the
 * first init, which connects to the service only once. The service's signals are turned into
 * analytics events.
 */
#include "game/LocalNotification.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/Signal.h"
#include "core/WallClock.h"
#include "game/GameContext.h"
#include "platform/JsonRead.h"

namespace plimora {

namespace {

constexpr const char* kIdsKey = "localNotificationsIds";
constexpr const char* kTimesKey = "localNotificationsTimes";
constexpr const char* kNextIdKey = "nextLocalNotificationId";

platform::PushNotifications* service = nullptr;
const core::WallClock* wallClock = nullptr;
LocalNotification::EventReporter reporter;
std::vector<core::ScopedConnection> subscriptions;
// The next id as this run knows it: a document that replaced the one read at init may hold a smaller
// counter, and a reused id would replace a notification of another key.
int runningNextId = 1;

// Takes the text only when all of it is a number of at least 1: "12" gives 12, while "12a", "0",
// "-3" and an empty text give nothing.
std::optional<int> idOf(const std::string& text) {
    int id = 0;
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, id);
    if (error != std::errc() || at != end || id < 1) return std::nullopt;
    return id;
}

// The document's counter; 1 when it has none or one that is not a whole number of at least 1.
int storedNextId() {
    const auto stored = platform::JsonRead::int32(GameContext::gameState, kNextIdKey);
    return stored && *stored >= 1 ? *stored : 1;
}

double now() { return wallClock ? wallClock->seconds() : 0; }

void report(const std::string& name, const platform::Json& params) {
    if (!reporter) {
        core::Log::debug("notifications: no analytics, dropped \"" + name + "\"");
        return;
    }
    reporter(name, params);
}

}  // namespace

void LocalNotification::useServices(platform::PushNotifications& push, const core::WallClock& clock,
                                    EventReporter report) {
    // Service and clock are kept as pointers and must outlive their use, until reset or another
    // call replaces them.
    service = &push;
    wallClock = &clock;
    reporter = std::move(report);
}

void LocalNotification::init() {
    if (isInitiated) return;
    // Set before the work, so a call of set or cancel made while init is still running does not
    // start it again.
    isInitiated = true;
    const Json& doc = GameContext::gameState;
    if (!doc.is_object())
        core::Log::error("notifications: no game-state document; the schedule starts empty");
    if (const Json* ids = platform::JsonRead::find(doc, kIdsKey); ids && ids->is_object()) {
        for (const auto& [key, value] : ids->items()) {
            // Only ids that idOf can read are taken, because cancel later turns the text back into
            // the number the service knows.
            if (value.is_string() && idOf(value.get<std::string>())) {
                idsMem[key] = value.get<std::string>();
            } else {
                core::Log::error("game state: the notification id of \"" + key +
                                 "\" is not a number; skipped");
            }
        }
    }
    if (const Json* times = platform::JsonRead::find(doc, kTimesKey); times && times->is_object()) {
        for (const auto& [key, value] : times->items()) {
            if (value.is_number() && std::isfinite(value.get<double>())) {
                timesMem[key] = value.get<double>();
            } else {
                core::Log::error("game state: the notification time of \"" + key +
                                 "\" is not a number; skipped");
            }
        }
    }
    // The larger counter wins: if this run is at 8 and the document says 5, the next id stays 8.
    runningNextId = std::max(runningNextId, storedNextId());
    // Writes the accepted entries back at once, so those skipped above also leave the document.
    saveMem();
    if (service) {
        // The connections are scoped and last as long as the vector holds them; reset ends them by
        // clearing it.
        subscriptions.emplace_back(service->permissionGranted.connect(onPushNotificationTokenAllowed));
        subscriptions.emplace_back(service->permissionRefused.connect(onPushNotificationTokenRefused));
        subscriptions.emplace_back(
            service->broughtToFrontByNotification.connect(onToForgroundFromNotification));
        subscriptions.emplace_back(service->receivedInFront.connect(onInForgroundFromNotification));
        subscriptions.emplace_back(service->launchedFromNotification.connect(onStartingFromNotification));
        // Asked for only after the signals are connected, so the answer finds its listener.
        service->requestLaunchNotification();
        service->registerForPush();
    } else {
        core::Log::error("notifications: no notification service; nothing will be scheduled");
    }
    if (GameContext::gameState.is_object() && !GameContext::gameState.contains(kNextIdKey))
        GameContext::gameState[kNextIdKey] = 1;
}

void LocalNotification::saveMem() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    // Both objects are built anew rather than patched, so cancelled keys disappear from the
    // document.
    Json ids = Json::object();
    for (const auto& [key, id] : idsMem) ids[key] = id;
    Json times = Json::object();
    for (const auto& [key, due] : timesMem) times[key] = due;
    doc[kIdsKey] = std::move(ids);
    doc[kTimesKey] = std::move(times);
}

// Moves a due time out of the quiet hours by whole hours, keeping the minutes. With the hours 9
// and 21, 22:30 first gains 2 hours to 00:30 and then 9 more to 09:30 the next day; 03:15 becomes
// 09:15, and 20:59 stays.
double LocalNotification::dueMoment(double nowSeconds, double delaySeconds, const platform::TimeZone& zone) {
    double due = nowSeconds + delaySeconds;
    auto local = zone.toLocal(static_cast<std::int64_t>(std::floor(due)));
    if (local.hour >= latestHour) {
        due += (24 - local.hour) * 3600.0;
        // Read again because the day has changed, so that the early-hour test below applies to the
        // new time.
        local = zone.toLocal(static_cast<std::int64_t>(std::floor(due)));
    }
    if (local.hour < earliestHour) due += (earliestHour - local.hour) * 3600.0;
    return due;
}

void LocalNotification::set(const std::string& key, double delaySeconds,
                            const std::optional<std::string>& third, const std::string& title,
                            const std::string& content, const std::string& bigTitle,
                            const std::string& bigContent, const std::optional<std::string>& extra) {
    init();
    // Without a service nothing is recorded, so the document does not list notifications that were
    // never scheduled.
    if (!service) return;
    const double start = now();
    const double due = dueMoment(start, delaySeconds, service->timeZone());
    const auto id = idsMem.find(key);
    const auto time = timesMem.find(key);
    if (id != idsMem.end() && time != timesMem.end()) {
        // A repeated call whose due time differs by less than 2 seconds keeps the existing
        // notification and its id; the texts are not compared.
        if (std::abs(time->second - due) < 2) return;
        // This erases the entries that id and time point to, so neither iterator may be used after
        // it.
        cancel(key);
    }
    timesMem[key] = due;
    // Passes the delay after the move into the allowed hours, not the one the caller gave.
    idsMem[key] = send(due - start, third, title, content, bigTitle, bigContent, extra);
    saveMem();
}

void LocalNotification::cancel(const std::string& key) {
    init();
    const auto it = idsMem.find(key);
    if (it == idsMem.end()) return;
    // Without a service only the records are dropped.
    if (const auto id = idOf(it->second); id && service) service->cancel(*id);
    idsMem.erase(key);
    timesMem.erase(key);
    saveMem();
}

// The unnamed parameters are accepted but not used; the request carries just the id, time, title
// and message.
std::string LocalNotification::send(double delaySeconds, const std::optional<std::string>&,
                                    const std::string& title, const std::string& content, const std::string&,
                                    const std::string&, const std::optional<std::string>&) {
    // Checks the document again, as it may have been replaced since init: with 12 there and 8 in
    // this run, 12 is used and 13 comes next.
    const int id = std::max(storedNextId(), runningNextId);
    platform::LocalNotificationRequest request;
    request.id = id;
    // Rounded up to whole seconds so that it does not fall before the wanted moment: 100.2 becomes
    // 101.
    request.dueTime = static_cast<std::int64_t>(std::ceil(now() + delaySeconds));
    request.title = title;
    request.message = content;
    if (service) service->schedule(request);
    runningNextId = id + 1;
    // Written here because saveMem covers only the ids and times, not the counter.
    if (GameContext::gameState.is_object()) GameContext::gameState[kNextIdKey] = runningNextId;
    return std::to_string(id);
}

void LocalNotification::onPushNotificationTokenAllowed(const std::string& token) {
    report("push_notifications_allowed", {{"token", token}});
}

void LocalNotification::onPushNotificationTokenRefused() {
    report("push_notifications_refused", Json::object());
}

void LocalNotification::onStartingFromNotification(const Json& params) {
    // The three handlers for a notification differ only in this word, which tells where the app
    // stood: being started, brought to the front, or already there.
    reportNotificationClicked("start", params);
}

void LocalNotification::onToForgroundFromNotification(const Json& params) {
    reportNotificationClicked("resume", params);
}

void LocalNotification::onInForgroundFromNotification(const Json& params) {
    reportNotificationClicked("nothing", params);
}

void LocalNotification::reportNotificationClicked(const std::string& action, const Json& params) {
    std::string text;
    if (params.is_string()) {
        text = params.get<std::string>();
    } else if (!params.is_null()) {
        // Other values become compact JSON text; the replace handler swaps invalid UTF-8 for a
        // substitute character, where the default would throw. A string goes out without quotes,
        // and null as an empty text.
        text = params.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    report("notification_clicked", {{"action", action}, {"parameters", text}});
}

void LocalNotification::reset() {
    // Disconnected first, so no signal reaches the handlers while the rest is being cleared. The
    // document keeps its schedule, which the next init reads again.
    subscriptions.clear();
    service = nullptr;
    wallClock = nullptr;
    reporter = nullptr;
    runningNextId = 1;
    earliestHour = 9;
    latestHour = 21;
    isInitiated = false;
    idsMem.clear();
    timesMem.clear();
}

}  // namespace plimora
