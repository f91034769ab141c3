// Making the data directory so that it survives a power cut; shared by the stores and the runner.
#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

class DataDirectory {
  public:
    // Creates dir and any missing parents, syncing the parent of each new folder. Empty when dir is a
    // directory now; otherwise why it cannot be one (a file in the way, a read-only disk, no permission).
    [[nodiscard]] static std::error_code create(const std::filesystem::path& dir);
    // fsync of a directory, so that names created or renamed in it are on disk.
    [[nodiscard]] static bool sync(const std::filesystem::path& dir);
};

}  // namespace platform
