#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "platform/LocalStore.h"
#include "support/RunRestart.h"

namespace fs = std::filesystem;
using platform::LocalStore;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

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
        const std::string original = readAll(file);
        writeAll(file, c.damage(original));

        core::LogCapture log;
        auto store = LocalStore::open(dir.path(), "game");
        EXPECT_FALSE(store->get("plimoragameState"));
        EXPECT_TRUE(store->keys().empty());
        EXPECT_TRUE(log.contains("is damaged", core::LogLevel::Error));
        const auto copies = corruptCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readAll(copies[0]), c.damage(original));  // kept as it was, for a person to look at

        // Writing again starts a fresh, good file and leaves the set-aside copy alone.
        store->set("fresh", "1");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(LocalStore::open(dir.path(), "game")->get("fresh"), "1");
        EXPECT_EQ(corruptCopies(dir.path()).size(), 1u);
    }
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
    EXPECT_FALSE(fs::exists(dir.path() / "game.store.tmp"));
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
