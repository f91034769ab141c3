// The live-ops SDK's local store: each value kept as one typed text under its key and flushed at every
// write; the storage operations put the game's domain in front of every key.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Json.h"

namespace plimora {

class RaveloStorage {
  public:
    using Json = platform::Json;
    using EventReporter = std::function<void(const std::string& name, const Json& params)>;

    static constexpr bool supported = true;

    // Opens the store "<storeName>.store" under dataDir and marks the storage initialised. Both names
    // come from the settings; an unusable store name falls back to "ravelo" with a logged error.
    // A second call reopens (tests use a fresh directory each).
    static void init(const std::filesystem::path& dataDir, const std::string& storeName,
                     const std::string& domain);
    // Closes the store; the storage is uninitialised again.
    static void shutdown();
    // The start of a new run: closed, no reporter, no error event reported yet.
    static void resetStatics();

    [[nodiscard]] static bool isInitialized();
    // Throws std::logic_error "RaveloStorage Is Not Initialized!" before init.
    static void validateInitialized();

    // Reports "local_storage_error" with the parameters, at most four times per run.
    static void reportErrorEvent(const Json& params = Json::object());
    // Receives the error events; until the SDK sets it they are dropped with a debug log.
    static EventReporter eventReporter;

    // False when the value cannot be serialised (the key keeps its old value) or the flush failed
    // (the value is then only in memory until a later flush succeeds).
    [[nodiscard]] static bool set(const std::string& key, const Json& value);
    // The stored value; the default when absent or when the text cannot be read back. A stored null
    // comes back as null.
    [[nodiscard]] static Json get(const std::string& key, const Json& def = nullptr);
    // Deletes without a flush; the next set of any key writes the deletion.
    static void remove(const std::string& key);
    static void clear();

    enum class ReadResult { Absent, Read, Unreadable };
    // As get, but tells an unreadable text apart and hands back the raw text so that the caller can
    // keep it aside.
    [[nodiscard]] static ReadResult tryGet(const std::string& key, Json& value, std::string& rawText);

    // The same operations on domain + key.
    [[nodiscard]] static const std::string& domain();
    [[nodiscard]] static bool storageSet(const std::string& key, const Json& value) {
        return set(domain() + key, value);
    }
    [[nodiscard]] static Json storageGet(const std::string& key, const Json& def = nullptr) {
        return get(domain() + key, def);
    }
    static void storageRemove(const std::string& key) { remove(domain() + key); }
    [[nodiscard]] static ReadResult storageTryGet(const std::string& key, Json& value, std::string& rawText) {
        return tryGet(domain() + key, value, rawText);
    }
    [[nodiscard]] static bool storageHas(const std::string& key);
    // Keeps a stored value that must not be lost under the first free key prefix + n (n from 1), so a
    // damaged record is never overwritten; false when it could not be kept.
    [[nodiscard]] static bool storageKeepAside(const std::string& prefix, const Json& value,
                                               std::string& keptAs);

    // How many error events this run has reported.
    [[nodiscard]] static int errorEventsSent();
    // Back to none reported (a new run; the game context's reset calls it).
    static void resetErrorEvents();
};

}  // namespace plimora
