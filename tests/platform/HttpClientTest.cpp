/*
 * Runs HttpClient against local servers and checks that each request ends in one callback,
 * delivered from poll() and not from the call that started it. Tests start a request, then pump()
 * alternates between waiting on the sockets and polling until a condition holds. LiveOpsStandIn
 * plays scripted replies and records what arrived, while ResettingServer covers a connection that
 * breaks off. Expected failures are told apart by two values: the HTTP status, and whether the
 * transport itself failed.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "core/Log.h"
#include "platform/HttpClient.h"
#include "support/LiveOpsStandIn.h"

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpReply;
using support::LiveOpsStandIn;
using support::StandInAction;
using support::StandInReply;
using support::StandInRoute;

namespace {

// Polls as the engine loop would until the reply has come, waiting on the sockets in between.
void pump(HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // Reaching the limit is not reported here; pump() simply returns, so callers check their
    // condition again afterwards.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        client.waitForActivity(20ms);
        client.poll();
    }
}

// Counts calls as well as keeping the last reply, so that a second callback is noticed and not
// just overwritten.
struct Outcome {
    int calls = 0;
    HttpReply reply;
};

// The callback holds a reference, so the outcome must live as long as the client may still be
// polled.
HttpClient::Callback recordInto(Outcome& outcome) {
    return [&outcome](const HttpReply& reply) {
        ++outcome.calls;
        outcome.reply = reply;
    };
}

// Accepts connections and resets each at once (SO_LINGER 0), before any reply.
class ResettingServer {
  public:
    ResettingServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname reads it back for
        // baseUrl().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << "loopback bind";
        // Listening starts before the thread does, so a client can connect even if accept() has
        // not been reached yet.
        listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Serves a single connection and then ends, which is enough for one request.
        thread_ = std::thread([this] {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            // Waits for the first bytes of the request, so the reset hits a request under way and
            // not the connecting.
            [[maybe_unused]] auto got = read(client, buffer, sizeof buffer);
            // Linger switched on with a time of zero makes close() send a reset instead of an
            // orderly end of the connection.
            linger reset{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(client);
        });
    }
    ~ResettingServer() {
        // Wakes the thread if it is still blocked in accept(), which then fails and lets it
        // return; otherwise join() could wait forever.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST(HttpClient, PostsAFormAndDeliversTheReplyInsidePoll) {
    LiveOpsStandIn server;
    HttpClient client(server.baseUrl(), 5s);
    Outcome outcome;
    // The values hold &, =, +, % and a space, which have a meaning of their own in form encoding,
    // and one key is not ASCII. Without escaping, "b & c=d" would split into further fields.
    client.postForm("v1/config/",
                    {{"domain", "plimora"}, {"game_state", R"({"a":"b & c=d"})"}, {"ünï", "+ %"}},
                    recordInto(outcome));
    EXPECT_EQ(outcome.calls, 0) << "answered inside the call";
    pump(client, [&] { return outcome.calls > 0; });
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.reply.ok()) << outcome.reply.error;
    EXPECT_EQ(outcome.reply.status, 200);
    EXPECT_EQ(platform::Json::parse(outcome.reply.body)["user_id"], "standin-user-0001");

    const auto requests = server.requests(StandInRoute::Config);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].form.at("domain"), "plimora");
    EXPECT_EQ(requests[0].form.at("game_state"), R"({"a":"b & c=d"})");
    EXPECT_EQ(requests[0].form.at("ünï"), "+ %");
    client.poll();
    EXPECT_EQ(outcome.calls, 1) << "a callback ran twice";
}

TEST(HttpClient, GetKeepsAKeyWithSlashAndQuestionMarkInOnePathSegment) {
    LiveOpsStandIn server;
    server.putGameState("a/b?c d", {{"coins", 5}}, "old-user");
    HttpClient client(server.baseUrl(), 5s);
    Outcome outcome;
    // Encoding turns the slash into %2F and the question mark into %3F; left as they are, they
    // would start a new path segment and the query.
    client.get("v1/game_data/" + HttpClient::percentEncode("a/b?c d") + "?domain=plimora",
               recordInto(outcome));
    pump(client, [&] { return outcome.calls > 0; });
    ASSERT_TRUE(outcome.reply.ok()) << outcome.reply.error;
    const auto reply = platform::Json::parse(outcome.reply.body);
    // game_state is JSON text inside the JSON reply, so it takes a second parse.
    EXPECT_EQ(platform::Json::parse(reply["game_state"].get<std::string>())["coins"], 5);
    const auto requests = server.requests(StandInRoute::GameData);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].key, "a/b?c d");
    EXPECT_EQ(requests[0].query.at("domain"), "plimora");
}

TEST(HttpClient, EveryFailureEndsInExactlyOneCallback) {
    // ok() speaks of the transport alone: a 500 or a garbage body still counts as ok, so callers
    // have to look at the status and the body themselves.
    struct Case {
        const char* name;
        StandInReply reply;
        long status;
        bool transportError;
    };
    // The truncated reply keeps status 200 because its header had arrived before the body broke
    // off. With no answer, or one due after 5 s against a limit of 1.5 s, no header came and the
    // status stays 0.
    const Case cases[] = {
        {"server error", {StandInAction::ServerError, 500, {}, {}}, 500, false},
        {"status only", {StandInAction::StatusOnly, 204, {}, {}}, 204, false},
        {"garbage body", {StandInAction::Garbage, 200, {}, {}}, 200, false},
        {"truncated body", {StandInAction::Truncated, 200, {}, {}}, 200, true},
        {"no answer: client time-out", {StandInAction::NoAnswer, 200, {}, {}}, 0, true},
        {"late answer past the time-out", {StandInAction::Answer, 200, {}, 5s}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and client, so a connection left hanging by one cannot
        // affect the next.
        LiveOpsStandIn server;
        server.script(StandInRoute::Events, c.reply);
        HttpClient client(server.baseUrl(), 1500ms);
        Outcome outcome;
        core::LogCapture log;
        client.postForm("v2/events/", {{"domain", "plimora"}, {"data", "{}"}}, recordInto(outcome));
        pump(client, [&] { return outcome.calls > 0; });
        // One more poll after the end gives a repeated callback the chance to show.
        client.poll();
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.reply.status, c.status);
        EXPECT_EQ(!outcome.reply.ok(), c.transportError) << outcome.reply.error;
        if (c.transportError) {
            EXPECT_TRUE(outcome.reply.body.empty()) << "a partial body was handed on";
        }
        EXPECT_EQ(client.inFlight(), 0u);
    }
}

TEST(HttpClient, ConnectionResetIsATransportErrorWithoutStatus) {
    ResettingServer server;
    HttpClient client(server.baseUrl(), 2s);
    Outcome outcome;
    client.get("v1/game_data/k?domain=plimora", recordInto(outcome));
    pump(client, [&] { return outcome.calls > 0; });
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.reply.ok());
    EXPECT_EQ(outcome.reply.status, 0);
}

TEST(HttpClient, WithoutAServerEveryRequestFailsAtTheNextPoll) {
    // An empty base address means there is no server. The failure still waits for poll(), so
    // callers see the same order as with a real request: the call returns first, the callback
    // follows.
    HttpClient client("", 5s);
    Outcome outcome;
    client.postForm("v1/config/", {{"domain", "plimora"}}, recordInto(outcome));
    EXPECT_EQ(outcome.calls, 0);
    client.poll();
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.reply.status, 0);
    EXPECT_NE(outcome.reply.error.find("unreachable"), std::string::npos);
}

TEST(HttpClient, RepliesInAnyOrderAndRequestsStartedFromACallbackWork) {
    LiveOpsStandIn server;
    // Scripted replies are handed out in the order requests arrive, so the first request gets the
    // slow one.
    server.script(StandInRoute::Events, {StandInAction::Answer, 200, "slow", 300ms});
    server.script(StandInRoute::Events, {StandInAction::Answer, 200, "fast", {}});
    HttpClient client(server.baseUrl(), 5s);
    std::vector<std::string> order;
    client.postForm("v2/events/", {{"n", "1"}}, [&](const HttpReply& reply) { order.push_back(reply.body); });
    // The second request is sent only once the first has arrived; otherwise it could overtake it
    // and take the slow reply.
    pump(client, [&] { return server.requests().size() == 1; });
    ASSERT_EQ(server.requests().size(), 1u);
    client.postForm("v2/events/", {{"n", "2"}}, [&](const HttpReply& reply) {
        order.push_back(reply.body);
        // Starts a request while poll() is still delivering callbacks, so the client must cope
        // with its set of requests growing at that point.
        client.get("v1/game_data/x?domain=plimora",
                   [&](const HttpReply& again) { order.push_back(again.body); });
    });
    pump(client, [&] { return order.size() == 3; });
    // The slow reply stays slow; the request made from the fast one overtakes it.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "{}", "slow"}));
}

TEST(HttpClient, DestroyingTheClientDropsPendingRequestsUnanswered) {
    LiveOpsStandIn server;
    server.script(StandInRoute::Config, {StandInAction::NoAnswer, 200, {}, {}});
    int calls = 0;
    {
        HttpClient client(server.baseUrl(), 5s);
        client.postForm("v1/config/", {}, [&](const HttpReply&) { ++calls; });
        pump(client, [&] { return server.requests().size() == 1; });
        ASSERT_EQ(server.requests().size(), 1u);
    }
    EXPECT_EQ(calls, 0);
}

TEST(HttpClient, LargeFormsArriveWhole) {
    LiveOpsStandIn server;
    HttpClient client(server.baseUrl(), 5s);
    std::string batch;
    // Adds up to about 669 kB before escaping, far more than one network packet, so the body goes
    // out in many pieces. Each entry ends in &=%+, so a fault in escaping or joining at any point
    // changes the text compared below.
    for (int i = 0; i < 20000; ++i) batch += "{\"event_type\":\"tap\",\"n\":" + std::to_string(i) + "}&=%+";
    Outcome outcome;
    client.postForm("v2/events/", {{"domain", "plimora"}, {"data", batch}}, recordInto(outcome));
    pump(client, [&] { return outcome.calls > 0; });
    ASSERT_TRUE(outcome.reply.ok()) << outcome.reply.error;
    EXPECT_EQ(outcome.reply.status, 200);
    const auto requests = server.requests(StandInRoute::Events);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].form.at("data"), batch);
}
