// Fuzzes the BMFont text reader and the text layout: any bytes either parse or raise ParseError,
// and a parsed font lays out any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "engine/BitmapFont.h"
#include "engine/ParseError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The part after the first NUL (if any) is the text to lay out.
    const auto split = input.find('\0');
    const std::string_view font = input.substr(0, split);
    const std::string_view text =
        split == std::string_view::npos ? std::string_view("Hello\nWorld") : input.substr(split + 1);
    try {
        const auto parsed = engine::BitmapFont::parse(
            font, "fonts/fuzz.fnt", [](const std::string& path) -> engine::TexturePtr {
                // Page paths stay inside the font's folder: never absolute, never a ".." step.
                if (path.empty() || path.front() == '/' || path.starts_with("../") ||
                    path.find("/../") != std::string::npos || path.ends_with("/..")) {
                    __builtin_trap();
                }
                return nullptr;
            });
        engine::TextLayoutOptions options;
        options.wrapWidth = static_cast<float>(size % 97);
        options.align = static_cast<engine::TextAlign>(size % 3);
        const auto layout = parsed->layout(text, options);
        if (layout.lineWidths.empty()) __builtin_trap();
    } catch (const engine::ParseError&) {
    }
    return 0;
}
