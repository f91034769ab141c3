#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "core/Log.h"
#include "platform/LocalStore.h"
#include "support/RunRestart.h"

namespace fs = std::filesystem;
using platform::LocalStore;

namespace {

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

// Every temporary a writer of "game" may leave, whichever name it has.
std::vector<fs::path> temporaries(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("game.store.tmp")) out.push_back(entry.path());
    }
    return out;
}

}  // namespace

TEST(LocalStore, KeepsWritesAndRemovalsAcrossReopenOnlyOnceFlushed) {
    support::TempDir dir;
    {
        auto store = LocalStore::open(dir.path(), "game");
        ASSERT_TRUE(store);
        store->set("plimoragameState", "document");
        store->set("plimoraisMuted", "t");
        store->set(std::string("bin\0key", 7), std::string("\0\xff", 2));
        ASSERT_TRUE(store->flush());
        store->set("unflushed", "lost");
    }
    {
        auto store = LocalStore::open(dir.path(), "game");
        EXPECT_EQ(store->get("plimoragameState"), "document");
        EXPECT_EQ(store->get(std::string("bin\0key", 7)), std::string("\0\xff", 2));
        EXPECT_FALSE(store->get("unflushed"));
        store->remove("plimoraisMuted");
        EXPECT_FALSE(store->get("plimoraisMuted"));  // absent at once, before any flush
        ASSERT_TRUE(store->flush());
    }
    auto store = LocalStore::open(dir.path(), "game");
    EXPECT_FALSE(store->get("plimoraisMuted"));
    EXPECT_EQ(store->keys().size(), 2u);
    store->clear();
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(LocalStore::open(dir.path(), "game")->keys().empty());
}

TEST(LocalStore, StoresOfDifferentNamesAreSeparateFiles) {
    support::TempDir dir;
    auto a = LocalStore::open(dir.path(), "a");
    auto b = LocalStore::open(dir.path(), "b");
    a->set("k", "from a");
    b->set("k", "from b");
    ASSERT_TRUE(a->flush());
    ASSERT_TRUE(b->flush());
    EXPECT_EQ(LocalStore::open(dir.path(), "a")->get("k"), "from a");
    EXPECT_EQ(LocalStore::open(dir.path(), "b")->get("k"), "from b");
    EXPECT_NE(a->path(), b->path());
}

TEST(LocalStore, NamesThatAreNotPlainFileNamesAreRefused) {
    support::TempDir dir;
    for (const char* name : {"", "../escape", "a/b", ".hidden", "white space"}) {
        core::LogCapture log;
        EXPECT_EQ(LocalStore::open(dir.path(), name), nullptr) << name;
    }
    EXPECT_NE(LocalStore::open(dir.path(), "plimora-1.store_x"), nullptr);
}

TEST(LocalStore, DamagedFileIsSetAsideAndItsKeysReadAsAbsent) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"cut before the newline", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
        {"flipped byte",
         [](std::string s) {
             s[s.size() / 2] ^= 0x20;
             return s;
         }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"foreign header", [](const std::string& s) { return "plimora-store 9\n" + s.substr(16); }},
        {"garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n....", 12); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        {
            auto store = LocalStore::open(dir.path(), "game");
            store->set("plimoragameState", std::string(500, 'x'));
            store->set("other", "y");
            ASSERT_TRUE(store->flush());
        }
        const fs::path file = dir.path() / "game.store";
        const std::string original = support::readFile(file);
        writeAll(file, c.damage(original));

        core::LogCapture log;
        auto store = LocalStore::open(dir.path(), "game");
        EXPECT_FALSE(store->get("plimoragameState"));
        EXPECT_TRUE(store->keys().empty());
        EXPECT_TRUE(log.contains("is damaged", core::LogLevel::Error));
        const auto copies = corruptCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(support::readFile(copies[0]),
                  c.damage(original));  // kept as it was, for a person to look at

        // Writing again starts a fresh, good file and leaves the set-aside copy alone.
        store->set("fresh", "1");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(LocalStore::open(dir.path(), "game")->get("fresh"), "1");
        EXPECT_EQ(corruptCopies(dir.path()).size(), 1u);
    }
}

// Every flush keeps the generation it replaces, so that damage to the newest file costs one save, not all.
TEST(LocalStore, DamagedOrRefusedFileIsSetAsideAndThePreviousSaveIsRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const auto rewrite = [](const std::function<std::string(std::string)>& change) {
        return [change](const fs::path& file) { writeAll(file, change(support::readFile(file))); };
    };
    const auto replace = [](const std::function<void(const fs::path&)>& make) {
        return [make](const fs::path& file) {
            fs::remove(file);
            make(file);
        };
    };
    const Case cases[] = {
        {"bytes flipped here and there", rewrite([](std::string s) {
             for (const std::size_t at : {std::size_t{20}, s.size() / 3, s.size() - 5}) s[at] ^= 0x10;
             return s;
         })},
        {"truncated", rewrite([](const std::string& s) { return s.substr(0, s.size() / 2); })},
        {"empty", rewrite([](const std::string&) { return std::string(); })},
        // Kinds of file that no store is: each read would hang or never end.
        {"a named pipe", replace([](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); })},
        {"a link to an endless device",
         replace([](const fs::path& file) { fs::create_symlink("/dev/zero", file); })},
        {"larger than a store may be",
         [](const fs::path& file) {
             fs::resize_file(file, std::uintmax_t{65} << 20);
         }},  // sparse: costs no disk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        {
            auto store = LocalStore::open(dir.path(), "game");
            store->set("plimoragameState", "first save");
            store->set("other", "kept");
            ASSERT_TRUE(store->flush());
            store->set("plimoragameState", "second save");
            ASSERT_TRUE(store->flush());
            EXPECT_EQ(store->previousPath(), dir.path() / "game.store.previous");
        }
        c.damage(dir.path() / "game.store");

        core::LogCapture log;
        auto store = LocalStore::open(dir.path(), "game");
        EXPECT_EQ(store->get("plimoragameState"), "first save");
        EXPECT_EQ(store->get("other"), "kept");
        EXPECT_TRUE(log.contains("game.store is damaged", core::LogLevel::Error));
        EXPECT_TRUE(log.contains("read the previous save", core::LogLevel::Error));
        EXPECT_EQ(corruptCopies(dir.path()).size(), 1u);

        // The next flush is the newest generation again; the one it read stays as the previous.
        store->set("plimoragameState", "third save");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(LocalStore::open(dir.path(), "game")->get("plimoragameState"), "third save");
        fs::remove(dir.path() / "game.store");
        EXPECT_EQ(LocalStore::open(dir.path(), "game")->get("plimoragameState"), "first save");
    }
}

TEST(LocalStore, WithBothGenerationsDamagedBothAreSetAsideAndTheKeysReadAsAbsent) {
    support::TempDir dir;
    {
        auto store = LocalStore::open(dir.path(), "game");
        for (const char* save : {"first", "second"}) {
            store->set("k", save);
            ASSERT_TRUE(store->flush());
        }
    }
    writeAll(dir.path() / "game.store", "plimora-store 1\n1:k");
    writeAll(dir.path() / "game.store.previous", "plimora-store 1\n1:k6:fi");
    core::LogCapture log;
    auto store = LocalStore::open(dir.path(), "game");
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(log.contains("keys read as absent", core::LogLevel::Error));
    EXPECT_EQ(corruptCopies(dir.path()).size(), 2u);
    EXPECT_FALSE(fs::exists(dir.path() / "game.store.previous"));
}

// A file that open() set aside is not there for the next flush to keep, nor one that could not be moved:
// what becomes the previous generation was always read or written whole by the store.
TEST(LocalStore, OnlyAWholeFileBecomesThePreviousGeneration) {
    support::TempDir dir;
    writeAll(dir.path() / "game.store", "not a store");
    auto store = LocalStore::open(dir.path(), "game");
    store->set("k", "first");
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(fs::exists(store->previousPath()));
    store->set("k", "second");
    ASSERT_TRUE(store->flush());
    EXPECT_NE(support::readFile(store->previousPath()).find("1:k5:first#"), std::string::npos);
}

TEST(LocalStore, LeftoverTemporaryFromAnInterruptedFlushIsIgnored) {
    support::TempDir dir;
    {
        auto store = LocalStore::open(dir.path(), "game");
        store->set("k", "old");
        ASSERT_TRUE(store->flush());
    }
    writeAll(dir.path() / "game.store.tmp", "plimora-store 1\n1:k3:new");  // half-written, never renamed
    auto store = LocalStore::open(dir.path(), "game");
    EXPECT_EQ(store->get("k"), "old");
    EXPECT_FALSE(fs::exists(dir.path() / "game.store.tmp"));
}

// A writer holds flock on its temporary while it writes (see LocalStore::flush); opening the store in
// another program meanwhile must leave that file alone and take away only what dead writers left.
TEST(LocalStore, OpeningRemovesOnlyTheTemporariesThatNoLiveWriterHolds) {
    support::TempDir dir;
    {
        auto store = LocalStore::open(dir.path(), "game");
        store->set("k", "old");
        ASSERT_TRUE(store->flush());
    }
    struct Case {
        const char* name;
        bool held;
        bool removed;
    };
    const Case cases[] = {
        {"game.store.tmp-4242-7", false, true},    // its writer died mid-flush
        {"game.store.tmp-4242-8", true, false},    // its writer is flushing right now
        {"game.store.tmp", true, false},           // the old fixed name, in use all the same
        {"game.store.tmp-notes", false, false},    // not a name a writer gives
        {"other.store.tmp-1-1", false, false},     // another store's
        {"game.store.tmp-1.store", false, false},  // the store named "game.store.tmp-1"
    };
    std::vector<int> holders;
    for (const auto& c : cases) {
        const fs::path file = dir.path() / c.name;
        writeAll(file, "plimora-store 1\n1:k3:new");
        if (!c.held) continue;
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        holders.push_back(fd);
    }
    // A pipe of a temporary's name is nobody's temporary; opening it must not wait for a writer.
    ASSERT_EQ(::mkfifo((dir.path() / "game.store.tmp-4242-9").c_str(), 0644), 0);
    auto store = LocalStore::open(dir.path(), "game");
    EXPECT_EQ(store->get("k"), "old");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_fifo(dir.path() / "game.store.tmp-4242-9"));

    // Once their writers are gone, the held ones are debris too.
    for (const int fd : holders) ::close(fd);
    store = LocalStore::open(dir.path(), "game");
    EXPECT_FALSE(fs::exists(dir.path() / "game.store.tmp-4242-8"));
    EXPECT_FALSE(fs::exists(dir.path() / "game.store.tmp"));
    EXPECT_TRUE(fs::exists(dir.path() / "game.store.tmp-notes"));
}

// Two programs saving one store at once (and each reading it back between saves, as a start-up would):
// the last flush wins, but every flush lands whole and none fails because of the other.
TEST(LocalStore, TwoWritersOfOneStoreNeverTearItNorFailEachOther) {
    constexpr int kWriters = 2;
    constexpr int kFlushes = 150;
    const auto valueOf = [](int writer, int flush) {
        // Sizes vary so that one write cut into by the other would show as a length or content mismatch.
        const auto length = static_cast<std::size_t>(1000 + (flush * 7919 + writer * 4001) % 50000);
        return std::to_string(writer) + ":" + std::to_string(flush) + ":" +
               std::string(length, static_cast<char>('a' + writer * 7 + flush % 7));
    };
    support::TempDir dir;
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] != 0) continue;
        auto store = LocalStore::open(dir.path(), "game");
        for (int f = 0; f < kFlushes; ++f) {
            store->set("doc", valueOf(w, f));
            if (!store->flush()) _exit(10);
            const auto read = LocalStore::open(dir.path(), "game")->get("doc");
            if (!read) _exit(11);
            const std::size_t first = read->find(':');
            const std::size_t second = read->find(':', first + 1);
            if (second == std::string::npos) _exit(12);
            const int writer = std::stoi(read->substr(0, first));
            const int flush = std::stoi(read->substr(first + 1, second - first - 1));
            if (*read != valueOf(writer, flush)) _exit(12);
        }
        _exit(0);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10: a flush failed; 11: the store was lost; 12: torn content";
    }
    EXPECT_TRUE(corruptCopies(dir.path()).empty());
    EXPECT_TRUE(temporaries(dir.path()).empty());
    const auto last = LocalStore::open(dir.path(), "game")->get("doc");
    ASSERT_TRUE(last);
    EXPECT_TRUE(*last == valueOf(0, kFlushes - 1) || *last == valueOf(1, kFlushes - 1));
}

TEST(LocalStore, DataDirectoryThatCannotBeMadeIsReportedAsThatNotAsDamage) {
    support::TempDir dir;
    const fs::path inTheWay = dir.write("taken", "a file where a folder should be");
    core::LogCapture log;
    auto store = LocalStore::open(inTheWay / "data", "game");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(
        log.contains("cannot create data directory " + (inTheWay / "data").string(), core::LogLevel::Error));
    EXPECT_TRUE(log.contains("nothing will be saved", core::LogLevel::Error));
    EXPECT_FALSE(log.contains("damaged"));
    store->set("k", "v");
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(support::readFile(inTheWay), "a file where a folder should be");
    EXPECT_EQ(corruptCopies(dir.path()).size(), 0u);
}

// A full disk: the file-size limit makes the write fail with EFBIG, which root cannot bypass (unlike
// permission bits). Run in a child so that the limit cannot touch the test runner.
TEST(LocalStore, FlushThatCannotWriteAnswersFalseAndKeepsTheOldContent) {
    support::TempDir dir;
    {
        auto store = LocalStore::open(dir.path(), "game");
        store->set("plimoragameState", "old document");
        ASSERT_TRUE(store->flush());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        auto store = LocalStore::open(dir.path(), "game");
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        store->set("plimoragameState", std::string(100000, 'n'));
        const bool failedFlush = store->flush();
        // The change is still pending: once there is room again the next flush gets it out.
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool pendingAfter = store->dirty();
        _exit(failedFlush ? 10 : pendingAfter ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: flush reported success; 11: change dropped";
    auto store = LocalStore::open(dir.path(), "game");
    EXPECT_EQ(store->get("plimoragameState"), "old document");
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

TEST(LocalStore, FlushIntoAVanishedDirectoryAnswersFalseAndRetriesLater) {
    support::TempDir dir;
    const fs::path data = dir.path() / "data";
    auto store = LocalStore::open(data, "game");
    store->set("k", "v");
    fs::remove_all(data);
    writeAll(data, "a file where the directory was");
    core::LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.contains("local store", core::LogLevel::Error));
    EXPECT_TRUE(store->dirty());
    fs::remove(data);
    fs::create_directories(data);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(LocalStore::open(data, "game")->get("k"), "v");
}

TEST(LocalStore, UnreadableFileIsSetAsideRatherThanOverwritten) {
    support::TempDir dir;
    fs::create_directories(dir.path() / "game.store" / "inside");  // reads fail with EISDIR, even for root
    core::LogCapture log;
    auto store = LocalStore::open(dir.path(), "game");
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(log.contains("unreadable", core::LogLevel::Error));
    ASSERT_EQ(corruptCopies(dir.path()).size(), 1u);
    EXPECT_TRUE(fs::exists(corruptCopies(dir.path())[0] / "inside"));
    store->set("k", "v");
    EXPECT_TRUE(store->flush());
}
