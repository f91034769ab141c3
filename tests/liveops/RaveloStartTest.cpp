#include <algorithm>
#include <map>

#include "liveops/RaveloFixture.h"

namespace plimora::test {
namespace {

// Keeps the order of the events, so a caller can compare the order of a queue too. An event
// without event_type makes at() throw, which fails the test instead of yielding an empty name.
std::vector<std::string> eventTypes(const std::vector<Json>& events) {
    std::vector<std::string> types;
    types.reserve(events.size());
    for (const auto& event : events) types.push_back(event.at("event_type").get<std::string>());
    return types;
}

// The field holds JSON as text inside a form, so it is parsed before comparing and member order
// and spacing do not matter. A missing field or malformed text throws and fails the test.
Json formJson(const support::RecordedRequest& request, const std::string& field) {
    return Json::parse(request.form.at(field));
}

class RaveloStartTest : public RaveloTest {};

TEST_F(RaveloStartTest, FirstStartAsksForTheConfigurationAndPostsTheHeldBackEventsAfterTheCallback) {
    // The members of this reply are looked for in different places below: the configuration in
    // getConfig(), experiment_id in a replayed event, and user_id, config_md5 and appstore_id in
    // the stored record.
    server_.setConfigReply({{"user_id", "user-7"},
                            {"config", {{"max_world", 9}, {"source", "server"}}},
                            {"config_md5", "md5-server"},
                            {"experiment_id", "exp-1"},
                            {"appstore_id", "id-from-server"}});
    newRun();
    // Reporting from inside the callback shows that events are accepted at that moment, and adds a
    // third event to the two that start-up itself holds back.
    init([](bool) { Ravelo::reportEvent("from_callback", {{"n", 1}}); });
    // These two checks stand before the first pump, so they see the state between sending the
    // request and handling its reply.
    EXPECT_EQ(Ravelo::status(), RaveloStatus::INITIALIZING);
    EXPECT_EQ(Ravelo::getConfig(), defaultConfig_) << "the default is in force until the reply";
    pumpUntil([this] { return callbacks_ > 0; });
    settle();

    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(lastSuccess_);
    EXPECT_EQ(Ravelo::status(), RaveloStatus::INITIALIZED);
    EXPECT_EQ(Ravelo::getConfig()["source"], "server");

    const auto config = server_.requests(StandInRoute::Config);
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0].form.at("domain"), "plimora");
    EXPECT_EQ(config[0].form.at("ravelo_version"), "0.7.8");
    EXPECT_EQ(config[0].form.at("game_version"), "1.2.6");
    EXPECT_EQ(config[0].form.at("platform_name"), "Android");
    EXPECT_EQ(config[0].form.count("user_id"), 0u) << "a first start carries no user id";
    EXPECT_EQ(config[0].form.count("config_md5"), 0u);
    const Json gameState = formJson(config[0], "game_state");
    EXPECT_EQ(gameState,
              (Json{{"ravelo_data", {{"elapsed_game_time", 0}, {"install_date", 1'700'000'000}}}}));

    // The callback's event and the held-back ones, each in a request of its own (posted in that order;
    // concurrent connections may reach the server in any order).
    const auto envelopes = server_.acceptedEnvelopes();
    ASSERT_EQ(envelopes.size(), 3u);
    std::map<std::string, Json> byType;
    for (const auto& envelope : envelopes) {
        ASSERT_EQ(envelope["events"].size(), 1u);
        // Keyed by type because arrival order is not fixed. Two events of one type would share an
        // entry and leave fewer than three.
        byType[envelope["events"][0]["event_type"]] = envelope["events"][0];
    }
    ASSERT_EQ(byType.size(), 3u);
    // count() on a map is 0 or 1, so a sum of 3 means that each of the three names is there once.
    // It also means the lookup below finds an entry instead of inserting an empty one.
    ASSERT_EQ(byType.count("from_callback") + byType.count("first_run") + byType.count("session_start"), 3u);
    const Json& firstRun = byType["first_run"];
    EXPECT_EQ(firstRun["experiment_id"], "exp-1") << "a held-back event is built at replay, after the reply";
    EXPECT_EQ(firstRun["first_session"], true);
    EXPECT_EQ(firstRun["session_id"].get<std::string>().size(), 20u);
    // envelopes[0] is whichever request arrived first, so only fields that must hold for all three
    // envelopes are checked on it.
    EXPECT_EQ(envelopes[0]["uuid"], "user-7");
    EXPECT_EQ(envelopes[0]["host_type"], "android_native_app");
    EXPECT_EQ(envelopes[0]["original_version"], "1.2.6");
    EXPECT_FALSE(envelopes[0].contains("partial_data"));

    const Json record = storedRecord();
    EXPECT_EQ(record["userID"], "user-7");
    EXPECT_EQ(record["configMd5"], "md5-server");
    EXPECT_EQ(record["configForVersion"], "1.2.6");
    EXPECT_EQ(record["config"]["source"], "server");
    EXPECT_EQ(record["isSynced"], false);
    EXPECT_EQ(record["appstoreId"], "id-from-server");
    EXPECT_EQ(phone_.services().attribution().calls().count("start"), 1u);
}

TEST_F(RaveloStartTest, SecondInitChangesNothingAndNeverCallsBack) {
    newRun();
    startAndSettle();
    int second = 0;
    // Version, default configuration and callback all differ from the first call, so any of them
    // taking effect would show. The lambda refers to the local counter, and settle() gives a wrong
    // callback the time to come.
    Ravelo::init("plimora", "9.9.9", {{"other", true}}, Json::object(), [&](bool) { ++second; });
    settle();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server_.requests(StandInRoute::Config).size(), 1u);
    EXPECT_EQ(Ravelo::status(), RaveloStatus::INITIALIZED);
}

// The version mark decides this case. A failed start stores the default as the configuration but
// writes no configForVersion, so after the update to 1.2.7 there is no older version to compare
// with and the stored default wins over the new one. The next test has the mark 1.2.6 and gets the
// opposite result.
TEST_F(RaveloStartTest, ServerDownTheDefaultStaysInForceAcrossAnUpdateThatNeverReachedTheServer) {
    newRun("");
    startAndSettle();
    EXPECT_EQ(callbacks_, 1);
    EXPECT_FALSE(lastSuccess_);
    EXPECT_EQ(Ravelo::status(), RaveloStatus::INITIALIZE_FAILED);
    EXPECT_EQ(Ravelo::getConfig(), defaultConfig_);
    Json record = storedRecord();
    EXPECT_EQ(record["config"], defaultConfig_);
    EXPECT_FALSE(record.contains("configForVersion"));
    EXPECT_EQ(eventTypes(record["unsentEvents"].get<std::vector<Json>>()),
              (std::vector<std::string>{"first_run", "session_start"}))
        << "every event of an offline run waits in the persistent queue";

    // Copied before the fixture's default is overwritten, since the last check needs the value of
    // the first run.
    const Json oldDefault = defaultConfig_;
    gameVersion_ = "1.2.7";
    defaultConfig_ = {{"source", "default of 1.2.7"}};
    newRun("http://127.0.0.1:1/");  // nothing listens there
    callbacks_ = 0;
    startAndSettle();
    EXPECT_FALSE(lastSuccess_);
    EXPECT_EQ(Ravelo::getConfig(), oldDefault) << "a kept configuration without a version mark stays";
}

TEST_F(RaveloStartTest,
       KeptConfigurationOfAnOlderVersionIsReplacedBeforeTheRequestWhichStillCarriesItsDigest) {
    server_.setConfigReply(
        {{"user_id", "user-7"}, {"config", {{"source", "server 1.2.6"}}}, {"config_md5", "md5-1"}});
    newRun();
    startAndSettle();
    ASSERT_EQ(Ravelo::getConfig()["source"], "server 1.2.6");

    gameVersion_ = "1.2.7";
    defaultConfig_ = {{"source", "default of 1.2.7"}};
    // The reply brings neither a configuration nor a digest, so it shows which of the two survives
    // its absence: the configuration stays, the digest goes.
    server_.script(StandInRoute::Config, {StandInAction::Answer, 200, R"({"user_id":"user-7"})", 0ms});
    newRun();
    init();
    EXPECT_EQ(Ravelo::getConfig(), defaultConfig_) << "replaced at init, before any reply";
    // callbacks_ still holds 1 from the first run, so this run's callback is the one that makes it
    // 2.
    pumpUntil([this] { return callbacks_ > 1; });
    settle();
    const auto config = server_.requests(StandInRoute::Config);
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config[1].form.at("config_md5"), "md5-1");
    EXPECT_EQ(config[1].form.at("user_id"), "user-7");
    EXPECT_EQ(Ravelo::getConfig(), defaultConfig_)
        << "a reply without a configuration keeps the one in force";
    const Json record = storedRecord();
    // The mark moves on to 1.2.7 although the reply brought no configuration; it tells for which
    // version the one in force was chosen.
    EXPECT_EQ(record["configForVersion"], "1.2.7");
    EXPECT_FALSE(record.contains("configMd5")) << "a reply without a digest clears it";
}

TEST_F(RaveloStartTest, ConfigurationRequestThatNeverEndsTimesOutOnTheSdkClock) {
    // The time-out runs on a clock that advance() moves, so the test reaches the limit without
    // waiting: 2999 ms is still too early, and 1 ms more makes exactly 3000.
    settings_.configTimeout = 3000ms;
    server_.script(StandInRoute::Config, {StandInAction::NoAnswer, 200, {}, 0ms});
    newRun();
    init();
    // The request has to be pending at the server before the clock moves, or the test would not
    // show a time-out of a request under way.
    pumpUntil([this] { return !server_.requests(StandInRoute::Config).empty(); }, "the request to arrive");
    advance(2999ms);
    Ravelo::poll();
    EXPECT_EQ(callbacks_, 0) << "not before the time-out";
    advance(1ms);
    Ravelo::poll();
    EXPECT_EQ(callbacks_, 1);
    EXPECT_FALSE(lastSuccess_);
    EXPECT_EQ(Ravelo::status(), RaveloStatus::INITIALIZE_FAILED);
    EXPECT_EQ(Ravelo::unsentEventCount(), 2u) << "the held-back events were replayed into the queue";
    advance(60s);
    Ravelo::poll();
    // The transport is polled as well, so that a late end of the abandoned request could still be
    // delivered; it must not lead to a second callback.
    http_->poll();
    EXPECT_EQ(callbacks_, 1) << "start-up ends exactly once";
}

// Replies that are not a usable configuration: start-up ends once, and a failure keeps the records as
// they were.
TEST_F(RaveloStartTest, BadConfigurationRepliesEndStartUpOnceAndKeepTheRecords) {
    // success is the value the callback is expected to get. A reply that is an object counts as
    // success even if its config member has the wrong type; that member is then ignored.
    struct Case {
        const char* name;
        StandInReply reply;
        bool success;
    };
    // The user ids "evil" and "cut" sit in replies that must be refused as a whole; the userID
    // check in the loop would catch either one reaching the record. The successful cases stand
    // last because a reply without a digest clears configMd5, which the failing cases compare with
    // the first run's value.
    const Case cases[] = {
        {"server error", {StandInAction::ServerError, 500, {}, 0ms}, false},
        {"not found", {StandInAction::StatusOnly, 404, {}, 0ms}, false},
        {"error status with a JSON body", {StandInAction::Answer, 503, R"({"user_id":"evil"})", 0ms}, false},
        {"garbage", {StandInAction::Garbage, 200, {}, 0ms}, false},
        {"truncated", {StandInAction::Truncated, 200, R"({"user_id":"cut","config":{"a":1}})", 0ms}, false},
        {"null", {StandInAction::Answer, 200, "null", 0ms}, false},
        {"a list", {StandInAction::Answer, 200, "[1,2]", 0ms}, false},
        {"config that is a list",
         {StandInAction::Answer, 200, R"({"user_id":"user-7","config":[1]})", 0ms},
         true},
        {"config that is a text",
         {StandInAction::Answer, 200, R"({"user_id":"user-7","config":"x"})", 0ms},
         true},
    };
    // A good first run provides the record that the bad replies must leave alone.
    server_.setConfigReply(
        {{"user_id", "user-7"}, {"config", {{"source", "kept"}}}, {"config_md5", "md5-kept"}});
    newRun();
    startAndSettle();
    const Json kept = storedRecord();

    // The cases share one store, so the seven failing ones pile up their events in the queue, and
    // the first successful one has to send them all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.script(StandInRoute::Config, c.reply);
        newRun();
        callbacks_ = 0;
        init();
        pumpUntil([this] { return callbacks_ > 0; });
        settle();
        EXPECT_EQ(callbacks_, 1);
        EXPECT_EQ(lastSuccess_, c.success);
        EXPECT_EQ(Ravelo::status(), c.success ? RaveloStatus::INITIALIZED : RaveloStatus::INITIALIZE_FAILED);
        EXPECT_EQ(Ravelo::getConfig(), kept["config"]);
        Json record = storedRecord();
        EXPECT_EQ(record["userID"], "user-7");
        if (!c.success) {
            EXPECT_EQ(record["configMd5"], kept["configMd5"]);
            EXPECT_EQ(record["configForVersion"], kept["configForVersion"]);
            ASSERT_TRUE(record.contains("unsentEvents"));
            // session_start is the last event a run queues, so finding it at the back shows that
            // this run's events were added behind the older ones.
            EXPECT_EQ(record["unsentEvents"].back()["event_type"], "session_start")
                << "the run's events wait for a later start";
        } else {
            // Events in flight are counted too, since an event that has left the queue but has no
            // answer yet is not delivered.
            EXPECT_EQ(Ravelo::unsentEventCount() + Ravelo::eventsInFlight(), 0u) << "the queue went out";
        }
    }
}

// Three runs follow the id: the first stores exp-1, the second still sends it but gets a reply
// without it, and the third has nothing left to send.
TEST_F(RaveloStartTest, ReplyWithoutExperimentIdRemovesItFromLaterEventsAndRequests) {
    server_.setConfigReply({{"user_id", "user-7"}, {"experiment_id", "exp-1"}, {"alternative_id", "alt-1"}});
    newRun();
    startAndSettle();
    server_.setConfigReply({{"user_id", "user-7"}});
    newRun();
    startAndSettle();
    const auto config = server_.requests(StandInRoute::Config);
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config[1].form.at("experiment_id"), "exp-1") << "the kept id goes with the next request";
    EXPECT_EQ(config[1].form.at("alternative_id"), "alt-1");
    Ravelo::reportEvent("later");
    settle();
    const auto events = server_.acceptedEvents();
    // back() on an empty vector is undefined, so an empty list has to stop the test here. The
    // start-up events had settled before "later" was reported, which makes it the last one.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event_type"], "later");
    EXPECT_FALSE(events.back().contains("experiment_id"));
    EXPECT_FALSE(events.back().contains("alternative_id"));
    EXPECT_TRUE(storedRecord()["experimentId"].is_null());
    newRun();
    startAndSettle();
    EXPECT_EQ(server_.requests(StandInRoute::Config)[2].form.count("experiment_id"), 0u);
}

TEST_F(RaveloStartTest, UnreadableRecordIsKeptAsideAndReported) {
    newRun("");
    // The store is opened by hand with the run's own directory, name and domain to plant a bad
    // record, then closed so that start-up opens it itself.
    RaveloStorage::init(dir_.path(), settings_.storeName, "plimora");
    ASSERT_TRUE(RaveloStorage::storageSet(Ravelo::kRecordKey, Json::array({"not", "a", "record"})));
    RaveloStorage::shutdown();
    // Capturing begins before start-up, because the error is logged while the record is being
    // read.
    core::LogCapture log;
    startAndSettle();
    EXPECT_EQ(RaveloStorage::storageGet("BrambixRavelo-unreadable-1"), Json::array({"not", "a", "record"}));
    EXPECT_TRUE(storedRecord().is_object());
    EXPECT_TRUE(log.contains("stored record is not an object", core::LogLevel::Error));
    // This run has no server, so the error event stays in the queue, where it can be found.
    const auto types = eventTypes(storedRecord()["unsentEvents"].get<std::vector<Json>>());
    EXPECT_NE(std::find(types.begin(), types.end(), "local_storage_error"), types.end());
}

TEST_F(RaveloStartTest, DamagedStoredMembersFallBackToSafeDefaultsWithALog) {
    // The three values are stored under separate keys, so damage to one must not depend on damage
    // to another.
    struct Case {
        const char* name;
        Json record;
        Json elapsed;
        Json sessionEnd;
    };
    // 1e300 is a valid JSON number but far beyond a 64-bit integer, whose limit is about 9.2e18,
    // so it needs a range check before conversion. The text "ten", 1e300 and -5 must all end as an
    // elapsed time of 0. In the last case the queue holds the number 1 beside a proper event, and
    // only objects may remain.
    const Case cases[] = {
        {"members of the wrong types",
         {{"installDate", "yesterday"},
          {"config", Json::array({1})},
          {"unsentEvents", "none"},
          {"isSynced", 1}},
         "ten",
         "not an event"},
        {"play time out of range", {{"installDate", 1'600'000'000}}, 1e300, nullptr},
        {"negative play time and damaged queue entries",
         {{"installDate", 1'600'000'000}, {"unsentEvents", Json::array({1, Json{{"event_type", "kept"}}})}},
         -5,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newRun("");
        RaveloStorage::init(dir_.path(), settings_.storeName, "plimora");
        ASSERT_TRUE(RaveloStorage::storageSet(Ravelo::kRecordKey, c.record));
        ASSERT_TRUE(RaveloStorage::storageSet(Ravelo::kElapsedGameTimeKey, c.elapsed));
        ASSERT_TRUE(RaveloStorage::storageSet(Ravelo::kSessionEndEventKey, c.sessionEnd));
        RaveloStorage::shutdown();
        core::LogCapture log;
        startAndSettle();
        EXPECT_EQ(Ravelo::getConfig(), defaultConfig_);
        EXPECT_EQ(Ravelo::gameStateRaveloData()["elapsed_game_time"], 0);
        const Json record = storedRecord();
        EXPECT_TRUE(record["installDate"].is_number());
        EXPECT_TRUE(record["isSynced"].is_boolean());
        for (const auto& event : record["unsentEvents"]) EXPECT_TRUE(event.is_object()) << event;
        EXPECT_TRUE(log.contains("ravelo: ERROR", core::LogLevel::Error));
    }
}

}  // namespace
}  // namespace plimora::test
