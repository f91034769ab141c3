/*
 * Reads a whole regular file into memory up to a byte limit, or returns nothing and puts the
 * reason in error. The file is opened first and then examined through its descriptor, so the
 * checks and the reading concern the same file even if the path is replaced meanwhile.
 */
#include "platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Owns one descriptor and closes it on every return path; copying is deleted because two owners
// would close it twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<std::string> BoundedFile::read(const std::filesystem::path& path, std::size_t maxBytes,
                                             std::string& error) {
    // Non-blocking, so that opening a pipe with no writer returns at once instead of waiting for one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    // The limit itself is allowed: with maxBytes 10, a file of 10 bytes passes and one of 11 is
    // refused before anything is read.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = tooLarge;
        return std::nullopt;
    }
    // The size may change while reading, so the cap is checked on what was read, not on the size seen.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        // A signal interrupted the read before any data came, so it is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        // Checked before appending, so bytes never grows past maxBytes. An empty file ends the
        // loop at once and gives an empty string, not nullopt.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = tooLarge;
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace platform
