#include "platform/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

bool syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::error_code DataDirectory::create(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> missing;
    for (auto at = dir; !at.empty() && !std::filesystem::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    ec.clear();
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec;
    if (!std::filesystem::is_directory(dir, ec))
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    // New folders only survive a power cut once their parents' entries are on disk too.
    // A failed sync is not fatal: the folder is there for this run, and each flush syncs its own entries.
    for (const auto& made : missing) syncDirectory(made.parent_path().empty() ? "." : made.parent_path());
    return {};
}

bool DataDirectory::sync(const std::filesystem::path& dir) { return syncDirectory(dir); }

}  // namespace platform
