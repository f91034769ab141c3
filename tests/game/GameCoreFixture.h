// Shared set-up of the game-core tests: a fresh data directory with the SDK's storage opened on it,
// every static of the core back to its start value, and the authored configuration files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/Engine.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LevelStepper.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "liveops/RaveloStorage.h"
#include "platform/Json.h"

namespace plimora::test {

using Json = platform::Json;

inline std::filesystem::path freshDirectory(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("plimora-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// assets/web of the source tree (PLIMORA_SOURCE_DIR, set by ctest).
inline std::filesystem::path webDir() {
    const char* source = std::getenv("PLIMORA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "assets" / "web";
}

inline Json builtInConfig() {
    return GameContext::buildDefaultConfig(readText(webDir() / "config.json"),
                                           readText(webDir() / "creatures.json"));
}

inline void resetCore() {
    GameContext::resetStatics();
    Consts::reset();
    Resources::reset();
    GameScene::reset();
    SuperCreature::reset();
    LevelStepper::reset();
}

class GameCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The faults these tests provoke are logged on purpose; LogCapture still sees every line.
        previousSink_ = core::Log::setSink([](core::LogLevel, std::string_view) {});
        dir_ = freshDirectory("core");
        RaveloStorage::init(dir_, "plimora", "plimora");
        resetCore();
    }
    void TearDown() override {
        resetCore();
        RaveloStorage::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        core::Log::setSink(previousSink_);
    }

    // The configuration in force for the document's readers, without copying constants.
    void useBuiltInConfig() {
        const Json config = builtInConfig();
        ASSERT_TRUE(config.is_object()) << "assets/web is not readable under " << webDir();
        GameContext::setConfig(config);
    }

    void store(const Json& doc) { ASSERT_TRUE(RaveloStorage::storageSet("gameState", doc)); }
    Json stored() { return RaveloStorage::storageGet("gameState"); }

    std::filesystem::path dir_;
    core::Log::Sink previousSink_;
    // The run's clocks and generator, as a game has them: manual and seeded, so every test replays.
    engine::Engine engine_{
        engine::EngineOptions{.wallClock = std::make_unique<core::ManualWallClock>(),
                              .monotonicClock = std::make_unique<core::ManualMonotonicClock>(),
                              .seed = 1}};
};

}  // namespace plimora::test
