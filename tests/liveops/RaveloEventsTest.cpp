#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

#include "game/GameServices.h"
#include "liveops/RaveloEventQueue.h"
#include "liveops/RaveloFixture.h"

namespace plimora::test {
namespace {

// The counter lives in the fixture and not in the run, so numbers go on across every newRun and
// stay unique within a test.
class RaveloEventsTest : public RaveloTest {
  protected:
    // Reports the next numbered event; "n" tells every reported event apart.
    void reportNumbered(const std::string& type = "numbered") { Ravelo::reportEvent(type, {{"n", next_++}}); }

    // How often the stand-in took each numbered event whole.
    std::map<int, int> acceptedCounts() {
        std::map<int, int> counts;
        for (const auto& event : server_.acceptedEvents()) {
            // Events without a number, such as "session_start", are passed over. A number seen for
            // the first time starts from 0.
            if (event.contains("n")) ++counts[event["n"].get<int>()];
        }
        return counts;
    }

    void expectEachNumberedEventAcceptedOnce() {
        // Looks at each number handed out, from 0 to next_ - 1. A count of 0 means a lost event, 2
        // one that was sent again although the server had it.
        const auto counts = acceptedCounts();
        for (int n = 0; n < next_; ++n) {
            auto it = counts.find(n);
            EXPECT_TRUE(it != counts.end() && it->second == 1)
                << "event " << n << " reached the server " << (it == counts.end() ? 0 : it->second)
                << " times";
        }
    }

    // Sends what still waits: every successful post sends the queue after it.
    void flushQueue() {
        // Each round gives the queue a new post to follow. Twenty rounds are the limit, so a queue
        // that never empties fails the check below instead of looping for ever.
        for (int round = 0; round < 20 && Ravelo::unsentEventCount() + Ravelo::eventsInFlight() > 0;
             ++round) {
            // The flush events are numbered too, so they take part in the count of accepted
            // events.
            reportNumbered("flush");
            settle();
        }
        EXPECT_EQ(Ravelo::unsentEventCount() + Ravelo::eventsInFlight(), 0u);
    }

    // A record without the key counts as an empty queue.
    Json storedQueue() { return storedRecord().value("unsentEvents", Json::array()); }

    // The next number to hand out, and so also the count of numbers used so far.
    int next_ = 0;
};

TEST_F(RaveloEventsTest, NoEventIsLostAcrossInjectedServerFaultsAndRestarts) {
    newRun();
    startAndSettle();
    // Plain answers stand between the faults, so that some posts succeed while others fail and
    // have to go back into the queue.
    const StandInReply faults[] = {
        {StandInAction::ServerError, 500, {}, 0ms},
        {StandInAction::StatusOnly, 503, {}, 0ms},
        {StandInAction::Truncated, 200, "OK, and then some", 0ms},
        {StandInAction::Garbage, 200, {}, 0ms},
        {StandInAction::Answer, 200, {}, 0ms},
        {StandInAction::StatusOnly, 404, {}, 0ms},
        {StandInAction::ServerError, 500, {}, 0ms},
        {StandInAction::Answer, 200, {}, 0ms},
        {StandInAction::Truncated, 200, {}, 0ms},
        {StandInAction::StatusOnly, 400, {}, 0ms},
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& fault : faults) server_.script(StandInRoute::Events, fault);
        // Several posts in flight at once, their replies handled in whatever order they come.
        for (int i = 0; i < 12; ++i) {
            reportNumbered();
            // After every third event, at i = 2, 5, 8 and 11, some replies may be handled while
            // further events are still to come. This mixes failed batches with new events.
            if (i % 3 == 2) {
                http_->waitForActivity(5ms);
                http_->poll();
            }
        }
        settle();
        // What waits survives a restart in the record, and goes out after the next start.
        newRun();
        startAndSettle();
    }
    flushQueue();
    expectEachNumberedEventAcceptedOnce();
    EXPECT_FALSE(storedRecord().contains("partialData")) << "nothing was dropped";
}

TEST_F(RaveloEventsTest, EventInFlightWhenTheAppExitsIsSentByTheNextStart) {
    newRun();
    startAndSettle();
    // The server receives the post but never replies, so the client cannot know whether it was
    // taken.
    server_.script(StandInRoute::Events, {StandInAction::NoAnswer, 200, {}, 0ms});
    reportNumbered();
    // The third events request is the numbered one, after the two posts of the start. Leaving
    // earlier would only test an event that was never sent.
    pumpUntil([this] { return server_.requests(StandInRoute::Events).size() == 3; }, "the post to arrive");
    lifecycle_->exit();
    newRun();
    startAndSettle();
    expectEachNumberedEventAcceptedOnce();
}

TEST_F(RaveloEventsTest, QueuePastItsLimitDropsTheOldestAndMarksEveryLaterBatchPartial) {
    newRun("");
    // The storage is opened by hand to plant a nearly full queue, and shut down again before the
    // library starts on it.
    RaveloStorage::init(dir_.path(), settings_.storeName, "plimora");
    Json stored = Json::array();
    // Numbers 0 to 997. The planted record is that of an earlier install, so the start adds
    // "session_start" but no "first_run", and the next numbered event is exactly the 1000th.
    for (; next_ < 998; ++next_) stored.push_back({{"event_type", "old"}, {"n", next_}});
    ASSERT_TRUE(RaveloStorage::storageSet(
        Ravelo::kRecordKey,
        {{"installDate", 1'600'000'000}, {"originalVersion", "1.2.5"}, {"unsentEvents", stored}}));
    RaveloStorage::shutdown();
    startAndSettle();  // offline: "session_start" is the 999th
    reportNumbered();
    EXPECT_EQ(storedQueue().size(), 1000u);
    EXPECT_FALSE(storedRecord().contains("partialData")) << "1000 events stay queued";
    // Number 999 would be the 1001st event, so number 0 goes. The queue then runs from 1 to 999
    // with "session_start" among them, again 1000 in all.
    reportNumbered();
    const Json queue = storedQueue();
    ASSERT_EQ(queue.size(), 1000u);
    EXPECT_EQ(queue.front()["n"], 1) << "only the oldest event went";
    EXPECT_EQ(queue.back()["n"], 999);
    EXPECT_EQ(storedRecord()["partialData"], true);

    newRun();
    startAndSettle();
    Ravelo::reportEvent("later");
    settle();
    const auto envelopes = server_.acceptedEnvelopes();
    ASSERT_FALSE(envelopes.empty());
    std::size_t largest = 0;
    for (const auto& envelope : envelopes) largest = std::max(largest, envelope["events"].size());
    EXPECT_EQ(largest, 1000u) << "the queue goes out in one batch";
    // The mark was stored with the record, so it survives the restart and also applies to
    // envelopes that carry only new events.
    for (const auto& envelope : envelopes) EXPECT_EQ(envelope["partial_data"], true);
}

TEST_F(RaveloEventsTest, ParametersAreCopiedAtTheCallAndOutsideValuesAlwaysMakeValidJson) {
    newRun();
    // Only begun, not waited for: the event below is held back until the start is over, which
    // leaves time to change the parameters and set the global one.
    init();
    // JSON has no infinity and no NaN, so both must turn into null. The three "caller" fields meet
    // names that the library or a global parameter also fills.
    Json params = {{"v", std::numeric_limits<double>::infinity()},
                   {"list", Json::array({std::nan(""), 1})},
                   {"timestamp", "caller"},
                   {"session_id", "caller"},
                   {"player_name", "caller"},
                   {"a", 1}};
    Ravelo::reportEvent("held_back", params);
    params["a"] = 2;
    // Mixes quotes, a backslash and a line break, which JSON must escape, with characters that
    // have a meaning in a form post, and one byte that is not valid UTF-8.
    const std::string name = "Tess \"the\" <b>&amp;=+%\\ \xff\n";
    Ravelo::setAdditionalEventsParam("player_name", name);
    pumpUntil([this] { return callbacks_ > 0; });
    settle();

    const auto events = server_.acceptedEvents();  // throws on invalid JSON
    auto it = std::find_if(events.begin(), events.end(),
                           [](const Json& e) { return e["event_type"] == "held_back"; });
    ASSERT_NE(it, events.end());
    EXPECT_EQ((*it)["a"], 1) << "the parameters as they were at the call";
    EXPECT_TRUE((*it)["v"].is_null());
    EXPECT_EQ((*it)["list"], Json::array({nullptr, 1}));
    EXPECT_EQ((*it)["timestamp"], "caller") << "a caller's field replaces the fixed one";
    EXPECT_EQ((*it)["session_id"], "caller");
    // The global parameter was set after the call and still applies, because the event had not
    // gone out yet.
    EXPECT_EQ((*it)["player_name"], "Tess \"the\" <b>&amp;=+%\\ \xEF\xBF\xBD\n")
        << "a global parameter wins over both; bytes that are no text become U+FFFD";

    // Offline, the same values must not keep the record from being written.
    newRun("");
    startAndSettle();
    // With no server the event goes into the record, so here the writing to disk has to cope with
    // the same values.
    Ravelo::reportEvent("offline", {{"v", -std::numeric_limits<double>::infinity()}, {"name", name}});
    const Json queue = storedQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.back()["event_type"], "offline");
    EXPECT_TRUE(queue.back()["v"].is_null());
    EXPECT_EQ(queue.back()["name"], name) << "the storage keeps any bytes";
}

TEST_F(RaveloEventsTest, TimestampsAndElapsedTimesFollowTheInjectedClocks) {
    wall_.set(1'700'000'000.25);
    newRun();
    startAndSettle();
    // Moves both clocks: 0.25 + 1.499 gives the 1.749 at the end of the first timestamp.
    advance(1499ms);
    Ravelo::reportEvent("a");
    settle();
    advance(2ms);
    // The calendar jumps ahead while the session timer stands at 1.501 s. Taken from the wall
    // clock, the elapsed time would be 6.75 s and round to 7 instead of 2.
    wall_.set(1'700'000'007.0);
    Ravelo::reportEvent("b");
    settle();
    const auto events = server_.acceptedEvents();
    ASSERT_GE(events.size(), 2u);
    // Counted from the end, as the start's own events come first.
    const Json& a = events[events.size() - 2];
    const Json& b = events.back();
    EXPECT_EQ(a["timestamp"], "1700000001.749");
    EXPECT_EQ(a["elapsed_session_time"], 1) << "1.499 s rounds down";
    EXPECT_EQ(b["timestamp"], "1700000007") << "no point for a whole second";
    EXPECT_EQ(b["elapsed_session_time"], 2) << "1.501 s rounds up; the session timer ignores calendar moves";
}

TEST_F(RaveloEventsTest, SessionEndAndPlayTimeAreCarriedOverRestarts) {
    newRun();
    startAndSettle();
    advance(30s);
    lifecycle_->deactivate();
    advance(100s);  // in the background: not play time
    lifecycle_->activate();
    advance(20s);
    lifecycle_->deactivate();
    // The second deactivation replaces the stored event: 30 s and 20 s of activity make 50, and
    // the 100 s in the background are left out.
    const Json stored = RaveloStorage::storageGet(Ravelo::kSessionEndEventKey);
    EXPECT_EQ(stored["event_type"], "session_end");
    EXPECT_EQ(stored["session_duration"], 50) << "one stored event counting the active time of the whole run";
    EXPECT_EQ(stored["sent_by"], "application");
    EXPECT_DOUBLE_EQ(RaveloStorage::storageGet(Ravelo::kElapsedGameTimeKey).get<double>(), 50.0);

    newRun("");
    startAndSettle();
    // The start has moved the stored event into the queue, so its key must be gone or the next
    // start would queue it again.
    EXPECT_TRUE(RaveloStorage::storageGet(Ravelo::kSessionEndEventKey).is_null());
    EXPECT_EQ(Ravelo::gameStateRaveloData()["elapsed_game_time"], 50);
    advance(10s);
    Ravelo::reportEvent("offline");
    lifecycle_->exit();
    // 50 s carried over and 10 s of this run.
    EXPECT_DOUBLE_EQ(RaveloStorage::storageGet(Ravelo::kElapsedGameTimeKey).get<double>(), 60.0);

    const std::size_t before = server_.acceptedEnvelopes().size();
    newRun();
    startAndSettle();
    const auto config = server_.requests(StandInRoute::Config);
    // The game state travels as JSON text inside a form field and has to be parsed once more.
    EXPECT_EQ(Json::parse(config.back().form.at("game_state"))["ravelo_data"]["elapsed_game_time"], 60);
    const auto envelopes = server_.acceptedEnvelopes();
    ASSERT_FALSE(envelopes.empty());
    // The queue in one batch, and this start's own "session_start" in another.
    std::vector<std::pair<std::string, int>> batch;
    std::vector<std::pair<std::string, int>> alone;
    for (std::size_t i = before; i < envelopes.size(); ++i) {
        const Json& envelope = envelopes[i];
        // Told apart by size, so it does not matter which of the two posts arrives first.
        auto& into = envelope["events"].size() > 1 ? batch : alone;
        for (const auto& event : envelope["events"])
            into.emplace_back(event["event_type"], event["elapsed_play_time"]);
    }
    // The first run's end comes first with 50, then the offline run's start at 50, its event at 60
    // and its end at 60. Each event keeps the play time of its own moment, not that of the
    // sending.
    EXPECT_EQ(batch, (std::vector<std::pair<std::string, int>>{
                         {"session_end", 50}, {"session_start", 50}, {"offline", 60}, {"session_end", 60}}));
    EXPECT_EQ(alone, (std::vector<std::pair<std::string, int>>{{"session_start", 60}}));
}

TEST_F(RaveloEventsTest, StoredSessionEndIsQueuedOnceWhenTheRunDiesRightAfterItsStart) {
    newRun("");
    startAndSettle();
    advance(5s);
    lifecycle_->deactivate();
    newRun("");
    init();      // queues the stored "session_end" and removes its key
    newRun("");  // the process dies before anything else is written
    startAndSettle();
    int sessionEnds = 0;
    // Two would mean the stored event was queued again by the second start, none that it was lost
    // when the first one died.
    for (const auto& event : storedQueue()) sessionEnds += event["event_type"] == "session_end" ? 1 : 0;
    EXPECT_EQ(sessionEnds, 1) << "the key's removal reached the disk with the start's writes";
}

TEST_F(RaveloEventsTest, EventsOfTheStartUpCallbackAfterAFailedStartQueueAheadOfTheHeldBackOnes) {
    newRun("");
    // Without a server the start fails, and the callback runs while the start's own events are
    // still held back. What it reports goes into the queue at once, and so ahead of them.
    init([](bool) {
        Ravelo::reportEvent("in_callback_1");
        Ravelo::reportEvent("in_callback_2");
    });
    pumpUntil([this] { return callbacks_ > 0; });
    std::vector<std::string> types;
    for (const auto& event : storedQueue()) types.push_back(event["event_type"]);
    EXPECT_EQ(types,
              (std::vector<std::string>{"in_callback_1", "in_callback_2", "first_run", "session_start"}));
}

TEST_F(RaveloEventsTest, GameServicesReportThroughTheSdk) {
    GameServices services;
    services.useLiveOpsAnalytics();
    newRun();
    startAndSettle();
    services.setEventParam("player_id", "p-1");
    services.report("creature_bought", {{"level", 3}});
    // Settled between the two reports, so the events arrive in the order they were made and can be
    // found from the end.
    settle();
    services.setEventParam("player_id", nullptr);
    services.report("store_opened");
    settle();
    const auto events = server_.acceptedEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2]["event_type"], "creature_bought");
    EXPECT_EQ(events[events.size() - 2]["player_id"], "p-1");
    EXPECT_EQ(events.back()["event_type"], "store_opened");
    EXPECT_FALSE(events.back().contains("player_id")) << "a null value removes the parameter";
}

TEST(RaveloSessionId, IsTwentyCharactersOfTheAlphabet) {
    // The library keeps its state in statics. They are cleared before the test and again at its
    // end, as the environment points to locals that die with it.
    Ravelo::resetStatics();
    platform::HttpClient http("", std::chrono::milliseconds(1));
    // A fixed seed makes every run draw the same ids.
    std::mt19937_64 random(7);
    RaveloEnvironment env;
    env.http = &http;
    const core::ManualWallClock wall;
    const core::ManualMonotonicClock monotonic;
    env.wallClock = &wall;
    env.monotonicClock = &monotonic;
    env.random = [&] { return random(); };
    Ravelo::setEnvironment(env);
    std::map<char, int> seen;
    // 10000 characters in all, about 160 for each of the 62 letters and digits, so one that never
    // appears points to a faulty range and not to chance.
    for (int i = 0; i < 500; ++i) {
        const std::string id = Ravelo::generateRandomString(Ravelo::SESSION_ID_LENGTH);
        ASSERT_EQ(id.size(), 20u);
        for (char c : id) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char may hold.
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
            ++seen[c];
        }
    }
    EXPECT_EQ(seen.size(), 62u);
    Ravelo::resetStatics();
}

// The queue's own rules, without a server.
TEST(RaveloEventQueue, FailedBatchGoesBackInFrontAndTheOldestGoPastTheCap) {
    using Queue = RaveloEventQueue;
    const auto events = [](int from, int count) {
        std::vector<Json> out;
        for (int i = from; i < from + count; ++i) out.push_back({{"n", i}});
        return out;
    };
    Queue queue;
    EXPECT_EQ(queue.append(events(0, 10)), 0u);
    std::vector<Json> taken;
    const auto batch = queue.takeWaiting(taken);
    EXPECT_EQ(taken.size(), 10u);
    EXPECT_EQ(queue.waiting(), 0u);
    EXPECT_EQ(queue.toStored().size(), 10u) << "taken events stay stored until the server has them";
    // Adds 995 events, numbers 10 to 1004. With the ten that failed the queue would hold 1005, so
    // 0 to 4 go and 5 becomes the front.
    queue.append(events(10, Queue::MAX_SAVED_UNSENT_EVENTS - 5));
    EXPECT_EQ(queue.putBack(batch), 5u) << "back in front, then the five oldest go";
    const Json stored = queue.toStored();
    ASSERT_EQ(stored.size(), Queue::MAX_SAVED_UNSENT_EVENTS);
    EXPECT_EQ(stored.front()["n"], 5);
    EXPECT_EQ(stored.back()["n"], 1004);

    // A direct batch skips the waiting queue. settle() tells whether the record must be written
    // anew, which is so only if the batch was on disk, as it is after markStored().
    const auto direct = queue.startDirect(events(2000, 1));
    EXPECT_FALSE(queue.settle(direct)) << "never stored: no write needed";
    const auto stored2 = queue.startDirect(events(2001, 1));
    queue.markStored();
    EXPECT_TRUE(queue.settle(stored2));
    // Of the four entries only the object is an event, so three are refused. Loading replaces what
    // was queued before, which leaves one waiting instead of a thousand more.
    EXPECT_EQ(queue.load(Json::array({Json{{"n", 1}}, 5, "x", nullptr})), 3u)
        << "entries that are no event go";
    EXPECT_EQ(queue.waiting(), 1u);
}

}  // namespace
}  // namespace plimora::test
