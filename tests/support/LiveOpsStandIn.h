// A loopback stand-in of the live-ops server: speaks its three requests, records each one and answers as
// scripted.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Json.h"

namespace httplib {
class Server;
}

namespace support {

enum class StandInRoute { Config, Events, GameData, Other };

enum class StandInAction {
    Answer,       // the route's normal reply (or body, when given)
    StatusOnly,   // the status with an empty body
    ServerError,  // 500 with a short text
    Garbage,      // 200 with bytes that are no JSON
    Truncated,    // 200 announcing more bytes than it sends, then the connection closes
    NoAnswer,     // never answers; the client's time-out ends the request
};

struct RecordedRequest {
    StandInRoute route = StandInRoute::Other;
    std::string method;
    std::string target;                        // raw path and query as sent
    std::string key;                           // saved-state key (decoded), for GameData
    std::map<std::string, std::string> query;  // decoded
    std::map<std::string, std::string> form;   // decoded form fields of a POST
    std::string body;
    // How the stand-in answered: a request answered Answer or Garbage reached the server whole.
    StandInAction answeredWith = StandInAction::Answer;
    int answeredStatus = 0;
    [[nodiscard]] bool accepted() const;
};

struct StandInReply {
    StandInAction action = StandInAction::Answer;
    int status = 200;
    std::string body;                    // Answer: replaces the route's normal reply when not empty
    std::chrono::milliseconds delay{0};  // before answering
};

class LiveOpsStandIn {
  public:
    // Listens on 127.0.0.1 at a free port until destroyed.
    LiveOpsStandIn();
    ~LiveOpsStandIn();
    LiveOpsStandIn(const LiveOpsStandIn&) = delete;
    LiveOpsStandIn& operator=(const LiveOpsStandIn&) = delete;

    // "http://127.0.0.1:<port>/", the base address the client appends its paths to.
    [[nodiscard]] std::string baseUrl() const;

    // The next requests of the route take these replies in order; after them the route's default answers.
    void script(StandInRoute route, StandInReply reply);
    void setDefault(StandInRoute route, StandInReply reply);

    // The normal configuration reply (a JSON object), and saved states served by key.
    void setConfigReply(const platform::Json& reply);
    void putGameState(const std::string& key, const platform::Json& state, const std::string& userId);

    [[nodiscard]] std::vector<RecordedRequest> requests() const;
    [[nodiscard]] std::vector<RecordedRequest> requests(StandInRoute route) const;
    // The batch envelopes (the parsed "data" field) of the event posts the stand-in took whole, in order of
    // arrival, and the events inside them.
    [[nodiscard]] std::vector<platform::Json> acceptedEnvelopes() const;
    [[nodiscard]] std::vector<platform::Json> acceptedEvents() const;
    // Blocks (on a condition, not a sleep) until count requests have come in or the time is up.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  private:
    void handle(StandInRoute route, const void* request, void* response, const std::string& body);
    StandInReply next(StandInRoute route);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
    std::map<StandInRoute, std::deque<StandInReply>> scripts_;
    std::map<StandInRoute, StandInReply> defaults_;
    platform::Json configReply_;
    std::map<std::string, platform::Json> gameStates_;
};

}  // namespace support
