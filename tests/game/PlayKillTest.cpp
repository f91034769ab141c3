// A real play run killed with SIGKILL in the middle of play: the stored document is whole and readable
// and holds all but at most the last ten seconds of play.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "liveops/RaveloStorage.h"

extern char** environ;

namespace plimora {
namespace {

TEST(PlayKillTest, AKilledRunLosesAtMostTheLastTenSecondsAndLeavesAReadableDocument) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = PLIMORA_PLAY_RUN;
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    ASSERT_NE(lines, nullptr);

    std::filesystem::path dataDir;
    int played = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, lines)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind("data ", 0) == 0) dataDir = text.substr(5);
        if (text.rfind("played ", 0) == 0) played = std::stoi(text.substr(7));
        // Killed at some point past several saves, wherever the run is in its frame.
        if (played >= 37) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(lines);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the play run ended on its own";
    ASSERT_FALSE(dataDir.empty());
    ASSERT_GE(played, 37);

    RaveloStorage::init(dataDir, "plimora", "plimora");
    platform::Json stored;
    std::string raw;
    const auto read = RaveloStorage::storageTryGet("gameState", stored, raw);
    RaveloStorage::shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);

    ASSERT_EQ(read, RaveloStorage::ReadResult::Read) << raw;
    ASSERT_TRUE(stored.is_object()) << raw;
    ASSERT_TRUE(stored.contains("currentTimePlayed"));
    const double savedPlay = stored["currentTimePlayed"].get<double>();
    // The run had played at least `played` seconds when it was killed.
    EXPECT_GE(savedPlay, played - 10.0 - 0.5);
    EXPECT_TRUE(stored["worlds"].is_array());
}

}  // namespace
}  // namespace plimora
