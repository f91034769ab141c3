// Runs the plimora binary itself, as a player or a script would start it, on data directories it must refuse.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "platform/DirectoryLock.h"
#include "platform/Json.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::DirectoryLock;

namespace {

struct RunResult {
    int exitCode = -1;
    int signal = 0;      // the signal that ended the run, if one did
    std::string output;  // stdout and stderr together
};

// Runs plimora headless with these arguments after --headless, these variables added to its environment
// and, when given, a limit on the size of any file it writes.
RunResult runPlimora(const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment = {},
                     std::optional<rlim_t> fileSizeLimit = std::nullopt) {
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
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<const char*> argv{PLIMORA_BINARY, "--headless"};
        for (const auto& arg : args) argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        execv(PLIMORA_BINARY, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(out[1]);
    RunResult run;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    return run;
}

RunResult runPlimora(const fs::path& settings) {
    return runPlimora({"--frames", "1", "--settings", settings.string()});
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

TEST(PlimoraRun, ANewPlayersStartRunsToItsEndAndSoDoesTheReturningPlayersOnTheSameData) {
    support::TempDir dir;
    const fs::path dataHome = dir.path() / "xdg";
    for (const char* run : {"new player", "returning player"}) {
        SCOPED_TRACE(run);
        const fs::path screenshot = dir.path() / (std::string(run) + ".png");
        // Thirty seconds of frames on the run's own clocks: far more than the start takes.
        const RunResult result = runPlimora({"--seconds", "30", "--screenshot", screenshot.string()},
                                            {{"XDG_DATA_HOME", dataHome.string()}});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("failed to load"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("The run ended on the scene \""), std::string::npos) << result.output;
        for (const char* unfinished : {"\"preloader\"", "\"none\""})
            EXPECT_EQ(result.output.find(std::string("The run ended on the scene ") + unfinished),
                      std::string::npos)
                << result.output;
        EXPECT_NE(result.output.find("Screenshot written to " + screenshot.string()), std::string::npos)
            << result.output;
        const engine::Image shot = engine::Image::load(screenshot, 4096);
        EXPECT_EQ(shot.width(), 540);
        EXPECT_EQ(shot.height(), 960);
        // The game's store lives under the data home it was given, and is there for the next run.
        EXPECT_TRUE(fs::exists(dataHome / "plimora" / "plimora.store"));
    }
}

TEST(PlimoraRun, FlagsOutOfRangeAreRefusedSayingWhatTheyWant) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--seconds", "86401"}, "at most 86400"},
        {{"--seconds", "-3"}, "at most 86400"},
        {{"--frames", "0"}, "positive whole number"},
    };
    for (const auto& c : cases) {
        const RunResult run = runPlimora(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[1] << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// A file-size limit below the store's size: every save fails, and must fail as a write does, named in the
// log, rather than end the run on the spot. With the limit gone the next run saves as ever.
TEST(PlimoraRun, AFileSizeLimitFailsTheSavesInsteadOfKillingTheRun) {
    support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path settings = settingsWithDataDir(dir, data);
    const RunResult limited = runPlimora({"--seconds", "5", "--settings", settings.string()}, {}, 16 * 1024);
    EXPECT_EQ(limited.signal, 0) << limited.output;
    EXPECT_EQ(limited.exitCode, 0) << limited.output;
    EXPECT_NE(limited.output.find("cannot write"), std::string::npos) << limited.output;

    const RunResult free = runPlimora({"--seconds", "5", "--settings", settings.string()});
    EXPECT_EQ(free.exitCode, 0) << free.output;
    EXPECT_EQ(free.output.find("cannot write"), std::string::npos) << free.output;
    EXPECT_TRUE(fs::exists(data / "plimora.store"));
}

TEST(PlimoraRun, AStartWithoutAUsableAssetManifestSaysWhyAndFails) {
    struct Case {
        const char* name;
        std::optional<std::string> manifest;  // none: no file at all
        const char* why;
    };
    const Case cases[] = {
        {"no manifest", std::nullopt, "there is no file "},
        {"not JSON", "{\"packs\": {\"web\": [", " is not a JSON document"},
        {"no packs", "{\"files\": []}", " has no \"packs\" object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const fs::path assets = dir.path() / "assets";
        fs::create_directories(assets);
        if (c.manifest) dir.write("assets/manifest.json", *c.manifest);
        const RunResult run = runPlimora(
            {"--frames", "5", "--settings", settingsWithDataDir(dir, dir.path() / "data").string()},
            {{"PLIMORA_ASSETS_DIR", assets.string()}});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("plimora: the game's files are incomplete: "), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find((assets / "manifest.json").string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("The run ended on the scene"), std::string::npos) << run.output;
    }
}
