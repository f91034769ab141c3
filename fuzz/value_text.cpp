// Fuzzes the typed value text reader: it must never crash, and whatever it accepts must store and read back
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "platform/ValueText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Json value;
    std::string error;
    if (!platform::ValueText::tryRead(text, value, error)) {
        // The public entry must give the default for the same text.
        if (platform::ValueText::read(text, 7) != 7) std::abort();
        return 0;
    }
    // Whatever was accepted can be stored again and reads back as the same value.
    std::string once;
    if (!platform::ValueText::write(value, once)) std::abort();
    platform::Json back;
    if (!platform::ValueText::tryRead(once, back, error)) std::abort();
    std::string twice;
    if (!platform::ValueText::write(back, twice) || twice != once) std::abort();
    return 0;
}
