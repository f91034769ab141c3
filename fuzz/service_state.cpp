// Fuzzes the stored state of the simulated phone services: the bytes are stored as the billing store's
// owned purchases and order counter and as the notification schedule, then each service starts on them.
// Nothing may crash; what the inventory shows can be consumed, and damaged records stay stored.
// (The simulated game services keep nothing on disk: their state comes from the settings alone.)
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "platform/LocalStore.h"
#include "platform/SimulatedBilling.h"
#include "platform/SimulatedPushNotifications.h"
#include "platform/ValueText.h"

namespace {

std::filesystem::path dataDir;

void store(const std::string& name, std::initializer_list<std::string_view> keys, std::string_view text) {
    auto file = platform::LocalStore::open(dataDir, name);
    for (const auto key : keys) file->set(std::string(key), std::string(text));
    if (!file->flush()) std::abort();
}

std::size_t storedCount(const std::string& name, const std::string& key) {
    const auto file = platform::LocalStore::open(dataDir, name);
    const auto list = platform::ValueText::read(file->get(key).value_or("a0:"), nullptr);
    return list.is_array() ? list.size() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    // Memory-backed where there is such a folder: every run flushes the stores.
    const std::filesystem::path shm("/dev/shm");
    std::error_code ec;
    dataDir = (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
              ("plimora-fuzz-service-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    store("simulated-billing", {"owned", "orderCounter"}, text);
    store("simulated-notifications", {"scheduled"}, text);

    core::ManualMonotonicClock clock;
    const core::ManualWallClock wall;
    platform::ServiceQueue queue(clock);
    const auto advance = [&] {
        clock.advance(std::chrono::seconds(10));
        queue.poll();
    };

    {
        platform::SimulatedBilling billing(queue, wall, {}, dataDir);
        billing.start(platform::SimulatedBilling::builtInPublicKey());
        billing.loadInventory();
        advance();
        const auto owned = billing.owned();
        const std::size_t stored = storedCount("simulated-billing", "owned");
        if (owned.size() > stored) std::abort();
        if (!owned.empty()) {
            billing.consume(owned.front().productId);
            advance();
            if (billing.owned().size() != owned.size() - 1) std::abort();
            if (storedCount("simulated-billing", "owned") != stored - 1) std::abort();
        }
    }

    platform::SimulatedPushNotifications notifications(queue, {}, dataDir, platform::TimeZone::fixed(0));
    const std::size_t scheduled = notifications.scheduled().size();
    if (scheduled > storedCount("simulated-notifications", "scheduled")) std::abort();
    notifications.cancel(notifications.scheduled().empty() ? 0 : notifications.scheduled().front().id);
    advance();
    return 0;
}
