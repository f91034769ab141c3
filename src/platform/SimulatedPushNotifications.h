// Desktop notifications: a schedule kept across runs in the data directory, permission and launches as
// scripted.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/CallLog.h"
#include "platform/LocalStore.h"
#include "platform/PushNotifications.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"

namespace platform {

class SimulatedPushNotifications final : public PushNotifications {
  public:
    // The schedule lives in the store "simulated-notifications" under dataDir, as the phone keeps it after
    // the game ends.
    SimulatedPushNotifications(ServiceQueue& queue, NotificationsBehaviour behaviour,
                               const std::filesystem::path& dataDir, TimeZone zone);

    void registerForPush() override;
    void schedule(const LocalNotificationRequest& request) override;
    void cancel(int id) override;
    void requestLaunchNotification() override;
    [[nodiscard]] const TimeZone& timeZone() const override { return zone_; }

    NotificationsBehaviour& behaviour() { return behaviour_; }
    void setTimeZone(TimeZone zone) { zone_ = zone; }
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    // Every scheduled notification, earliest due first.
    [[nodiscard]] std::vector<LocalNotificationRequest> scheduled() const;

    // The player taps the notification in the tray while the app is in the background: it is removed from the
    // schedule and broughtToFrontByNotification carries its parameters. False when no such id is scheduled.
    bool tapInTray(int id);
    // The notification comes due while the app is in front.
    bool arriveInFront(int id);

  private:
    void load();
    void persist();
    // Takes the notification off the schedule and posts its parameters to `signal`; false when not scheduled.
    bool deliver(int id, core::Signal<const Json&>& signal);
    // A request as the store keeps it and the call log shows it.
    static Json record(const LocalNotificationRequest& request);
    static Json parameters(const LocalNotificationRequest& request);

    ServiceQueue& queue_;
    NotificationsBehaviour behaviour_;
    std::unique_ptr<LocalStore> store_;
    TimeZone zone_;
    std::vector<LocalNotificationRequest> scheduled_;
    CallLog calls_;
};

}  // namespace platform
