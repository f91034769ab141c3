#include "platform/LocalStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "core/Log.h"
#include "platform/BoundedFile.h"
#include "platform/DataDirectory.h"

namespace platform {

namespace {

// File layout: magic line, then for each entry "<keylen>:<key><valuelen>:<value>", then
// "#<16 hex FNV-1a of everything before '#'>\n". The trailing checksum tells a complete file from a damaged
// one.
constexpr std::string_view kMagic = "plimora-store 1\n";

// Far above any real store (the SDK's record is some 100 KB); only stops a wrong file from eating memory.
constexpr std::size_t kMaxStoreBytes = std::size_t{64} << 20;

// The previous whole generation of "<name>.store" is kept as "<name>.store.previous": no store file ends
// that way, and it is no temporary's name either.
constexpr std::string_view kPreviousSuffix = ".previous";

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex16(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    return out;
}

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool readLength(std::string_view& rest, std::size_t& length) {
    std::size_t value = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        if (digits >= 18) return false;
        value = value * 10 + static_cast<std::size_t>(rest[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits >= rest.size() || rest[digits] != ':') return false;
    rest.remove_prefix(digits + 1);
    if (value > rest.size()) return false;
    length = value;
    return true;
}

// Parses a whole store file; false (with the reason) when it is not a complete, undamaged one.
bool parse(std::string_view file, std::map<std::string, std::string, std::less<>>& out, std::string& why) {
    if (file.substr(0, kMagic.size()) != kMagic) {
        why = "unknown header";
        return false;
    }
    const std::size_t mark = file.rfind('#');
    if (mark == std::string_view::npos || mark < kMagic.size() || file.size() - mark != 18 ||
        file.back() != '\n') {
        why = "missing checksum (truncated)";
        return false;
    }
    if (file.substr(mark + 1, 16) != hex16(fnv1a(file.substr(0, mark)))) {
        why = "checksum mismatch";
        return false;
    }
    std::string_view rest = file.substr(kMagic.size(), mark - kMagic.size());
    while (!rest.empty()) {
        std::size_t length = 0;
        if (!readLength(rest, length)) {
            why = "bad key";
            return false;
        }
        std::string key(rest.substr(0, length));
        rest.remove_prefix(length);
        if (!readLength(rest, length)) {
            why = "bad value";
            return false;
        }
        out[std::move(key)] = std::string(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return true;
}

// Temporaries are "<store file>.tmp-<pid>-<n>", unique to their writer, so that two writers of one store
// never write into the same file. A writer holds flock on its temporary until it has renamed or removed
// it; a temporary nobody holds was left by a writer that died. The bare ".tmp" is what builds before
// unique names left behind.
bool isTemporaryOf(std::string_view name, std::string_view storeFile) {
    const std::string legacy = std::string(storeFile) + ".tmp";
    if (name == legacy) return true;
    if (name.substr(0, legacy.size() + 1) != legacy + "-") return false;
    const std::string_view suffix = name.substr(legacy.size() + 1);
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (i != dash && (suffix[i] < '0' || suffix[i] > '9')) return false;
    }
    return true;
}

bool lockExclusive(int fd, bool wait) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Removes a temporary only while holding its lock, so a live writer's file is never taken from under it.
// Only a regular file can be one: a pipe or device of that name is somebody else's, and opening it must
// not wait for a writer.
void removeIfStale(const std::filesystem::path& temp) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && lockExclusive(fd, false))
        ::unlink(temp.c_str());
    ::close(fd);
}

// A temporary's name that this process has not used before.
std::string nextTemporaryName(const std::string& storeFile) {
    static std::atomic<unsigned> serial{0};
    return storeFile + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

// Creates a new temporary for storeFile and locks it; -1 (errno set) when none can be made.
int createTemporary(const std::string& storeFile, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = nextTemporaryName(storeFile);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // debris of an earlier process with the same id
            return -1;
        }
        // Between the open and the lock, a store opening elsewhere may have taken the file for debris and
        // unlinked it; once the lock is ours nobody else will, and a link count of zero tells. Where the
        // file system has no flock, openers cannot lock it either, so they leave it alone.
        lockExclusive(fd, true);
        struct stat status {};
        if (::fstat(fd, &status) != 0 || status.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool LocalStore::validName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::unique_ptr<LocalStore> LocalStore::open(const std::filesystem::path& dataDir,
                                             const std::string& storeName) {
    if (!validName(storeName)) {
        core::Log::error("local store: refused store name '" + storeName + "' (not a plain file name)");
        return nullptr;
    }
    std::unique_ptr<LocalStore> store(new LocalStore(dataDir, dataDir / (storeName + ".store")));
    if (const std::error_code ec = DataDirectory::create(dataDir)) {
        // Nothing can be in a directory that is not there: no file to read, nor to call damaged.
        core::Log::error("local store: cannot create data directory " + dataDir.string() + ": " +
                         ec.message() + "; store '" + storeName +
                         "' starts empty and nothing will be saved until the directory can be made");
        return store;
    }
    store->load();
    return store;
}

LocalStore::LocalStore(std::filesystem::path dir, std::filesystem::path path)
    : dir_(std::move(dir)),
      path_(std::move(path)),
      previous_(path_.string() + std::string(kPreviousSuffix)) {}

LocalStore::Generation LocalStore::read(const std::filesystem::path& file) {
    Generation out;
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        out.state = Generation::State::Absent;
        return out;
    }
    std::string error;
    const auto bytes = BoundedFile::read(file, kMaxStoreBytes, error);
    if (!bytes) {
        out.why = "unreadable: " + error;
        return out;
    }
    if (!parse(*bytes, out.values, out.why)) {
        out.values.clear();
        return out;
    }
    out.state = Generation::State::Whole;
    return out;
}

void LocalStore::load() {
    // A temporary left by an interrupted flush never replaced the real file, so it is only debris.
    std::error_code ec;
    const std::string storeFile = path_.filename().string();
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (isTemporaryOf(it->path().filename().string(), storeFile)) removeIfStale(it->path());
    }

    Generation current = read(path_);
    if (current.state == Generation::State::Whole) {
        values_ = std::move(current.values);
        fileIsWhole_ = true;
        return;
    }
    std::string lost;
    if (current.state == Generation::State::Damaged) {
        // Unreadable or damaged is not absent: keep the file out of the way so that no flush overwrites
        // what it may hold.
        lost = setAside(path_, current.why);
    }
    Generation previous = read(previous_);
    if (previous.state == Generation::State::Whole) {
        values_ = std::move(previous.values);
        // Written by a flush of this very store, this is at most one save older than the file it stands in
        // for; whatever that last save changed is what the player loses.
        core::Log::error("local store: " + path_.string() + (lost.empty() ? " is missing" : " " + lost) +
                         "; read the previous save " + previous_.string() +
                         " instead, so only the changes of the last save are lost");
        return;
    }
    if (previous.state == Generation::State::Damaged) {
        core::Log::error("local store: the previous save " + previous_.string() + " " +
                         setAside(previous_, previous.why));
    }
    if (current.state == Generation::State::Damaged) {
        core::Log::error("local store: " + path_.string() + " " + lost +
                         "; no whole earlier save is there, so its keys read as absent");
    }
}

std::string LocalStore::setAside(const std::filesystem::path& file, const std::string& why) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::filesystem::path aside = file.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    return "is damaged (" + why + "), file " +
           (ec ? "could not be moved aside: " + ec.message() : "moved to " + aside.string());
}

std::optional<std::string> LocalStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void LocalStore::set(std::string key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[std::move(key)] = std::move(value);
    dirty_ = true;
}

void LocalStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void LocalStore::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::string> LocalStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

bool LocalStore::flush() {
    if (!dirty_) return true;
    std::string bytes(kMagic);
    for (const auto& [key, value] : values_) {
        bytes += std::to_string(key.size());
        bytes += ':';
        bytes += key;
        bytes += std::to_string(value.size());
        bytes += ':';
        bytes += value;
    }
    const std::uint64_t sum = fnv1a(bytes);
    bytes += '#';
    bytes += hex16(sum);
    bytes += '\n';
    if (bytes.size() > kMaxStoreBytes) {
        // It could never be read back; the file on disk keeps what it holds.
        core::Log::error("local store: " + path_.string() + " would hold " + std::to_string(bytes.size()) +
                         " bytes, more than the " + std::to_string(kMaxStoreBytes) +
                         " a store may; not written");
        return false;
    }

    std::string temp;
    const int fd = createTemporary(path_.string(), temp);
    if (fd < 0) {
        core::Log::error("local store: cannot create a temporary for " + path_.string() + ": " + errnoText());
        return false;
    }
    // The temporary stays open, and so locked, until it is renamed or removed: see removeIfStale.
    const bool written = writeAll(fd, bytes);
    const int writeErrno = errno;
    const bool synced = written && ::fsync(fd) == 0;
    if (!written || !synced) {
        core::Log::error("local store: cannot write " + temp + ": " +
                         std::strerror(!written ? writeErrno : errno));
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    if (fileIsWhole_) keepPrevious();
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        core::Log::error("local store: cannot replace " + path_.string() + ": " + errnoText());
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    fileIsWhole_ = true;
    if (::close(fd) != 0) {
        core::Log::error("local store: cannot close " + path_.string() + ": " + errnoText());
        return false;
    }
    if (!DataDirectory::sync(dir_)) {
        // The new file is in place but the rename may not survive a power cut; report it so the caller
        // retries.
        core::Log::error("local store: cannot sync directory " + dir_.string() + ": " + errnoText());
        return false;
    }
    dirty_ = false;
    return true;
}

void LocalStore::keepPrevious() {
    // The file about to be replaced becomes the previous generation: a second name for the same bytes,
    // made under a temporary's name and renamed into place, so that at every instant both names hold a
    // whole generation. A store opening meanwhile may take that name for a dead writer's debris; then
    // only this step is lost, and the previous generation stays one save older.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string link = nextTemporaryName(path_.string());
        if (::link(path_.c_str(), link.c_str()) != 0) {
            if (errno == EEXIST) continue;
            if (errno != ENOENT) {
                core::Log::error("local store: cannot keep the previous save of " + path_.string() + ": " +
                                 errnoText());
            }
            return;
        }
        if (::rename(link.c_str(), previous_.c_str()) != 0 && errno != ENOENT) {
            core::Log::error("local store: cannot keep the previous save of " + path_.string() + " as " +
                             previous_.string() + ": " + errnoText());
            ::unlink(link.c_str());
        }
        return;
    }
}

}  // namespace platform
