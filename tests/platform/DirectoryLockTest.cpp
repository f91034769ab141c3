#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "platform/DirectoryLock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::DirectoryLock;

// flock belongs to an open file description, so two acquisitions in one process contend as two runs would.
TEST(DirectoryLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    support::TempDir dir;
    std::optional<DirectoryLock> first = DirectoryLock::acquire(dir.path());
    ASSERT_EQ(first->status(), DirectoryLock::Status::Held);
    const std::string holderText = support::readFile(dir.path() / DirectoryLock::kFileName);

    const DirectoryLock second = DirectoryLock::acquire(dir.path());
    EXPECT_EQ(second.status(), DirectoryLock::Status::InUse);
    EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
    EXPECT_EQ(support::readFile(dir.path() / DirectoryLock::kFileName), holderText)
        << "the refused one wrote to it";

    // Moving keeps the lock; dropping the last owner releases it and leaves the file for the next run.
    DirectoryLock moved = std::move(*first);
    first.reset();
    EXPECT_EQ(DirectoryLock::acquire(dir.path()).status(), DirectoryLock::Status::InUse);
    moved = DirectoryLock::acquire(dir.path());  // tried while the old lock holds; assigning lets it go
    EXPECT_EQ(moved.status(), DirectoryLock::Status::InUse);
    EXPECT_TRUE(fs::exists(dir.path() / DirectoryLock::kFileName));
    EXPECT_EQ(DirectoryLock::acquire(dir.path()).status(), DirectoryLock::Status::Held);
}

TEST(DirectoryLock, ARunInAnotherProcessKeepsItUntilItDiesHoweverItDies) {
    support::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        const DirectoryLock lock = DirectoryLock::acquire(dir.path());
        const char held = lock.held() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');

    const DirectoryLock refused = DirectoryLock::acquire(dir.path());
    EXPECT_EQ(refused.status(), DirectoryLock::Status::InUse);
    EXPECT_EQ(refused.holder(), static_cast<long>(child));

    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The dead run's lock file is still there, naming it, and does not keep the next run out.
    EXPECT_TRUE(fs::exists(dir.path() / DirectoryLock::kFileName));
    const DirectoryLock next = DirectoryLock::acquire(dir.path());
    EXPECT_EQ(next.status(), DirectoryLock::Status::Held);
    EXPECT_EQ(support::readFile(dir.path() / DirectoryLock::kFileName), std::to_string(getpid()) + "\n");
}

TEST(DirectoryLock, DirectoryThatIsNotThereIsAFailureNotAnotherRun) {
    support::TempDir dir;
    const DirectoryLock lock = DirectoryLock::acquire(dir.path() / "missing");
    EXPECT_EQ(lock.status(), DirectoryLock::Status::Failed);
    EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}
