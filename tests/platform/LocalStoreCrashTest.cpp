// Kills a child process that saves documents in a loop, at random moments, and checks what is left on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <utility>

#include "platform/LocalStore.h"
#include "platform/ValueText.h"
#include "support/RunRestart.h"

namespace fs = std::filesystem;
using platform::Json;
using platform::LocalStore;
using platform::ValueText;

namespace {

constexpr int kStores = 3;
constexpr int kRounds = 200;

// The text depends on nothing but generation and store, so the parent can rebuild what a save must
// hold. Generation 1 of store 0 gives 2000 + 7919 = 9919 characters, starting at 'b'.
std::string payloadFor(std::int64_t generation, int store) {
    // Sizes vary so that a torn write would show up as a length or content mismatch.
    const auto length = static_cast<std::size_t>(
        2000 + (generation * 7919 + static_cast<std::int64_t>(store) * 104729) % 60000);
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (generation + static_cast<std::int64_t>(i)) % 26);
    return text;
}

Json documentFor(std::int64_t generation, int store) {
    return {{"generation", generation}, {"store", store}, {"payload", payloadFor(generation, store)}};
}

// One record per completed save. The explicit padding fills the gap before the 64-bit field, so no
// indeterminate bytes go through the pipe.
struct Ack {
    std::int32_t store;
    std::int32_t padding;
    std::int64_t generation;
};

// Runs in the forked child until killed; a failure leaves through _exit, which skips the exit
// handlers and buffered output copied from the parent.
[[noreturn]] void saveForever(const fs::path& dir, std::int64_t firstGeneration, int pipeOut) {
    std::unique_ptr<LocalStore> stores[kStores];
    for (int s = 0; s < kStores; ++s) stores[s] = LocalStore::open(dir, "doc" + std::to_string(s));
    for (std::int64_t generation = firstGeneration;; ++generation) {
        for (int s = 0; s < kStores; ++s) {
            std::string text;
            if (!ValueText::write(documentFor(generation, s), text)) _exit(3);
            stores[s]->set("document", text);
            stores[s]->set("generation", std::to_string(generation));
            if (!stores[s]->flush()) _exit(4);
            // The ack goes out only after a successful flush, so it proves a finished save; a kill
            // between the two leaves a newer save on disk than the last ack tells.
            const Ack ack{s, 0, generation};
            if (write(pipeOut, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(5);
        }
    }
}

}  // namespace

TEST(LocalStoreCrash, KilledMidSaveLeavesTheOldOrTheNewDocumentNeverATornOne) {
    support::TempDir dir;
    std::mt19937 random(20261226);
    std::int64_t acked[kStores] = {0, 0, 0};
    std::int64_t checked[kStores] = {0, 0, 0};  // each store's generation when last looked at
    std::int64_t next = 1;
    int kills = 0;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(dir.path(), next, fds[1]);
        }
        // If the parent kept this end open, the draining read after the kill would block instead
        // of meeting end of file.
        close(fds[1]);

        // Let it complete a random number of saves, then kill it somewhere inside the following ones.
        const int waitFor = static_cast<int>(random() % 4);
        for (int i = 0; i < waitFor; ++i) {
            Ack ack{};
            if (read(fds[0], &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) break;
            acked[ack.store] = std::max(acked[ack.store], ack.generation);
        }
        volatile std::uint64_t spin = 0;
        const auto spins = random() % 400000;
        for (std::uint64_t i = 0; i < spins; ++i) spin = spin + i;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);
        ++kills;
        // Acks still in the pipe also stand for finished saves and raise the lower bound for the
        // checks.
        for (Ack ack{}; read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack);) {
            acked[ack.store] = std::max(acked[ack.store], ack.generation);
        }
        close(fds[0]);

        std::int64_t newest = next - 1;
        for (int s = 0; s < kStores; ++s) {
            SCOPED_TRACE("round " + std::to_string(round) + ", store " + std::to_string(s));
            auto store = LocalStore::open(dir.path(), "doc" + std::to_string(s));
            const auto text = store->get("document");
            if (acked[s] == 0 && !text) continue;  // never saved yet
            ASSERT_TRUE(text.has_value()) << "a saved document was lost";
            Json document;
            std::string error;
            ASSERT_TRUE(ValueText::tryRead(*text, document, error)) << error;
            const auto generation = document["generation"].get<std::int64_t>();
            EXPECT_EQ(store->get("generation"), std::to_string(generation)) << "keys of one flush disagree";
            EXPECT_EQ(document, documentFor(generation, s)) << "torn document";
            EXPECT_GE(generation, acked[s]) << "older than a save that had completed";
            // At most one save per store can have landed without its ack. With next at 5 and no
            // ack this round, generation 5 may be there, but 6 may not.
            EXPECT_LE(generation, std::max(acked[s], next - 1) + 1) << "newer than any save begun";
            // What was found on disk now counts as saved even without an ack, so a later round may
            // not fall back behind it.
            acked[s] = generation;
            newest = std::max(newest, generation);
            const std::int64_t lastLook = std::exchange(checked[s], generation);

            // The generation kept beside it is whole too, and the one before it.
            const fs::path previous = store->previousPath();
            if (!fs::exists(previous)) continue;
            // Copied under a main file's name into an empty directory, it is opened with no other
            // generation to fall back on.
            support::TempDir alone;
            fs::copy_file(previous, alone.path() / "doc.store");
            const auto older = LocalStore::open(alone.path(), "doc")->get("document");
            ASSERT_TRUE(older.has_value()) << "the previous generation is damaged";
            Json olderDocument;
            ASSERT_TRUE(ValueText::tryRead(*older, olderDocument, error)) << error;
            const auto olderGeneration = olderDocument["generation"].get<std::int64_t>();
            EXPECT_EQ(olderDocument, documentFor(olderGeneration, s)) << "torn previous document";
            // It is the flush before the newest: once a newer one landed, the newest of the last round or
            // later.
            EXPECT_LE(olderGeneration, generation);
            // Without a newer save, the previous file may predate the last look. Generations can
            // skip: stores at 5 and 4 make next 6, so the second store's flush of 6 keeps 4,
            // exactly lastLook.
            if (generation > lastLook) {
                EXPECT_GE(olderGeneration, lastLook);
            }
        }
        // Restarting above the newest generation found in the three stores keeps the numbers
        // rising in each one, which the comparisons above rely on.
        next = newest + 1;
    }
    EXPECT_EQ(kills, kRounds);
    EXPECT_GT(next, 50) << "the saver hardly ever got a save out; the test proved little";
    // Opening a damaged store sets the file aside and reads the previous one, which could satisfy
    // the checks above, so a torn newest file is caught by its leftover name.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << "a damaged file was found: " << entry.path();
    }
}
