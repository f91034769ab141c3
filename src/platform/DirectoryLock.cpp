/*
 * Takes an exclusive flock on one file in the data directory without waiting, and hands the
 * outcome back as a movable object. The winner writes its process id into the file; a refused run
 * reads that id instead. The open descriptor carries the lock, so moves pass it on and closing it
 * ends the lock.
 */
#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace platform {

namespace {

std::optional<long> readHolder(int fd) {
    char text[32];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    // The winner locks before it writes its id, so a refused run may find the file still empty.
    if (got <= 0) return std::nullopt;
    long pid = 0;
    const auto [end, ec] = std::from_chars(text, text + got, pid);
    if (ec != std::errc() || end == text || pid <= 0) return std::nullopt;
    return pid;
}

void writeHolder(int fd) {
    // Only shown to a refused second run; the lock works the same when this write fails.
    const std::string text = std::to_string(::getpid()) + "\n";
    // Cutting first keeps the tail of an older, longer id out: 99 and a newline written over 12345
    // would leave a second line, 45.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    }
}

}  // namespace

DirectoryLock DirectoryLock::acquire(const std::filesystem::path& dir) {
    DirectoryLock lock(dir / kFileName);
    // No O_TRUNC, since a refused attempt must leave the holder's id readable. O_CLOEXEC matters
    // too: a started program that inherited the descriptor would keep the lock alive.
    const int fd = ::open(lock.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        lock.error_ = "cannot open " + lock.path_.string() + ": " + std::strerror(errno);
        return lock;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno == EWOULDBLOCK) {
            lock.status_ = Status::InUse;
            lock.holder_ = readHolder(fd);
        } else {
            lock.error_ = "cannot lock " + lock.path_.string() + ": " + std::strerror(errno);
        }
        ::close(fd);
        return lock;
    }
    writeHolder(fd);
    lock.fd_ = fd;
    lock.status_ = Status::Held;
    return lock;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : path_(std::move(other.path_)),
      status_(other.status_),
      fd_(std::exchange(other.fd_, -1)),
      holder_(other.holder_),
      error_(std::move(other.error_)) {
    other.status_ = Status::Failed;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        // A lock this object already holds ends here, before it takes over the other's.
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        status_ = std::exchange(other.status_, Status::Failed);
        fd_ = std::exchange(other.fd_, -1);
        holder_ = other.holder_;
        error_ = std::move(other.error_);
    }
    return *this;
}

DirectoryLock::~DirectoryLock() {
    // Closing the file releases the lock; the file stays for the next run.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
