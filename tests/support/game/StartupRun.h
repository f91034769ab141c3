// Starts the game as plimora does, headless: the real start-up class on the real packs, the simulated
// phone on the engine's manual clocks, a data directory of its own (optionally holding a stored game),
// and a record of the packs asked for and the analytics events reported.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "support/HeadlessGame.h"

namespace platform {
class Platform;
}

namespace plimora {
class Startup;
}

namespace support {

struct StartupRunOptions {
    HeadlessGameOptions game;
    // Written as the stored game-state document before the start (a returning player).
    std::optional<platform::Json> storedGameState;
    // Pack bytes per frame (0: the game's default); small values show the bar moving.
    std::uint64_t packBytesPerFrame = 0;
    // Replaces the asset tree (a damaged copy).
    std::optional<std::filesystem::path> assetsRoot;
    // Runs right after the start-up pass and the platform's start, before Main goes on.
    std::function<void()> afterPlatformStart;
};

class StartupRun {
  public:
    explicit StartupRun(StartupRunOptions options = {});
    ~StartupRun();
    StartupRun(const StartupRun&) = delete;
    StartupRun& operator=(const StartupRun&) = delete;

    [[nodiscard]] HeadlessGame& game() { return *game_; }
    [[nodiscard]] platform::Platform& phone() { return *phone_; }

    // Frames until `done` holds (checked before each frame); false when maxFrames passed first. The
    // default covers a new player's whole start: the story's 24 seconds and the services' answers.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000);
    // The start-up ended on the first scene after the preloader.
    [[nodiscard]] bool reachedFirstScene();

    // Every pack asked for, in order.
    std::vector<std::string> requestedPacks;
    // Every analytics event the game reported, in order.
    std::vector<std::pair<std::string, platform::Json>> events;
    [[nodiscard]] std::vector<platform::Json> eventsNamed(const std::string& name) const;

    // The generated asset tree of the build.
    [[nodiscard]] static std::filesystem::path builtAssets();

  private:
    std::unique_ptr<HeadlessGame> game_;
    std::unique_ptr<platform::Platform> phone_;
    std::unique_ptr<plimora::Startup> startup_;
    core::ScopedConnection poll_;
    core::ScopedConnection requested_;
};

}  // namespace support
