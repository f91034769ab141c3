// Live-ops server replies and install-attribution data through the SDK: the first byte picks the
// input, the rest is its text. Nothing may escape, start-up ends exactly once, and the record that comes
// out is always written whole and reads back as an object with its configuration.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "liveops/Ravelo.h"
#include "liveops/RaveloStorage.h"
#include "platform/HttpClient.h"
#include "platform/Json.h"
#include "platform/ServiceQueue.h"
#include "platform/SimulatedInstallAttribution.h"

namespace {

using platform::Json;
using plimora::Ravelo;
using plimora::RaveloStatus;

std::filesystem::path storeDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    // Every iteration writes the record several times: memory-backed files keep the flushes cheap.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    storeDir = base / ("plimora-fuzz-reply-" + std::to_string(::getpid()));
    std::filesystem::create_directories(storeDir);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(storeDir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool conversionData = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::filesystem::remove(storeDir / "fuzz.store");
    Ravelo::resetStatics();
    platform::HttpClient http("", std::chrono::milliseconds(1));  // no server: posts fail, never answer here
    const core::ManualMonotonicClock clock;
    const core::ManualWallClock wall;
    platform::ServiceQueue queue(clock);
    platform::AttributionBehaviour never;
    never.conversionData.reset();
    platform::SimulatedInstallAttribution attribution(queue, never);
    plimora::RaveloEnvironment env;
    env.http = &http;
    env.wallClock = &wall;
    env.monotonicClock = &clock;
    env.random = [] { return std::uint64_t{42}; };
    env.attribution = &attribution;
    env.dataDir = storeDir;
    env.settings.storeName = "fuzz";
    Ravelo::setEnvironment(std::move(env));

    int callbacks = 0;
    const Json defaultConfig = {{"source", "default"}};
    Ravelo::init("fuzz", "1.2.6", defaultConfig, Json::object(), [&](bool) { ++callbacks; });
    if (conversionData) {
        Ravelo::onConfigLoadSuccess(R"({"user_id":"u"})");
        attribution.deliver(std::string(text));
    } else {
        Ravelo::onConfigLoadSuccess(text);
    }
    if (callbacks != 1 || Ravelo::status() == RaveloStatus::INITIALIZING) std::abort();
    if (!Ravelo::getConfig().is_object()) std::abort();
    // Whatever came in, the record can be written whole: a write that failed would lose the queue.
    Ravelo::writeLocalStorage();
    const Json record = plimora::RaveloStorage::storageGet(Ravelo::kRecordKey);
    if (!record.is_object() || record != Ravelo::localStorage()) std::abort();
    if (record.value("config", Json()) != Ravelo::getConfig()) std::abort();
    Ravelo::resetStatics();
    return 0;
}
