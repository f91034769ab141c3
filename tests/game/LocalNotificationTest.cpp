/*
 * Checks how local notifications are timed, numbered and remembered, on a simulated phone whose
 * clock the tests control. Calls pass through LocalNotification to a simulated push service that
 * records them, while the ids and times are also written to the game document, and the tests
 * compare both sides. A moment at night moves to the morning, and a key holds one notification at
 * a time. Permission answers, launches and taps travel the other way and come out as events
 * through the function given to useServices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "game/GameCoreFixture.h"
#include "game/LocalNotification.h"
#include "support/ServicesAndTimers.h"

namespace plimora {
namespace {

using namespace std::chrono_literals;
using platform::LocalDateTime;
using platform::PushPermission;
using platform::TimeZone;
using test::Json;

// Two hours east of UTC, so that local and UTC hours differ.
const TimeZone kZone = TimeZone::fixed(2 * 3600);

class LocalNotificationTest : public test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        GameContext::gameState = GameContext::createDefaultGameState();
        // Noon local time on a summer day.
        phone.wall.set(static_cast<double>(kZone.toEpoch({2026, 6, 1, 12, 0, 0})));
        // The zone is set before the notifications are connected, and restartServices keeps the
        // same order.
        push().setTimeZone(kZone);
        useServices();
    }
    void TearDown() override {
        // The static class was given the phone's services and a function that captures this
        // fixture, so it is reset while both still exist.
        LocalNotification::reset();
        GameCoreTest::TearDown();
    }
    void useServices() {
        LocalNotification::useServices(
            push(), phone.wall,
            [this](const std::string& name, const Json& params) { events.emplace_back(name, params); });
    }
    void restartServices() {
        // The reset comes before the restart so that nothing holds on to services that are about
        // to be replaced. The zone has to be set again because it belonged to the old ones.
        LocalNotification::reset();
        phone.run.restart();
        push().setTimeZone(kZone);
        useServices();
    }
    // Looked up afresh on each call, so a restart leaves no stale reference behind.
    platform::SimulatedPushNotifications& push() { return phone.run.services().notifications(); }
    void setOffline(const std::string& key, double delay) {
        // The texts are the same for all keys; the tests tell notifications apart by key, id and
        // due time.
        LocalNotification::set(key, delay, std::nullopt, "Come back", "Your Vedoro miss you");
    }
    double now() const { return phone.wall.seconds(); }
    // The document's schedule ids, whatever order the document keeps them in.
    static std::map<std::string, std::string> storedIds() {
        // The ids are kept in the document as text, not as numbers. The map sorts them by key,
        // which makes the comparison independent of the document's order.
        std::map<std::string, std::string> ids;
        for (const auto& [key, id] : GameContext::gameState["localNotificationsIds"].items()) {
            ids[key] = id.get<std::string>();
        }
        return ids;
    }

    // Declared before the phone, which is built on its path, and so destroyed after it.
    support::TempDir dir;
    support::ServicesAndTimers phone{dir.path()};
    std::vector<std::pair<std::string, Json>> events;
};

TEST_F(LocalNotificationTest, NightMomentsMoveToTheMorningInTheLocalZone) {
    struct Case {
        LocalDateTime due;
        LocalDateTime expected;
    };
    // Hours from 21 up to and including 8 become 9, with minutes and seconds kept: 22:15:30 turns
    // into 9:15:30 of the next day, and 3:40:10 into 9:40:10 of the same day. The edges are
    // 20:59:59 and 9:00:00, which stay, and 21:00:00 and 8:59:59, which move. The last case
    // carries the step over the end of the year.
    const Case cases[] = {
        {{2026, 6, 1, 22, 15, 30}, {2026, 6, 2, 9, 15, 30}},
        {{2026, 6, 2, 3, 40, 10}, {2026, 6, 2, 9, 40, 10}},
        {{2026, 6, 1, 21, 0, 0}, {2026, 6, 2, 9, 0, 0}},
        {{2026, 6, 2, 8, 59, 59}, {2026, 6, 2, 9, 59, 59}},
        {{2026, 6, 1, 20, 59, 59}, {2026, 6, 1, 20, 59, 59}},
        {{2026, 6, 2, 9, 0, 0}, {2026, 6, 2, 9, 0, 0}},
        {{2026, 6, 1, 23, 59, 59}, {2026, 6, 2, 9, 59, 59}},
        {{2026, 12, 31, 22, 30, 0}, {2027, 1, 1, 9, 30, 0}},
    };
    const double start = now();
    for (const auto& c : cases) {
        // The quarter second checks that a move to the morning keeps the fraction of the moment
        // too.
        const double delay = static_cast<double>(kZone.toEpoch(c.due)) - start + 0.25;
        const double due = LocalNotification::dueMoment(start, delay, kZone);
        EXPECT_EQ(due, static_cast<double>(kZone.toEpoch(c.expected)) + 0.25)
            << c.due.day << " " << c.due.hour << ":" << c.due.minute << ":" << c.due.second;
    }
    // 20:30 UTC is 22:30 two hours east: the quiet hours are the player's, not UTC's.
    const double utcEvening = static_cast<double>(TimeZone::fixed(0).toEpoch({2026, 6, 1, 20, 30, 0}));
    EXPECT_EQ(LocalNotification::dueMoment(utcEvening, 0, TimeZone::fixed(0)), utcEvening);
    // From 22:30 to 9:30 the next morning is 11 hours.
    EXPECT_EQ(LocalNotification::dueMoment(utcEvening, 0, kZone), utcEvening + 11 * 3600.0);
}

TEST_F(LocalNotificationTest, OneNotificationPerKeyReplacedOnlyWhenItsMomentMoves) {
    // On a fresh document this creates both empty tables and starts the counter at 1.
    LocalNotification::init();
    EXPECT_EQ(GameContext::gameState["localNotificationsIds"], Json::object());
    EXPECT_EQ(GameContext::gameState["localNotificationsTimes"], Json::object());
    EXPECT_EQ(GameContext::gameState["nextLocalNotificationId"], 1);

    // An hour after noon is daytime, so the moment is not moved. The service is given whole
    // seconds, 3600.5 rounded up to 3601, while the document keeps the exact moment.
    setOffline("maxOfflineCounts", 3600.5);
    auto scheduled = push().scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].dueTime, static_cast<std::int64_t>(now()) + 3601) << "rounded up to whole seconds";
    EXPECT_EQ(scheduled[0].title, "Come back");
    EXPECT_EQ(scheduled[0].message, "Your Vedoro miss you");
    EXPECT_EQ(GameContext::gameState["localNotificationsIds"], (Json{{"maxOfflineCounts", "1"}}));
    EXPECT_EQ(GameContext::gameState["localNotificationsTimes"]["maxOfflineCounts"], now() + 3600.5);
    EXPECT_EQ(GameContext::gameState["nextLocalNotificationId"], 2);

    // The same delay asked for one second later means a moment one second later, which is too
    // small a shift to replace the notification.
    phone.advance(1s);
    setOffline("maxOfflineCounts", 3600.5);
    EXPECT_EQ(push().calls().count("schedule"), 1u) << "within 2 seconds the scheduled one stays";

    // The moment has now moved by 501 s in all, so id 1 is cancelled and the key gets id 2; the
    // second key then takes id 3.
    phone.advance(500s, 1s);
    setOffline("maxOfflineCounts", 3600.5);
    setOffline("24hOffline", 86400);
    scheduled = push().scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, 2);
    EXPECT_EQ(scheduled[1].id, 3);
    EXPECT_EQ(push().calls().last("cancel")->args["id"], 1);
    EXPECT_EQ(storedIds(),
              (std::map<std::string, std::string>{{"maxOfflineCounts", "2"}, {"24hOffline", "3"}}));

    LocalNotification::cancel("24hOffline");
    // A key that was never set reaches the service with no call. The two cancels counted are the
    // replacement of id 1 and the cancel of "24hOffline".
    LocalNotification::cancel("neverSet");
    EXPECT_EQ(push().scheduled().size(), 1u);
    EXPECT_EQ(push().calls().count("cancel"), 2u);
    EXPECT_FALSE(GameContext::gameState["localNotificationsTimes"].contains("24hOffline"));
}

TEST_F(LocalNotificationTest, TheScheduleAndItsIdsSurviveADocumentReplacement) {
    setOffline("maxOfflineCounts", 3600);
    setOffline("24hOffline", 86400);
    // A restored game replaces the whole document, with a counter of its own device.
    GameContext::gameState = GameContext::createDefaultGameState();
    // Ids 1 and 2 are in use on this device, so the counter that came with the document is too
    // low. The memory outside the document supplies the next id, 3, and also puts the entry of
    // "24hOffline" back.
    GameContext::gameState["nextLocalNotificationId"] = 1;
    // Moves the moment by 600 s, far beyond the two seconds that are let pass, so the notification
    // is really replaced.
    phone.advance(600s, 1s);
    setOffline("maxOfflineCounts", 3600);
    EXPECT_EQ(storedIds(),
              (std::map<std::string, std::string>{{"maxOfflineCounts", "3"}, {"24hOffline", "2"}}))
        << "no id of this device's schedule is given out again";
    EXPECT_EQ(GameContext::gameState["nextLocalNotificationId"], 4);

    GameContext::gameState["nextLocalNotificationId"] = 50;
    setOffline("24hOffline", 1000);
    EXPECT_EQ(GameContext::gameState["localNotificationsIds"]["24hOffline"], "50")
        << "a larger stored counter wins";
}

TEST_F(LocalNotificationTest, StoredIdsThatAreNotNumbersAreSkipped) {
    // Only "163" is kept. The others are text with letters, a JSON number instead of text, a
    // negative number and an empty text.
    GameContext::gameState["localNotificationsIds"] = {
        {"kept", "163"}, {"letters", "x12"}, {"number", 7}, {"negative", "-3"}, {"empty", ""}};
    // Times are checked apart from ids: "kept" and "letters" have numbers and stay, which makes
    // the two counted below, while "soon" is dropped.
    GameContext::gameState["localNotificationsTimes"] = {
        {"kept", now() + 100}, {"letters", now()}, {"text", "soon"}};
    GameContext::gameState["nextLocalNotificationId"] = "many";
    core::LogCapture log;
    LocalNotification::init();
    EXPECT_EQ(LocalNotification::idsMem, (std::map<std::string, std::string>{{"kept", "163"}}));
    EXPECT_EQ(LocalNotification::timesMem.size(), 2u);
    EXPECT_TRUE(log.contains("\"letters\" is not a number", core::LogLevel::Error));
    // The bad id was dropped on loading, so this cancel finds nothing to send and only id 163
    // reaches the service.
    LocalNotification::cancel("letters");
    LocalNotification::cancel("kept");
    EXPECT_EQ(push().calls().count("cancel"), 1u);
    EXPECT_EQ(push().calls().last("cancel")->args["id"], 163);
    setOffline("kept", 60);
    EXPECT_EQ(LocalNotification::idsMem["kept"], "1") << "a counter that is no number counts from 1";
}

TEST_F(LocalNotificationTest, PermissionAndLaunchesAreReported) {
    struct Case {
        PushPermission permission;
        std::optional<Json> launchedFrom;
        std::vector<std::pair<std::string, Json>> expected;
    };
    const Json launch = {{"id", 4}, {"title", "Come back"}};
    // The permission that gives no answer is paired with the launches, so that one event at most
    // is expected in each case. Launch data that is an object is reported as its JSON text, and
    // plain text is reported as it is.
    const std::vector<Case> cases = {
        {PushPermission::Granted,
         std::nullopt,
         {{"push_notifications_allowed", {{"token", "sim-push-token-0001"}}}}},
        {PushPermission::Refused, std::nullopt, {{"push_notifications_refused", Json::object()}}},
        {PushPermission::Never,
         launch,
         {{"notification_clicked", {{"action", "start"}, {"parameters", launch.dump()}}}}},
        {PushPermission::Never,
         std::string("plain"),
         {{"notification_clicked", {{"action", "start"}, {"parameters", "plain"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.permission));
        // The settings are changed before the restart so that the new run begins with them.
        phone.run.settings().services.notifications.permission = c.permission;
        phone.run.settings().services.notifications.launchedFrom = c.launchedFrom;
        restartServices();
        events.clear();
        LocalNotification::init();
        EXPECT_TRUE(events.empty()) << "the answers come later";
        phone.advance(10min, 1s);
        EXPECT_EQ(events, c.expected);
    }

    // Continues on the services of the last case, whose permission gives no event, so just the two
    // events raised below are counted.
    events.clear();
    setOffline("maxOfflineCounts", 60);
    setOffline("24hOffline", 120);
    const auto scheduled = push().scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // A tap in the tray of a running game is reported as "resume", and an arrival while the game
    // is in front as "nothing"; "start" is used for launches. Both are delivered a little later,
    // hence the short advance.
    ASSERT_TRUE(push().tapInTray(scheduled[0].id));
    ASSERT_TRUE(push().arriveInFront(scheduled[1].id));
    phone.advance(10ms);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].second["action"], "resume");
    // The parameters are a text that holds JSON, so they are parsed before the title is read.
    EXPECT_EQ(Json::parse(events[0].second["parameters"].get<std::string>())["title"], "Come back");
    EXPECT_EQ(events[1].second["action"], "nothing");

    events.clear();
    LocalNotification::reportNotificationClicked("start");
    EXPECT_EQ(events.at(0).second["parameters"], "") << "no parameters: an empty text";
}

}  // namespace
}  // namespace plimora
