// Configuration JSON through the default-configuration reader, the list checks, the switches, the
// constants and the readers that index the lists: nothing may escape, and no constant may become
// a non-number or a world count exceed the listed worlds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/Engine.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/Resources.h"
#include "platform/Json.h"

using platform::Json;
using plimora::Consts;
using plimora::GameContext;
using plimora::Resources;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    // The game reads time and randomness from the run's engine: manual clocks and one seed, so that a
    // crash replays.
    static engine::Engine engine{
        engine::EngineOptions{.wallClock = std::make_unique<core::ManualWallClock>(),
                              .monotonicClock = std::make_unique<core::ManualMonotonicClock>(),
                              .seed = 1}};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // "config.json" and "creatures.json" are split at the first NUL; without one the creatures are [].
    const auto split = input.find('\0');
    const std::string_view configText = input.substr(0, split);
    const std::string_view creaturesText =
        split == std::string_view::npos ? std::string_view("[]") : input.substr(split + 1);
    try {
        GameContext::resetStatics();
        Consts::reset();
        Json config = GameContext::buildDefaultConfig(configText, creaturesText);
        if (config.is_null()) {
            config = Json::parse(configText.begin(), configText.end(), nullptr, false);
            if (config.is_discarded()) return 0;
        }
        GameContext::setConfig(config);
        GameContext::applyAdSwitches();
        GameContext::initLinksFromConfig();
        Consts::applyConfig(GameContext::gConfig());

        Json doc = GameContext::createDefaultGameState();
        doc["experience"] = 1e6;
        doc["version"] = "1.0.0";
        GameContext::migrate(doc);
        GameContext::gameState = doc;
        GameContext::gameState["maxCreatureLevelReached"] = 1000;
        GameContext::clampMaxCreatureLevel();
        GameContext::createDefaultJson(20, GameContext::gameState);
        Resources::recalculateCoinsPerSec();
        (void)GameContext::getNextMidrollThreshold();

        const Json& worlds = GameContext::gWorldsConfig();
        if (GameContext::get_maxWorld() > static_cast<int>(worlds.is_array() ? worlds.size() : 0))
            std::abort();
        for (double value :
             {Consts::EGG_TIME_SEC, Consts::PRESENT_TIME_SEC, Consts::PRESENT_CLICKING_TIME_SEC,
              Consts::PRESENT_LIVING_TIME_SEC, Consts::WANDER_DURATION, Consts::SECONDS_BETWEEN_AUTO_MERGES,
              Consts::CREATURE_PRICE_LEVEL_EXPONENT_BASE, Consts::CREATURE_PRICE_BOUGHT_EXPONENT_BASE,
              Consts::MULTIPLIER_COINS_PER_SEC_FROM_LEVEL_6, Consts::RATE_TIME, Consts::PRESENT_SPECIAL_RATIO,
              Consts::PRESENT_SPECIAL_RATIO_SUPER_POBBO, Resources::coinsPerSec.get()}) {
            if (!std::isfinite(value)) std::abort();
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
