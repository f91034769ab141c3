// Plays the game core headless until it is killed: boots it on the real packs, starts the play scene
// and plays frames as fast as it can. It first prints the data directory, then after every played
// second "played <seconds>"; the stored document lives in that directory.
#include <cstdio>
#include <exception>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "support/game/GameBoot.h"

int main() {
    try {
        core::Log::setSink([](core::LogLevel, std::string_view) {});
        support::GameBoot boot;
        std::printf("data %s\n", boot.game().dataDir().c_str());
        std::fflush(stdout);
        boot.startPlayScene();
        for (int second = 1;; ++second) {
            boot.game().frames(60);
            std::printf("played %d\n", second);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "play run failed: %s\n", e.what());
        return 1;
    }
}
