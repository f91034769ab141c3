// Schedules the local notifications that call the player back, one per key, out of the night hours;
// keeps their ids and due times in the game-state document so that a later run replaces them; reports
// the push permission and launches from a notification.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Json.h"
#include "platform/PushNotifications.h"

namespace core {
class WallClock;
}

namespace plimora {

class LocalNotification {
  public:
    using Json = platform::Json;
    using EventReporter = std::function<void(const std::string& name, const Json& params)>;

    static inline int earliestHour = 9;
    // From this hour of the evening on a notification waits for the next morning.
    static inline int latestHour = 21;
    static inline bool isInitiated = false;
    // Notification key -> platform id in decimal text; key -> due time in wall-clock seconds.
    static inline std::map<std::string, std::string> idsMem;
    static inline std::map<std::string, double> timesMem;

    // The phone's notification service (whose time zone places the quiet hours), the wall clock and the
    // analytics reporter; handed over by the app before init.
    static void useServices(platform::PushNotifications& service, const core::WallClock& clock,
                            EventReporter report);
    // Once per process: reads the schedule of the game-state document (ids that are not numbers are
    // skipped), listens to the service and asks for push permission. set and cancel call it.
    static void init();
    // Writes the schedule into the current game-state document (also one that replaced the document
    // read at init); storage follows with the game's next save.
    static void saveMem();
    // Schedules the key's notification delaySeconds from now, moved out of the night, replacing the key's
    // earlier one unless that one is due within 2 seconds of the new moment. Only title and content reach
    // the notification.
    static void set(const std::string& key, double delaySeconds, const std::optional<std::string>& third,
                    const std::string& title, const std::string& content, const std::string& bigTitle = {},
                    const std::string& bigContent = {}, const std::optional<std::string>& extra = {});
    static void cancel(const std::string& key);
    // Schedules one platform notification with the next id; answers the id as decimal text.
    static std::string send(double delaySeconds, const std::optional<std::string>& third,
                            const std::string& title, const std::string& content,
                            const std::string& bigTitle = {}, const std::string& bigContent = {},
                            const std::optional<std::string>& extra = {});

    static void onPushNotificationTokenAllowed(const std::string& token);
    static void onPushNotificationTokenRefused();
    static void onStartingFromNotification(const Json& params);
    static void onToForgroundFromNotification(const Json& params);
    static void onInForgroundFromNotification(const Json& params);
    // Reports "notification_clicked" with the parameters as text: empty for none, a text as it is,
    // anything else as its JSON text.
    static void reportNotificationClicked(const std::string& action, const Json& params = Json());

    // The moment delaySeconds after now (wall-clock seconds), held out of the hours from latestHour to
    // earliestHour of the zone's local time: such a moment moves to the same minutes and seconds of the
    // earliest hour.
    [[nodiscard]] static double dueMoment(double now, double delaySeconds, const platform::TimeZone& zone);

    static void reset();
};

}  // namespace plimora
