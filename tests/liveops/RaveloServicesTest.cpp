#include <algorithm>
#include <optional>

#include "liveops/RaveloFixture.h"

namespace plimora::test {
namespace {

struct Fetch {
    int calls = 0;
    bool ok = false;
    Json state;
};

class RaveloServicesTest : public RaveloTest {
  protected:
    Ravelo::GameStateCallback recordInto(Fetch& fetch) {
        return [&fetch](bool ok, const Json& state) {
            ++fetch.calls;
            fetch.ok = ok;
            fetch.state = state;
        };
    }
    std::optional<Json> acceptedEvent(const std::string& type) {
        for (const auto& event : server_.acceptedEvents()) {
            if (event["event_type"] == type) return event;
        }
        return std::nullopt;
    }
    platform::SimulatedInstallAttribution& attribution() { return phone_.services().attribution(); }
};

TEST_F(RaveloServicesTest, SavedStateFetchAnswersAtOnceBeforeTheStartAndForAnEmptyKey) {
    newRun();
    init();
    Fetch starting;
    Ravelo::loadGameState("key", recordInto(starting));
    EXPECT_EQ(starting.calls, 1) << "answered inside the call while starting";
    EXPECT_FALSE(starting.ok);
    pumpUntil([this] { return callbacks_ > 0; });
    settle();
    Fetch empty;
    Ravelo::loadGameState("", recordInto(empty));
    EXPECT_EQ(empty.calls, 1);
    EXPECT_FALSE(empty.ok) << "an empty key is no key";
    settle();
    EXPECT_TRUE(server_.requests(StandInRoute::GameData).empty());

    newRun("");
    startAndSettle();
    Fetch failed;
    Ravelo::loadGameState("key", recordInto(failed));
    EXPECT_EQ(failed.calls, 1) << "after a failed start";
    EXPECT_FALSE(failed.ok);
}

TEST_F(RaveloServicesTest, SavedStateUnderAKeyWithSlashAndQuestionMarkIsFetchedAsAnObject) {
    server_.putGameState("a/b?c d&e", {{"coins", 5}, {"playerName", "Tess \"T\""}}, "old-user");
    newRun();
    startAndSettle();
    ASSERT_EQ(storedRecord()["isSynced"], false);
    Fetch fetch;
    Ravelo::loadGameState("a/b?c d&e", recordInto(fetch));
    pumpUntil([&] { return fetch.calls > 0; });
    settle();
    EXPECT_EQ(fetch.calls, 1);
    EXPECT_TRUE(fetch.ok);
    EXPECT_EQ(fetch.state, (Json{{"coins", 5}, {"playerName", "Tess \"T\""}}));
    const auto requests = server_.requests(StandInRoute::GameData);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].key, "a/b?c d&e") << "the key stays one path segment";
    EXPECT_EQ(requests[0].query.at("domain"), "plimora");
    EXPECT_EQ(storedRecord()["isSynced"], true);
    const auto event = acceptedEvent("load_game_state");
    ASSERT_TRUE(event);
    EXPECT_EQ((*event)["previous_uuid"], "old-user");
}

// Replies that carry no saved state the game can take: answered false once, the record not marked.
TEST_F(RaveloServicesTest, SavedStateIsTakenOnlyWhenItsTextParsesToAnObject) {
    struct Case {
        const char* name;
        StandInReply reply;
    };
    const Case cases[] = {
        {"no state under the key", {StandInAction::Answer, 200, "{}", 0ms}},
        {"state is a list", {StandInAction::Answer, 200, R"({"game_state":"[1,2]"})", 0ms}},
        {"state is a quoted text", {StandInAction::Answer, 200, R"({"game_state":"\"coins\""})", 0ms}},
        {"state is null text", {StandInAction::Answer, 200, R"({"game_state":"null"})", 0ms}},
        {"state is no JSON", {StandInAction::Answer, 200, R"({"game_state":"{\"coins\":"})", 0ms}},
        {"state is an object, not a text",
         {StandInAction::Answer, 200, R"({"game_state":{"coins":5}})", 0ms}},
        {"reply is null", {StandInAction::Answer, 200, "null", 0ms}},
        {"garbage", {StandInAction::Garbage, 200, {}, 0ms}},
        {"truncated", {StandInAction::Truncated, 200, R"({"game_state":"{\"coins\":5}"})", 0ms}},
        {"server error", {StandInAction::ServerError, 500, {}, 0ms}},
        {"error status with a state", {StandInAction::Answer, 404, R"({"game_state":"{\"coins\":5}"})", 0ms}},
    };
    newRun();
    startAndSettle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.script(StandInRoute::GameData, c.reply);
        Fetch fetch;
        Ravelo::loadGameState("key", recordInto(fetch));
        pumpUntil([&] { return fetch.calls > 0; });
        settle();
        EXPECT_EQ(fetch.calls, 1);
        EXPECT_FALSE(fetch.ok);
        EXPECT_TRUE(fetch.state.is_null());
        EXPECT_EQ(storedRecord()["isSynced"], false);
    }
    EXPECT_FALSE(acceptedEvent("load_game_state"));
}

TEST_F(RaveloServicesTest, AttributionGetsItsKeyAndTheServersAppIdAndItsDataNeverReplaceEventFields) {
    settings_.attributionDevKey = "Zz9Yy8Xx7Ww6Vv5Uu4Tt3S";
    server_.setConfigReply({{"user_id", "user-7"}, {"appstore_id", "app-42"}});
    core::LogCapture log;
    newRun();
    std::vector<Json> heardBefore;
    Ravelo::withAppsFlyerConversionData([&](Json data) { heardBefore.push_back(std::move(data)); });
    startAndSettle();

    const auto& calls = attribution().calls();
    ASSERT_EQ(calls.count("start"), 1u);
    EXPECT_EQ(calls.last("start")->args,
              (Json{{"developerKey", "Zz9Yy8Xx7Ww6Vv5Uu4Tt3S"}, {"appId", "app-42"}}));
    EXPECT_EQ(calls.names(), (std::vector<std::string>{"start", "reportLaunch", "requestConversionData"}));

    attribution().deliver(R"({"pid":"net-1","c":"camp-c","af_sub5":"restore-key","event_type":"evil",
                              "session_id":"evil","timestamp":"0","advertising_id":"evil","game_version":"0"})");
    settle();
    const auto received = acceptedEvent("appsflyer_conversion_data_received");
    ASSERT_TRUE(received);
    EXPECT_EQ((*received)["pid"], "net-1");
    EXPECT_EQ((*received)["af_sub5"], "restore-key");
    EXPECT_EQ((*received)["session_id"], Ravelo::sessionId());
    EXPECT_EQ((*received)["game_version"], "1.2.6");
    EXPECT_NE((*received)["timestamp"], "0");
    EXPECT_FALSE(received->contains("advertising_id"));
    EXPECT_EQ(storedRecord()["isConverted"], true);
    ASSERT_EQ(heardBefore.size(), 1u);
    EXPECT_EQ(heardBefore[0]["af_sub5"], "restore-key");

    Ravelo::reportEvent("later");
    settle();
    const Json envelope = server_.acceptedEnvelopes().back();
    EXPECT_EQ(envelope["media_source"], "net-1") << "\"pid\" stands in for a missing \"media_source\"";
    EXPECT_EQ(envelope["campaign_name"], "camp-c") << "\"c\" alone gives the campaign";
    EXPECT_EQ(envelope["is_converted"], true);

    std::optional<Json> copy;
    Ravelo::withAppsFlyerConversionData([&](Json data) { copy = std::move(data); });
    ASSERT_TRUE(copy) << "called at once once the data are here";
    (*copy)["pid"] = "changed";
    EXPECT_EQ(Ravelo::appsflyerConversionData()["pid"], "net-1") << "the caller got a copy";

    // The key goes to the attribution service and nowhere else.
    for (const auto& [level, line] : log.lines())
        EXPECT_EQ(line.find("Zz9Yy8Xx7Ww6Vv5Uu4Tt3S"), std::string::npos) << line;
    for (const auto& request : server_.requests())
        EXPECT_EQ(request.body.find("Zz9Yy8Xx7Ww6Vv5Uu4Tt3S"), std::string::npos) << request.target;
}

TEST_F(RaveloServicesTest, EmptyOrBrokenConversionDataAreReportedButNeverHandedOver) {
    newRun();
    int heard = 0;
    Ravelo::withAppsFlyerConversionData([&](const Json&) { ++heard; });
    startAndSettle();
    attribution().deliver("null");
    attribution().deliver("{not json");
    attribution().deliver("[1,2]");
    settle();
    EXPECT_EQ(heard, 0);
    std::vector<Json> reports;
    for (const auto& event : server_.acceptedEvents()) {
        if (event["event_type"] == "appsflyer_conversion_data_received") reports.push_back(event);
    }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(
        std::count_if(reports.begin(), reports.end(), [](const Json& e) { return e.contains("data_empty"); }),
        1);
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const Json& e) { return e.contains("data_invalid"); }),
              2);
    EXPECT_FALSE(storedRecord().contains("isConverted"));

    // A later run whose data carry no saved-state key.
    newRun();
    startAndSettle();
    attribution().deliver(R"({"media_source":"net-2","pid":"ignored","campaign":"spring","af_sub5":null})");
    settle();
    Ravelo::reportEvent("later");
    settle();
    EXPECT_EQ(storedRecord()["isConverted"], false);
    const Json envelope = server_.acceptedEnvelopes().back();
    EXPECT_EQ(envelope["media_source"], "net-2");
    EXPECT_EQ(envelope["campaign_name"], "spring");
}

TEST_F(RaveloServicesTest, AdvertisingIdGoesIntoEveryEventAfterItArrives) {
    advertisingId_ = true;
    newRun();
    startAndSettle();
    ASSERT_TRUE(pendingAdvertisingId_) << "asked for at start";
    Ravelo::reportEvent("before");
    settle();
    pendingAdvertisingId_("38400000-8cf0-11bd-b23e-10b96e40000d");
    Ravelo::reportEvent("after");
    settle();
    const auto before = acceptedEvent("before");
    const auto after = acceptedEvent("after");
    ASSERT_TRUE(before && after);
    EXPECT_FALSE(before->contains("advertising_id"));
    EXPECT_EQ((*after)["advertising_id"], "38400000-8cf0-11bd-b23e-10b96e40000d");
}

TEST(RaveloHostPortal, AnswersNothingOnThisPlatform) {
    EXPECT_TRUE(Ravelo::callPOBBOAPIFunction("anything", Json::array({1})).is_null());
    EXPECT_FALSE(Ravelo::isInPobboApp());
    EXPECT_FALSE(Ravelo::isInPobboWeb());
    EXPECT_FALSE(Ravelo::isInPobboMobileWeb());
    EXPECT_EQ(Ravelo::getUserOS(), "android");
    EXPECT_FALSE(Ravelo::PobboAPI_showStartButton());
    EXPECT_TRUE(Ravelo::PobboAPI_getUserId().is_null());
}

}  // namespace
}  // namespace plimora::test
