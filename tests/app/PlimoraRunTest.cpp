// Runs the plimora binary itself, as a player or a script would start it, on data directories it must refuse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/DirectoryLock.h"
#include "platform/Json.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::DirectoryLock;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult runPlimora(const fs::path& settings) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // In the sanitizer build the GL driver's own leaks would fail every run that opens a window; the
        // test programs suppress them (support/GpuDriverLeaks), the binary has no such hook.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const std::string settingsArg = settings.string();
        const char* argv[] = {PLIMORA_BINARY, "--headless",        "--frames", "1",
                              "--settings",   settingsArg.c_str(), nullptr};
        execv(PLIMORA_BINARY, const_cast<char* const*>(argv));
        _exit(127);
    }
    close(out[1]);
    RunResult run;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

fs::path settingsWithDataDir(const support::TempDir& dir, const fs::path& dataDir) {
    return dir.write("settings.json", platform::Json{{"dataDir", dataDir.string()}}.dump());
}

// Every file below dir with its content, to tell whether a run changed anything there.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[fs::relative(entry.path(), dir).string()] = support::readFile(entry.path());
    return files;
}

}  // namespace

TEST(PlimoraRun, SecondRunOnADataDirectoryInUseIsRefusedAndChangesNothingThere) {
    support::TempDir dir;
    const fs::path data = dir.path() / "data";
    // What an ordinary start would change: a damaged store it sets aside and a dead writer's temporary.
    dir.write("data/simulated-billing.store", "not a store");
    dir.write("data/simulated-billing.store.tmp-1-1", "plimora-store 1\n");
    const fs::path settings = settingsWithDataDir(dir, data);
    std::optional<DirectoryLock> firstRun = DirectoryLock::acquire(data);
    ASSERT_TRUE(firstRun->held());
    const auto before = snapshot(data);

    const RunResult refused = runPlimora(settings);
    EXPECT_NE(refused.exitCode, 0) << refused.output;
    EXPECT_NE(refused.output.find("the data directory " + data.string() + " is in use by another run"),
              std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("(process " + std::to_string(getpid()) + ")"), std::string::npos)
        << refused.output;
    EXPECT_EQ(snapshot(data), before);

    // With the first run gone, the same start goes ahead and does its ordinary clean-up.
    firstRun.reset();
    const RunResult started = runPlimora(settings);
    EXPECT_EQ(started.exitCode, 0) << started.output;
    EXPECT_FALSE(fs::exists(data / "simulated-billing.store.tmp-1-1"));
}

TEST(PlimoraRun, DataDirectoryThatCannotBeMadeStopsTheRunSayingNothingCouldBeSaved) {
    support::TempDir dir;
    const fs::path inTheWay = dir.write("taken", "a file where a folder should be");
    const RunResult run = runPlimora(settingsWithDataDir(dir, inTheWay / "data"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot create the data directory " + (inTheWay / "data").string()),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("nothing could be saved"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("damaged"), std::string::npos) << run.output;
}
