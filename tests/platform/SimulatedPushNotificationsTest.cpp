/*
 * Checks the simulated notifications (permission, schedule, launches and taps) together with the
 * time zone conversion and the reading of stored schedules. Requests are made first, and their
 * signals are looked for after simulated time has advanced. The schedule is also followed through
 * restarts on the same directory, and damaged entries are planted in the store before a service is
 * built on it. Time zone cases need no service at all.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "platform/LocalStore.h"
#include "platform/SimulatedPushNotifications.h"
#include "platform/ValueText.h"
#include "support/RunRestart.h"

using namespace std::chrono_literals;
using platform::Json;
using platform::PushPermission;

namespace {

// The service is looked up on every call, so the accessor follows a restart. A reference taken
// before restart() must be fetched again, as the restart test does.
struct ServiceRun {
    support::TempDir dir;
    support::RunRestart run{dir.path()};
    platform::SimulatedPushNotifications& notifications() { return run.services().notifications(); }
};

}  // namespace

TEST(SimulatedPushNotifications, PermissionIsGrantedRefusedOrNeverAnswered) {
    struct Case {
        PushPermission permission;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {PushPermission::Granted, {"granted:sim-push-token-0001"}},
        {PushPermission::Refused, {"refused"}},
        {PushPermission::Never, {}},
    };
    for (const auto& c : cases) {
        ServiceRun r;
        r.notifications().behaviour().permission = c.permission;
        std::vector<std::string> heard;
        core::ScopedConnection a = r.notifications().permissionGranted.connect(
            [&](const std::string& token) { heard.push_back("granted:" + token); });
        core::ScopedConnection b =
            r.notifications().permissionRefused.connect([&] { heard.emplace_back("refused"); });
        r.notifications().registerForPush();
        // Even a scripted answer must not arrive inside registerForPush(); it is delivered once
        // time advances.
        EXPECT_TRUE(heard.empty());
        r.run.advance(5s);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST(SimulatedPushNotifications, ScheduleReplaceAndCancelByIdSurviveARestart) {
    ServiceRun r;
    auto& n = r.notifications();
    n.schedule({163, 2'000'000'000, "Come back!", "Your Vedoro miss you"});
    n.schedule({164, 1'900'000'000, "Full", "Coins are piling up"});
    // Id 163 is already scheduled, so this replaces its text and due time and adds no third entry.
    // With 163 moved to 2'100'000'000, id 164 at 1'900'000'000 sorts first.
    n.schedule({163, 2'100'000'000, "Come back!", "Replaced"});
    n.cancel(999);  // unknown ids are ignored
    ASSERT_EQ(n.scheduled().size(), 2u);
    EXPECT_EQ(n.scheduled()[0].id, 164);  // earliest first
    EXPECT_EQ(n.scheduled()[1].message, "Replaced");

    r.run.restart();  // the phone keeps them after the game ends
    auto& again = r.notifications();
    ASSERT_EQ(again.scheduled().size(), 2u);
    again.cancel(164);
    EXPECT_EQ(again.scheduled().size(), 1u);
    // The call log belongs to one run, unlike the schedule: the earlier schedule calls and the
    // cancel of 999 are gone, and only the cancel made after the restart is listed.
    EXPECT_EQ(again.calls().names(), (std::vector<std::string>{"cancel"}));
    r.run.restart();
    ASSERT_EQ(r.notifications().scheduled().size(), 1u);
    // The due time is that of the replacement, which shows that the replaced entry itself was
    // stored and not the first version of 163.
    EXPECT_EQ(r.notifications().scheduled()[0].dueTime, 2'100'000'000);
}

TEST(SimulatedPushNotifications, LaunchesAndTapsCarryTheNotificationsParameters) {
    ServiceRun r;
    std::vector<Json> launched;
    std::vector<Json> toFront;
    std::vector<Json> inFront;
    auto& n = r.notifications();
    core::ScopedConnection a =
        n.launchedFromNotification.connect([&](const Json& p) { launched.push_back(p); });
    core::ScopedConnection b =
        n.broughtToFrontByNotification.connect([&](const Json& p) { toFront.push_back(p); });
    core::ScopedConnection c = n.receivedInFront.connect([&](const Json& p) { inFront.push_back(p); });

    n.requestLaunchNotification();  // this run was not started from one
    r.run.advance(1s);
    EXPECT_TRUE(launched.empty());
    // The parameters are scripted after a request that stayed silent, so the one launch heard
    // below belongs to the second request.
    n.behaviour().launchedFrom = Json{{"key", "24hOffline"}};
    n.requestLaunchNotification();
    r.run.advance(1s);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0]["key"], "24hOffline");

    n.schedule({7, 100, "t", "m"});
    n.schedule({8, 200, "t2", "m2"});
    // A tap takes the notification out of the schedule, so tapping the same id again returns
    // false. Neither the tap nor the arrival waits for the due time; the test triggers them
    // directly.
    EXPECT_TRUE(n.tapInTray(7));
    EXPECT_FALSE(n.tapInTray(7));
    EXPECT_TRUE(n.arriveInFront(8));
    r.run.advance(1s);
    // One entry in each list shows that the two ways stay apart: 7 was tapped and only brings the
    // game to the front, 8 arrived while it was in front.
    ASSERT_EQ(toFront.size(), 1u);
    EXPECT_EQ(toFront[0], (Json{{"id", 7}, {"title", "t"}, {"message", "m"}}));
    ASSERT_EQ(inFront.size(), 1u);
    EXPECT_EQ(inFront[0]["id"], 8);
    EXPECT_TRUE(n.scheduled().empty());
}

TEST(TimeZone, FixedOffsetsConvertBothWays) {
    struct Case {
        int offsetMinutes;
        std::int64_t epoch;
        platform::LocalDateTime local;
    };
    // Local time is the epoch plus the offset. With -300 minutes, epoch 0 falls five hours before
    // midnight, at 19:00 on 31 December 1969, so day, month and year all change. With 120 minutes,
    // 21:55:30 UTC becomes 23:55:30 on the same day.
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0}},
        {60, 0, {1970, 1, 1, 1, 0, 0}},
        {-300, 0, {1969, 12, 31, 19, 0, 0}},
        {0, 951782400, {2000, 2, 29, 0, 0, 0}},  // leap day
        {120, 1798322130, {2026, 12, 26, 23, 55, 30}},
        {-570, 4102444800, {2099, 12, 31, 14, 30, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch);
        // The table holds minutes but fixed() takes seconds: -570 becomes -34200.
        const auto zone = platform::TimeZone::fixed(c.offsetMinutes * 60);
        const auto local = zone.toLocal(c.epoch);
        EXPECT_EQ(local.year, c.local.year);
        EXPECT_EQ(local.month, c.local.month);
        EXPECT_EQ(local.day, c.local.day);
        EXPECT_EQ(local.hour, c.local.hour);
        EXPECT_EQ(local.minute, c.local.minute);
        EXPECT_EQ(local.second, c.local.second);
        EXPECT_EQ(zone.toEpoch(c.local), c.epoch);
    }
    // Fields out of range roll over, as the night-hours rule needs ("hour 24" is the next day's midnight).
    const auto utc = platform::TimeZone::fixed(0);
    EXPECT_EQ(utc.toEpoch({2026, 12, 31, 24, 0, 0}), utc.toEpoch({2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ(utc.toEpoch({2026, 13, 1, 0, 0, 0}), utc.toEpoch({2027, 1, 1, 0, 0, 0}));
}

TEST(TimeZone, SystemZoneAgreesWithItself) {
    const auto zone = platform::TimeZone::system();
    const std::int64_t moment = 1798322130;
    // Only the round trip is compared, because the local fields depend on the zone of the machine
    // running the test.
    EXPECT_EQ(zone.toEpoch(zone.toLocal(moment)), moment);
}

// Stored schedules written by hand: every entry that lacks a member or has one of the wrong type is skipped
// with a logged error, and the intact ones are still scheduled (reading must never crash the start).
TEST(SimulatedPushNotifications, DamagedStoredEntriesAreSkippedAndTheRestKept) {
    const Json good = {{"id", 7}, {"dueTime", 2'000'000'000}, {"title", "T"}, {"message", "M"}};
    const Json damaged[] = {
        Json{{"dueTime", 1}},                                   // no id
        Json{{"id", 1}},                                        // no due time
        Json{{"id", "1"}, {"dueTime", 1}},                      // id of the wrong type
        Json{{"id", 1}, {"dueTime", 1.5}},                      // due time not whole
        Json{{"id", 5'000'000'000LL}, {"dueTime", 1}},          // id beyond an int
        Json{{"id", 1}, {"dueTime", 1}, {"title", 3}},          // title not a text
        Json{{"id", 1}, {"dueTime", 1}, {"message", nullptr}},  // message not a text
        Json::array({1, 2}),                                    // not a record
        Json("text"),
    };
    for (const auto& entry : damaged) {
        support::TempDir dir;
        {
            // The inner scope releases the store after flushing it, before the service below is
            // built on the same directory.
            auto store = platform::LocalStore::open(dir.path(), "simulated-notifications");
            std::string text;
            // The damaged entry comes first, so the good one is kept only if reading goes on after
            // an error. It is also why the log must name entry 0.
            ASSERT_TRUE(platform::ValueText::write(Json::array({entry, good}), text));
            store->set("scheduled", text);
            ASSERT_TRUE(store->flush());
        }
        // Capturing starts before the service is built, so that errors logged during its
        // construction are caught as well. The clock and queue are declared ahead of the service
        // that uses them and so outlive it.
        core::LogCapture log;
        const core::ManualMonotonicClock clock;
        platform::ServiceQueue queue(clock);
        platform::SimulatedPushNotifications n(queue, {}, dir.path(), platform::TimeZone::fixed(0));
        const auto kept = n.scheduled();
        ASSERT_EQ(kept.size(), 1u) << entry.dump();
        EXPECT_EQ(kept[0].id, 7);
        EXPECT_EQ(kept[0].message, "M");
        EXPECT_TRUE(log.contains("schedule entry 0", core::LogLevel::Error)) << entry.dump();
    }
}
