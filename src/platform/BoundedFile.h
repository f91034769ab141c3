// Reads a file that outside input names (a settings file, a key file): only a regular file, and only up
// to a size cap, so that a device or a named pipe named by mistake can neither exhaust memory nor hang.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class BoundedFile {
  public:
    // The file's bytes, or nothing with the reason in `error` (which names the path): it cannot be opened,
    // is not a regular file, or holds more than maxBytes.
    [[nodiscard]] static std::optional<std::string> read(const std::filesystem::path& path,
                                                         std::size_t maxBytes, std::string& error);
};

}  // namespace platform
