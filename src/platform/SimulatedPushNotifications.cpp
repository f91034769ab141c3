/*
 * Keeps a list of scheduled notifications in memory, mirrors it to a local store, and posts
 * scripted answers to the service queue. The constructor loads the stored list; schedule, cancel
 * and deliver change it and then save it whole. Requests made through the public service calls are
 * logged before the scripted behaviour is consulted, so one that gets no answer still shows in the
 * log. Signals are emitted from queued tasks, not directly by the methods that cause them.
 */
#include "platform/SimulatedPushNotifications.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/JsonRead.h"
#include "platform/ValueText.h"

namespace platform {

SimulatedPushNotifications::SimulatedPushNotifications(ServiceQueue& queue, NotificationsBehaviour behaviour,
                                                       const std::filesystem::path& dataDir, TimeZone zone)
    : queue_(queue),
      behaviour_(std::move(behaviour)),
      store_(LocalStore::open(dataDir, "simulated-notifications")),
      zone_(zone) {
    load();
}

void SimulatedPushNotifications::load() {
    // Without a store the schedule lives in memory only; persist makes the same check.
    if (!store_) return;
    const auto text = store_->get("scheduled");
    if (!text) return;
    // Unreadable text falls back to an empty array, so it loads as an empty schedule.
    const Json list = ValueText::read(*text, Json::array(), "simulated notifications: schedule");
    if (!list.is_array()) {
        core::Log::error("simulated notifications: the stored schedule is not a list; nothing scheduled");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        const auto id = JsonRead::int32(item, "id");
        const auto dueTime = JsonRead::int64(item, "dueTime");
        // Title and message are optional; present, they must be texts.
        const Json* title = JsonRead::find(item, "title");
        const Json* message = JsonRead::find(item, "message");
        // A faulty entry is dropped on its own and the others still load. The next persist writes
        // only scheduled_, so the dropped entry then leaves the store too.
        if (!id || !dueTime || (title && !title->is_string()) || (message && !message->is_string())) {
            core::Log::error(
                "simulated notifications: schedule entry " + std::to_string(i) +
                " needs a whole \"id\" and \"dueTime\" and text \"title\" and \"message\"; skipped");
            continue;
        }
        scheduled_.push_back({*id, *dueTime, JsonRead::string(item, "title").value_or(""),
                              JsonRead::string(item, "message").value_or("")});
    }
}

void SimulatedPushNotifications::persist() {
    if (!store_) return;
    Json list = Json::array();
    for (const auto& item : scheduled_) list.push_back(record(item));
    std::string text;
    // A failed write may leave half a text, so the store keeps its previous schedule.
    if (!ValueText::write(list, text)) return;
    store_->set("scheduled", text);
    if (!store_->flush()) core::Log::error("simulated notifications: the schedule could not be saved");
}

Json SimulatedPushNotifications::record(const LocalNotificationRequest& request) {
    return {{"id", request.id},
            {"dueTime", request.dueTime},
            {"title", request.title},
            {"message", request.message}};
}

Json SimulatedPushNotifications::parameters(const LocalNotificationRequest& request) {
    return {{"id", request.id}, {"title", request.title}, {"message", request.message}};
}

void SimulatedPushNotifications::registerForPush() {
    calls_.add("registerForPush");
    if (behaviour_.permission == PushPermission::Never) return;
    // Permission and token are copied now, so a later change through behaviour() does not alter an
    // answer already queued. The task uses this object, which must still exist when the queue runs
    // it.
    queue_.post(behaviour_.delay,
                [this, granted = behaviour_.permission == PushPermission::Granted, token = behaviour_.token] {
                    if (granted) {
                        permissionGranted.emit(token);
                    } else {
                        permissionRefused.emit();
                    }
                });
}

void SimulatedPushNotifications::schedule(const LocalNotificationRequest& request) {
    calls_.add("schedule", record(request));
    // An id scheduled again replaces the earlier request: with id 7 due at 100, scheduling 7 at
    // 200 leaves only the one at 200.
    std::erase_if(scheduled_, [&](const auto& item) { return item.id == request.id; });
    scheduled_.push_back(request);
    persist();
}

void SimulatedPushNotifications::cancel(int id) {
    calls_.add("cancel", {{"id", id}});
    const auto removed = std::erase_if(scheduled_, [&](const auto& item) { return item.id == id; });
    // An unknown id changes nothing, so the store is not written.
    if (removed > 0) persist();
}

void SimulatedPushNotifications::requestLaunchNotification() {
    calls_.add("requestLaunchNotification");
    if (!behaviour_.launchedFrom) return;
    queue_.post(behaviour_.delay,
                [this, params = *behaviour_.launchedFrom] { launchedFromNotification.emit(params); });
}

std::vector<LocalNotificationRequest> SimulatedPushNotifications::scheduled() const {
    // The copy is sorted, so scheduled_ keeps its own order; the stable sort leaves requests with
    // equal due times in that order.
    auto out = scheduled_;
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.dueTime < b.dueTime; });
    return out;
}

bool SimulatedPushNotifications::deliver(int id, core::Signal<const Json&>& signal) {
    auto it =
        std::find_if(scheduled_.begin(), scheduled_.end(), [&](const auto& item) { return item.id == id; });
    if (it == scheduled_.end()) return false;
    // The parameters are copied before the erase, which invalidates the iterator and destroys the
    // entry.
    const Json params = parameters(*it);
    scheduled_.erase(it);
    persist();
    // Unlike the scripted answers, this is posted without behaviour_.delay.
    queue_.post([&signal, params] { signal.emit(params); });
    return true;
}

bool SimulatedPushNotifications::tapInTray(int id) { return deliver(id, broughtToFrontByNotification); }

bool SimulatedPushNotifications::arriveInFront(int id) { return deliver(id, receivedInFront); }

}  // namespace platform
