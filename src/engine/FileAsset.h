// A file of an asset pack that is neither an image nor a sound, kept as its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileAsset {
    std::string name;  // full name inside the pack, e.g. "config.json" or "fonts/title.fnt"
    std::vector<std::uint8_t> bytes;

    [[nodiscard]] std::string_view text() const {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
};

}  // namespace engine
