/*
 * Runs HTTP requests side by side on the calling thread through one curl multi handle. A new
 * request goes either into the running list, attached to curl, or into the failed list when it
 * could not begin. Polling lets curl work, moves finished transfers out of those lists and only
 * then runs their callbacks. Between polls no transfer advances, so the owner must keep polling
 * for answers to arrive.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "core/Log.h"

namespace platform {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One request with what curl points into while it runs: the body, the error buffer and the object
// itself. It lives on the heap behind a unique_ptr and cannot be copied, so moving it between
// lists leaves those addresses valid.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    HttpReply reply;
    Callback callback;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;  // freed after the easy handle that uses it

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { curl_slist_free_all(headers); }

    // curl calls this for each piece of the body. The size is checked before appending, so a reply
    // of exactly 16777216 bytes passes and one byte more ends the transfer.
    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer->reply.body.size() + bytes > kMaxReplyBytes) {
            transfer->tooLarge = true;
            return 0;  // makes curl end the transfer with a write error
        }
        transfer->reply.body.append(data, bytes);
        return bytes;
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;
    // Requests that failed before reaching the network; answered at the next poll, never inside the call.
    std::vector<std::unique_ptr<Transfer>> failed;
};

HttpClient::HttpClient(std::string baseUrl, std::chrono::milliseconds timeout)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout), impl_(std::make_unique<Impl>()) {
    globalInit();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) core::Log::error("http: cannot create the transfer engine; every request will fail");
}

// Easy handles must leave the multi handle before either is freed. Transfers in the failed list
// own no easy handle, and header lists go last, when impl_ is destroyed.
HttpClient::~HttpClient() {
    for (auto& transfer : impl_->running) {
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::string HttpClient::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, or bytes above 0x7F could give a negative index into kHex. A space (0x20) becomes
    // %20, and the two bytes C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string HttpClient::encodeForm(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += percentEncode(name);
        body += '=';
        body += percentEncode(value);
    }
    return body;
}

void HttpClient::postForm(std::string_view path, const Fields& fields, Callback callback) {
    start(path, encodeForm(fields), true, std::move(callback));
}

void HttpClient::get(std::string_view path, Callback callback) {
    start(path, {}, false, std::move(callback));
}

void HttpClient::start(std::string_view path, std::string body, bool post, Callback callback) {
    auto transfer = std::make_unique<Transfer>();
    transfer->callback = std::move(callback);
    transfer->url = baseUrl_ + std::string(path);
    transfer->body = std::move(body);
    if (baseUrl_.empty()) {
        transfer->reply.error = "server unreachable: no live-ops server address is configured";
        impl_->failed.push_back(std::move(transfer));
        return;
    }
    CURL* easy = impl_->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        transfer->reply.error = "cannot start the request";
        impl_->failed.push_back(std::move(transfer));
        return;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // curl takes 0 as no overall limit, so timeout must be positive for every request to end.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: it arrives as an ordinary reply with its 3xx status, and ok() is
    // true.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the text, so the body must stay unchanged in the
        // transfer until the easy handle is freed.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        // Without this curl asks large posts to wait for "100 Continue", a second's stall on servers that
        // never send it.
        transfer->headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // A handle that was not added will never show up in poll's messages, so it is freed here and
    // the failure is answered through the failed list.
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        transfer->easy = nullptr;
        transfer->reply.error = "cannot start the request";
        impl_->failed.push_back(std::move(transfer));
        return;
    }
    impl_->running.push_back(std::move(transfer));
}

void HttpClient::poll() {
    // Taken before any callback runs, so a request that fails to start inside one waits for the
    // next poll.
    std::vector<std::unique_ptr<Transfer>> done = std::move(impl_->failed);
    impl_->failed.clear();
    if (impl_->multi && !impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied out now because the message is no longer valid once its handle is removed
            // below.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            transfer->reply.status = status;
            if (result != CURLE_OK) {
                // The size flag is tested first, since curl itself would only report a write error
                // for it.
                transfer->reply.error = transfer->tooLarge         ? "reply too large"
                                        : transfer->errorBuffer[0] ? std::string(transfer->errorBuffer)
                                                                   : std::string(curl_easy_strerror(result));
                // Part of a body may have arrived; it is dropped, though the status can still be,
                // say, 200.
                transfer->reply.body.clear();
            }
            curl_multi_remove_handle(impl_->multi, easy);
            curl_easy_cleanup(easy);
            transfer->easy = nullptr;
            for (auto it = impl_->running.begin(); it != impl_->running.end(); ++it) {
                if (it->get() == transfer) {
                    done.push_back(std::move(*it));
                    impl_->running.erase(it);
                    break;
                }
            }
        }
    }
    // Callbacks last: they may start new requests.
    for (auto& transfer : done) {
        // Only transport errors are logged; a 404 counts as ok. The query is cut from the address,
        // so one ending in items?id=5 is logged up to items.
        if (!transfer->reply.ok()) {
            core::Log::warning("http: " + transfer->url.substr(0, transfer->url.find('?')) +
                               " failed: " + transfer->reply.error);
        }
        if (transfer->callback) transfer->callback(transfer->reply);
    }
}

void HttpClient::waitForActivity(std::chrono::milliseconds maxWait) {
    // Failed requests can be answered by the next poll at once, so waiting would only delay them.
    if (!impl_->failed.empty() || !impl_->multi || impl_->running.empty()) return;
    int events = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(maxWait.count()), &events);
}

// poll takes its finished batch out of both lists first, so a callback does not see its own
// request counted.
std::size_t HttpClient::inFlight() const { return impl_->running.size() + impl_->failed.size(); }

}  // namespace platform
