// An advisory lock on a data directory, held while the object lives: a second run of the game on the same
// directory finds it taken and stays out, instead of the two overwriting each other's stores.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DirectoryLock {
  public:
    enum class Status { Held, InUse, Failed };

    static constexpr const char* kFileName = "plimora.lock";

    // Tries, without waiting, to lock the file kFileName in dir (which must exist), creating it when absent.
    // The lock belongs to this object's open file: it ends when the object is dropped or the process dies,
    // however it dies. The file itself stays: deleting it could let a third run lock a new file while a
    // second still holds the old one.
    [[nodiscard]] static DirectoryLock acquire(const std::filesystem::path& dir);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] bool held() const { return status_ == Status::Held; }
    // With InUse: the holder's process id, once the holder has written it.
    [[nodiscard]] std::optional<long> holder() const { return holder_; }
    // With Failed: why the lock could not be tried.
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    explicit DirectoryLock(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
    Status status_ = Status::Failed;
    int fd_ = -1;
    std::optional<long> holder_;
    std::string error_;
};

}  // namespace platform
