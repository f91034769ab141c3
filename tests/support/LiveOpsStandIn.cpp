/*
 * Runs an httplib server on its own thread and answers requests with scripted, default or normal
 * replies. A request passes from its route to handle, which decodes it, takes the next reply and
 * records both under mutex_, then writes the response outside the lock. Test code queues replies
 * and reads copies of the records under the same mutex. The condition changed_ announces new
 * requests to waitForRequests and shutdown to handlers that are delaying or withholding a reply.
 */
#include "LiveOpsStandIn.h"

#include <httplib.h>

#include <stdexcept>

namespace support {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // A negative result marks a character that is no hex digit; decode tests for it before
    // combining two digits.
    return -1;
}

// Undoes percent encoding: "a%2Fb+c" becomes "a/b c" when plusIsSpace is set and "a/b+c"
// otherwise. A percent sign without two hex digits after it is kept as it stands, so "100%" comes
// back unchanged.
std::string decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at '&' and '=' before decoding, so an encoded %26 or %3D stays inside its value.
// "a=1&b&a=2" gives a = "2" and b = "": the last duplicate wins, a name without '=' gets an empty
// value, and empty pairs are skipped.
std::map<std::string, std::string> decodePairs(std::string_view text) {
    std::map<std::string, std::string> out;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const auto pair = text.substr(0, amp);
        const auto eq = pair.find('=');
        if (!pair.empty()) {
            out[decode(pair.substr(0, eq), true)] =
                eq == std::string_view::npos ? "" : decode(pair.substr(eq + 1), true);
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return out;
}

}  // namespace

// Truncated and StatusOnly do not count even with status 200, and neither does an Answer scripted
// with a status outside 200 to 299.
bool RecordedRequest::accepted() const {
    return (answeredWith == StandInAction::Answer && answeredStatus >= 200 && answeredStatus < 300) ||
           answeredWith == StandInAction::Garbage;
}

LiveOpsStandIn::LiveOpsStandIn() : server_(std::make_unique<httplib::Server>()) {
    configReply_ = {{"user_id", "standin-user-0001"}, {"config_md5", "standin-md5-0"}};
    defaults_[StandInRoute::Config] = {};
    defaults_[StandInRoute::Events] = {};
    defaults_[StandInRoute::GameData] = {};
    // A path outside the three known requests gets a bare 404 unless a test scripts something
    // else.
    defaults_[StandInRoute::Other] = {StandInAction::StatusOnly, 404, {}, {}};

    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(1);
    auto route = [this](StandInRoute which) {
        return [this, which](const httplib::Request& request, httplib::Response& response) {
            handle(which, &request, &response, request.body);
        };
    };
    // Posts read their body themselves: httplib refuses form bodies above 8 KB with 413 when it parses them,
    // and event batches are far larger.
    auto postRoute = [this](StandInRoute which) {
        return [this, which](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
            std::string body;
            reader([&body](const char* data, size_t length) {
                body.append(data, length);
                return true;
            });
            handle(which, &request, &response, body);
        };
    };
    // httplib tries patterns in the order they were added, so the catch-all routes must stay last
    // or they would take the game data requests.
    server_->Post("/v1/config/", postRoute(StandInRoute::Config));
    server_->Post("/v2/events/", postRoute(StandInRoute::Events));
    server_->Get(R"(/v1/game_data/.*)", route(StandInRoute::GameData));
    server_->Get(R"(.*)", route(StandInRoute::Other));
    server_->Post(R"(.*)", postRoute(StandInRoute::Other));

    // Binding comes before the thread starts, so port_ is settled for baseUrl and a failure is
    // thrown to the creator of the object.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("stand-in server: cannot bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

LiveOpsStandIn::~LiveOpsStandIn() {
    {
        // Setting the flag under the mutex keeps a handler from missing it between testing its
        // condition and going to sleep. The wake-up must come before stop and join, because a
        // handler stuck in NoAnswer would otherwise hold up the server's end.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LiveOpsStandIn::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LiveOpsStandIn::script(StandInRoute route, StandInReply reply) {
    std::lock_guard lock(mutex_);
    scripts_[route].push_back(std::move(reply));
}

void LiveOpsStandIn::setDefault(StandInRoute route, StandInReply reply) {
    std::lock_guard lock(mutex_);
    defaults_[route] = std::move(reply);
}

void LiveOpsStandIn::setConfigReply(const platform::Json& reply) {
    std::lock_guard lock(mutex_);
    configReply_ = reply;
}

void LiveOpsStandIn::putGameState(const std::string& key, const platform::Json& state,
                                  const std::string& userId) {
    std::lock_guard lock(mutex_);
    // The state is stored as a JSON string inside the reply, not as a nested object: {"coins":5}
    // is served as "game_state": "{\"coins\":5}". A second call with the same key replaces the
    // first.
    gameStates_[key] = {{"game_state", state.dump()}, {"user_id", userId}};
}

std::vector<RecordedRequest> LiveOpsStandIn::requests() const {
    // Returns a copy made under the lock, since the server may append to requests_ while the
    // caller is still reading.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> LiveOpsStandIn::requests(StandInRoute route) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& request : requests_) {
        if (request.route == route) out.push_back(request);
    }
    return out;
}

std::vector<platform::Json> LiveOpsStandIn::acceptedEnvelopes() const {
    std::vector<platform::Json> out;
    // requests() takes and releases the mutex itself, so the parsing below runs on a copy and does
    // not hold up the server.
    for (const auto& request : requests(StandInRoute::Events)) {
        if (!request.accepted()) continue;
        auto data = request.form.find("data");
        if (data == request.form.end()) throw std::runtime_error("stand-in: event post without \"data\"");
        out.push_back(platform::Json::parse(data->second));  // throws on invalid JSON: a fault of the client
    }
    return out;
}

std::vector<platform::Json> LiveOpsStandIn::acceptedEvents() const {
    std::vector<platform::Json> out;
    for (const auto& envelope : acceptedEnvelopes()) {
        for (const auto& event : envelope.at("events")) out.push_back(event);
    }
    return out;
}

bool LiveOpsStandIn::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts requests of all routes since construction, not since this call, so it returns at once
    // if enough have already come. False means the time ran out first.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// Takes one scripted reply from the front of the route's queue, or copies the default when it is
// empty. The caller must hold mutex_; locking it again here would deadlock, as it is not
// recursive.
StandInReply LiveOpsStandIn::next(StandInRoute route) {
    auto& queue = scripts_[route];
    if (queue.empty()) return defaults_[route];
    StandInReply reply = std::move(queue.front());
    queue.pop_front();
    return reply;
}

void LiveOpsStandIn::handle(StandInRoute route, const void* requestPtr, void* responsePtr,
                            const std::string& body) {
    // The header declares only httplib::Server, so both objects arrive as void pointers; the casts
    // must match the types the route lambdas pass.
    const auto& request = *static_cast<const httplib::Request*>(requestPtr);
    auto& response = *static_cast<httplib::Response*>(responsePtr);

    RecordedRequest record;
    record.route = route;
    record.method = request.method;
    record.target = request.target;
    record.body = body;
    const auto question = request.target.find('?');
    const std::string path = request.target.substr(0, question);
    if (question != std::string::npos)
        record.query = decodePairs(std::string_view(request.target).substr(question + 1));
    if (request.method == "POST") record.form = decodePairs(body);
    static constexpr std::string_view kGameData = "/v1/game_data/";
    // Takes what follows the prefix: "/v1/game_data/slot%201" gives "slot 1". A '+' stays a plus,
    // because this is a path and not a form.
    if (route == StandInRoute::GameData)
        record.key = decode(std::string_view(path).substr(kGameData.size()), false);

    StandInReply reply;
    std::string normal;
    {
        // Choosing the reply and recording the request share one lock, so replies are used up in
        // the order in which requests appear in requests_.
        std::unique_lock lock(mutex_);
        reply = next(route);
        record.answeredWith = reply.action;
        record.answeredStatus =
            reply.action == StandInAction::ServerError ? 500
            : reply.action == StandInAction::Garbage || reply.action == StandInAction::Truncated
                ? 200
                : reply.status;
        // Recorded before the response is written, so waitForRequests can return while a delayed
        // or withheld reply is still pending.
        requests_.push_back(record);
        switch (route) {
            case StandInRoute::Config:
                normal = configReply_.dump();
                break;
            case StandInRoute::Events:
                normal = "OK";
                break;
            case StandInRoute::GameData: {
                auto it = gameStates_.find(record.key);
                normal = it == gameStates_.end() ? "{}" : it->second.dump();
                break;
            }
            case StandInRoute::Other:
                break;
        }
        changed_.notify_all();
        // A stalled reply waits on the condition so that the server can still be stopped at once.
        if (reply.action == StandInAction::NoAnswer) {
            // Waiting releases the mutex, so other requests and the test's calls go on meanwhile.
            // Notifications for new requests wake this handler too, but it sleeps again until
            // stopping_ is set.
            changed_.wait(lock, [this] { return stopping_; });
            response.status = 503;
            return;
        }
        if (reply.delay.count() > 0) changed_.wait_for(lock, reply.delay, [this] { return stopping_; });
    }

    switch (reply.action) {
        case StandInAction::Answer:
            response.status = reply.status;
            // An empty body selects the normal reply; a test that wants an empty response uses
            // StatusOnly.
            response.set_content(reply.body.empty() ? normal : reply.body, "application/json");
            break;
        case StandInAction::StatusOnly:
            response.status = reply.status;
            break;
        case StandInAction::ServerError:
            response.status = 500;
            response.set_content("Internal Server Error", "text/plain");
            break;
        case StandInAction::Garbage:
            response.status = 200;
            // The explicit length is needed because the first byte is zero, which would otherwise
            // end the string at once.
            response.set_content(std::string("\x00\xff<html>{{not json", 18), "application/json");
            break;
        case StandInAction::Truncated: {
            const std::string full = reply.body.empty() ? normal : reply.body;
            response.status = 200;
            const std::string part = full.substr(0, full.size() / 2);
            // Announces 64 bytes more than the full body but sends only half: "OK" is announced as
            // 66 bytes and only "O" goes out. The first call writes the part; the next has a
            // non-zero offset and returns false, which makes httplib give up the connection. The
            // lambda owns a copy of part because it runs after this method has returned.
            response.set_content_provider(full.size() + 64, "application/json",
                                          [part](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0 && !part.empty())
                                                  sink.write(part.data(), part.size());
                                              return offset == 0 && !part.empty();
                                          });
            break;
        }
        case StandInAction::NoAnswer:
            break;
    }
}

}  // namespace support
