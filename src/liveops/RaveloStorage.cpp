/*
 * Keeps JSON values as text in one process-wide store and guards access to it. init opens the
 * store and sets the domain; reads and writes before that, or after shutdown, throw. A write turns
 * the value into text, puts it in the store and flushes, while a read goes the other way and tells
 * a missing key from a damaged text. Failures are logged and returned to the caller; error events
 * go out separately, through a reporter set from outside.
 */
#include "liveops/RaveloStorage.h"

#include <memory>
#include <stdexcept>

#include "core/Log.h"
#include "platform/LocalStore.h"
#include "platform/ValueText.h"

namespace plimora {

namespace {
std::unique_ptr<platform::LocalStore> store;
std::string theDomain;
// A count, despite its name. shutdown leaves it alone; resetErrorEvents sets it back to zero.
int isErrorEventsSent = 0;
constexpr const char* kFallbackStoreName = "ravelo";
}  // namespace

RaveloStorage::EventReporter RaveloStorage::eventReporter;

void RaveloStorage::init(const std::filesystem::path& dataDir, const std::string& storeName,
                         const std::string& domain) {
    std::string name = storeName;
    if (!platform::LocalStore::validName(name)) {
        core::Log::error("RaveloStorage: store name \"" + storeName +
                         "\" from the settings is not a plain file name; using \"" + kFallbackStoreName +
                         "\"");
        name = kFallbackStoreName;
    }
    // The error-code overload does not throw for a file system error; a failure is logged and
    // opening the store is still tried.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        core::Log::error("RaveloStorage: cannot create data directory " + dataDir.string() + ": " +
                         ec.message());
    store = platform::LocalStore::open(dataDir, name);
    theDomain = domain;
}

void RaveloStorage::shutdown() {
    store.reset();
    theDomain.clear();
}

void RaveloStorage::resetStatics() {
    shutdown();
    eventReporter = {};
    resetErrorEvents();
}

bool RaveloStorage::isInitialized() { return store != nullptr; }

void RaveloStorage::validateInitialized() {
    if (!store) throw std::logic_error("RaveloStorage Is Not Initialized!");
}

void RaveloStorage::reportErrorEvent(const Json& params) {
    // Counts of 0, 1, 2 and 3 pass and the fourth report makes it 4, which stops the fifth.
    // Counting comes before the reporter call, so a reporter that causes another error cannot loop
    // without end. Dropped events count too.
    if (isErrorEventsSent > 3) return;
    ++isErrorEventsSent;
    if (eventReporter) {
        eventReporter("local_storage_error", params);
    } else {
        core::Log::debug("RaveloStorage: no event reporter yet, dropped \"local_storage_error\" " +
                         params.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

int RaveloStorage::errorEventsSent() { return isErrorEventsSent; }

void RaveloStorage::resetErrorEvents() { isErrorEventsSent = 0; }

bool RaveloStorage::set(const std::string& key, const Json& value) {
    validateInitialized();
    std::string text;
    // The value becomes text before the store is touched, which is what keeps the old value when
    // this fails.
    if (!platform::ValueText::write(value, text)) {
        core::Log::error("RaveloStorage: value of \"" + key +
                         "\" cannot be stored; the key keeps its old value");
        return false;
    }
    store->set(key, std::move(text));
    if (!store->flush()) {
        core::Log::error("RaveloStorage: flushing " + store->path().string() + " failed after writing \"" +
                         key + "\"");
        return false;
    }
    return true;
}

RaveloStorage::ReadResult RaveloStorage::tryGet(const std::string& key, Json& value, std::string& rawText) {
    validateInitialized();
    auto text = store->get(key);
    if (!text) return ReadResult::Absent;
    std::string error;
    Json read;
    // Reads into a local first: value changes only on Read, rawText only on Unreadable.
    if (!platform::ValueText::tryRead(*text, read, error)) {
        rawText = std::move(*text);
        core::Log::error("RaveloStorage: stored value of \"" + key + "\" cannot be read back: " + error);
        return ReadResult::Unreadable;
    }
    value = std::move(read);
    return ReadResult::Read;
}

RaveloStorage::Json RaveloStorage::get(const std::string& key, const Json& def) {
    Json value;
    std::string raw;
    return tryGet(key, value, raw) == ReadResult::Read ? value : def;
}

void RaveloStorage::remove(const std::string& key) {
    validateInitialized();
    store->remove(key);
}

void RaveloStorage::clear() {
    validateInitialized();
    // Removes the keys of every domain in the store, not just those of the current one.
    for (const auto& key : store->keys()) store->remove(key);
}

const std::string& RaveloStorage::domain() { return theDomain; }

bool RaveloStorage::storageHas(const std::string& key) {
    validateInitialized();
    return store->contains(domain() + key);
}

bool RaveloStorage::storageKeepAside(const std::string& prefix, const Json& value, std::string& keptAs) {
    // With prefix "bad" and bad1 and bad2 taken, the value goes to bad3. keptAs has no domain in
    // front, ready for storageTryGet, and is set even if the write then fails. With 1 to 999 all
    // taken it stays unchanged.
    for (int n = 1; n < 1000; ++n) {
        const std::string key = prefix + std::to_string(n);
        if (storageHas(key)) continue;
        keptAs = key;
        return storageSet(key, value);
    }
    return false;
}

}  // namespace plimora
