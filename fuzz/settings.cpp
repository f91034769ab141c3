// Fuzzes the settings reader: any text either gives settings or a SettingsError, never a crash or another
// exception.
#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // No base folder: a relative key file must not be looked up next to the fuzzer.
        const auto settings = platform::Settings::parse(text, "/nonexistent-plimora-fuzz");
        if (settings.httpTimeout.count() <= 0 || settings.window.width < 64) __builtin_trap();
    } catch (const platform::SettingsError&) {
    }
    return 0;
}
