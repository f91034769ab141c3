// Form POSTs and GETs to the live-ops server over libcurl's multi interface, answered inside poll() on the
// game thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpReply {
    long status = 0;    // HTTP status of the reply; 0 when none arrived
    std::string body;   // reply text; empty when the transfer failed
    std::string error;  // transport error; empty when a whole reply arrived (whatever its status)
    [[nodiscard]] bool ok() const { return error.empty(); }
};

class HttpClient {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const HttpReply&)>;

    // baseUrl is scheme, host and a trailing "/" (empty: no server, every request fails as unreachable);
    // every request ends within timeout.
    HttpClient(std::string baseUrl, std::chrono::milliseconds timeout);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // path is appended to the base address. The callback runs exactly once, inside a later poll(); never
    // after the client is destroyed (pending requests are then dropped unanswered).
    void postForm(std::string_view path, const Fields& fields, Callback callback);
    void get(std::string_view path, Callback callback);

    // Advances every transfer without blocking and delivers the finished ones. The engine calls it once a
    // frame.
    void poll();
    // Blocks until a transfer has news or at most maxWait; for tools and tests that have nothing else to do.
    void waitForActivity(std::chrono::milliseconds maxWait);

    [[nodiscard]] std::size_t inFlight() const;
    [[nodiscard]] const std::string& baseUrl() const { return baseUrl_; }

    // Percent-encodes text as one path segment or form value (RFC 3986 unreserved characters stay).
    [[nodiscard]] static std::string percentEncode(std::string_view text);
    [[nodiscard]] static std::string encodeForm(const Fields& fields);

    // Replies longer than this end as a transport error.
    static constexpr std::size_t kMaxReplyBytes = 16u << 20;

  private:
    struct Transfer;
    struct Impl;
    void start(std::string_view path, std::string body, bool post, Callback callback);

    std::string baseUrl_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
