// The phone's push and local notification service: permission, local notifications by id, launches from one.
#pragma once

#include <cstdint>
#include <string>

#include "core/Signal.h"
#include "platform/Json.h"
#include "platform/TimeZone.h"

namespace platform {

struct LocalNotificationRequest {
    int id = 0;
    std::int64_t dueTime = 0;  // wall-clock seconds since the epoch
    std::string title;
    std::string message;
};

class PushNotifications {
  public:
    virtual ~PushNotifications() = default;

    // Answers permissionGranted (with a push token) or permissionRefused.
    virtual void registerForPush() = 0;
    // Replaces a notification with the same id.
    virtual void schedule(const LocalNotificationRequest& request) = 0;
    virtual void cancel(int id) = 0;
    // Asks for the notification that launched the app; launchedFromNotification follows when there was one.
    virtual void requestLaunchNotification() = 0;
    // The device's local time zone, for keeping notifications out of the night.
    [[nodiscard]] virtual const TimeZone& timeZone() const = 0;

    core::Signal<const std::string&> permissionGranted;
    core::Signal<> permissionRefused;
    core::Signal<const Json&> launchedFromNotification;
    core::Signal<const Json&> broughtToFrontByNotification;
    core::Signal<const Json&> receivedInFront;
};

}  // namespace platform
