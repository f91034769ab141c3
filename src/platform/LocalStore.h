// A crash-safe key-value store kept in one file per store name under the data directory.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LocalStore {
  public:
    // Opens (or starts empty) the store "<storeName>.store" in dataDir, creating the directory when needed. A
    // file that is damaged, not a regular file or larger than a store may be is moved aside with a logged
    // error; the store then reads the previous generation that every flush keeps beside it, and only when
    // that is missing or damaged too do its keys read as absent. A directory that cannot be made is logged
    // as that; the store then starts empty and its flushes fail. Temporaries that writers which died left
    // behind are removed; a live writer's are not. Null only when the name is not a plain file name.
    static std::unique_ptr<LocalStore> open(const std::filesystem::path& dataDir,
                                            const std::string& storeName);

    [[nodiscard]] std::optional<std::string> get(std::string_view key) const;
    void set(std::string key, std::string value);
    void remove(std::string_view key);
    // Removes every key; like remove, it reaches the disk with the next flush.
    void clear();
    [[nodiscard]] std::vector<std::string> keys() const;
    [[nodiscard]] bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }

    // Writes every change to disk atomically (a temporary file of this writer's own, fsync, rename, fsync of
    // the directory). The file it replaces, when it was whole, stays as previousPath(). False on any
    // failure; the file on disk then still holds the previous complete content.
    // Two writers of one store never tear it, but the last flush wins: keep one writer per store and data
    // directory (DirectoryLock keeps a second run out).
    [[nodiscard]] bool flush();
    [[nodiscard]] bool dirty() const { return dirty_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // The generation before the one in path(): what open reads when path() is damaged or gone.
    [[nodiscard]] const std::filesystem::path& previousPath() const { return previous_; }

    // Checks a store name: non-empty, letters, digits, '_', '-', '.', not starting with '.'.
    [[nodiscard]] static bool validName(std::string_view name);

  private:
    using Values = std::map<std::string, std::string, std::less<>>;
    // One store file as read from disk.
    struct Generation {
        enum class State { Absent, Whole, Damaged };
        State state = State::Damaged;
        Values values;
        std::string why;  // what is wrong with a damaged one
    };

    LocalStore(std::filesystem::path dir, std::filesystem::path path);
    void load();
    [[nodiscard]] static Generation read(const std::filesystem::path& file);
    // Moves a damaged file out of the way; answers what happened, for the log.
    [[nodiscard]] static std::string setAside(const std::filesystem::path& file, const std::string& why);
    void keepPrevious();

    std::filesystem::path dir_;
    std::filesystem::path path_;
    std::filesystem::path previous_;
    Values values_;
    bool dirty_ = false;
    // Whether path_ is known to hold a whole generation (read or written by this store), and so may
    // become the previous one; a damaged file that could not be moved aside never does.
    bool fileIsWhole_ = false;
};

}  // namespace platform
