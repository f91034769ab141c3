// A game-state document as the live-ops server hands it back, which the game takes without migration,
// or a configuration the server replaced, through the super creatures and the player levels: nothing
// may escape, and whatever the records held, every value they load and every value played from them
// stays in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/Engine.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"
#include "game/LevelStepper.h"
#include "game/SuperCreature.h"
#include "platform/Json.h"

namespace {

using platform::Json;
using plimora::GameContext;
using plimora::LevelStepper;
using plimora::SuperCreature;

const char* const kConfig = R"({
  "levels": [{"experience_to_next_level": 10, "rewardType": "", "rewardParams": [], "rewardStars": 5},
             {"experience_to_next_level": "25", "rewardType": "getSuperPobbo", "rewardParams": ["auto_merge"],
              "rewardStars": 5},
             {"experience_to_next_level": 50, "rewardType": "getSuperPobboCooldown", "rewardParams": [],
              "rewardStars": 6}],
  "super_creatures": [
    {"id": "higher_creatures_in_eggs", "index": 0,
     "levels": [{"price": 40, "modifier": 1, "duration": 60, "cooldown": 1800},
                {"price": 80, "modifier": 2, "duration": 90, "cooldown": 1500}]},
    {"id": "shorter_eggs_time", "index": 1, "levels": [{"price": 15, "modifier": 4, "duration": 0, "cooldown": 0}]},
    {"id": "auto_merge", "index": "2", "levels": [{"price": 30, "modifier": "3", "duration": 30, "cooldown": 1200}]},
    {"id": "shorter_present_time", "index": 3, "levels": []},
    {"id": "multiply_coins", "index": 4, "levels": [{"price": 25, "modifier": 2, "duration": 60, "cooldown": 1200}]}
  ]
})";

void check(bool ok) {
    if (!ok) std::abort();
}

void checkInRange() {
    for (const auto& sc : SuperCreature::creatures()) {
        const Json& levels = plimora::ConfigValue::member(sc->config(), "levels");
        const int count = levels.is_array() ? static_cast<int>(levels.size()) : 0;
        check(sc->levelIndex.get() >= 0 && sc->levelIndex.get() <= std::max(0, count - 1));
        const double fill = sc->currentFill.get();
        check(std::isfinite(fill) && fill >= 0 && fill <= 1);
        check(sc->active() || sc->cooking() || sc->status.get() == SuperCreature::STATUS_READY);
        check(std::isfinite(sc->activeSecondsLeft()) && sc->activeSecondsLeft() >= 0);
        check(std::isfinite(sc->cookingSecondsLeft()) && sc->cookingSecondsLeft() >= 0);
    }
    const double progress = LevelStepper::experienceNeeded();
    check(std::isfinite(progress) && progress >= 0 && progress <= 1);
    const int levels = static_cast<int>(LevelStepper::levels().size());
    check(LevelStepper::currentIndex() >= 0 && LevelStepper::currentIndex() <= std::max(0, levels - 1));
}

// Everything a run does with super creatures and levels, from the play scene's set-up on.
void play() {
    SuperCreature::init();
    LevelStepper::init();
    checkInRange();
    for (const auto& sc : SuperCreature::creatures()) {
        sc->update(1);
        sc->reveal();
        sc->buy();
        sc->activate();
        for (int s = 0; s < 3; ++s) sc->update(0.5);
        checkInRange();
        sc->levelUp();
        sc->activate();
        sc->update(1e9);
        sc->update(1e9);
        checkInRange();
    }
    for (int i = 0; i < 4; ++i) LevelStepper::set_experience(LevelStepper::experience() + 20);
    checkInRange();
    const int before = LevelStepper::currentIndex();
    LevelStepper::goToLevel(before + 5, false);
    checkInRange();
    // A jump takes stars back, never below zero.
    if (LevelStepper::currentIndex() > before) {
        check(plimora::ConfigValue::number(GameContext::gameState, "stars", 0) >= 0);
    }
    // The play scene built again on the same document.
    SuperCreature::init();
    LevelStepper::init();
    checkInRange();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    static engine::Engine engine{
        engine::EngineOptions{.wallClock = std::make_unique<core::ManualWallClock>(),
                              .monotonicClock = std::make_unique<core::ManualMonotonicClock>(),
                              .seed = 1}};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Json input = Json::parse(text.begin(), text.end(), nullptr, false);
    if (input.is_discarded()) return 0;
    SuperCreature::reset();
    LevelStepper::reset();
    // Odd first byte: the text is the configuration, played on a new player's document; even: the
    // text is a restored document, played on the fixed configuration.
    if (data[0] & 1) {
        GameContext::setConfig(input);
        GameContext::gameState = GameContext::createDefaultGameState();
    } else {
        GameContext::setConfig(Json::parse(kConfig));
        GameContext::gameState = std::move(input);
    }
    try {
        play();
    } catch (...) {
        std::abort();  // nothing may escape a document or a configuration from outside
    }
    return 0;
}
