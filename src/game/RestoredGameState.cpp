#include "game/RestoredGameState.h"

#include <exception>
#include <string>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Whether the document holds at least one member a game state has; {} or a foreign object holds none.
bool looksLikeGameState(const Json& fetched) {
    const Json reference = GameContext::createDefaultGameState();
    for (const auto& [key, value] : fetched.items()) {
        if (reference.contains(key)) return true;
    }
    return false;
}

}  // namespace

std::optional<Json> RestoredGameState::accept(const Json& fetched) {
    if (!fetched.is_object()) {
        core::Log::error("saved game from the live-ops server: " + ConfigValue::describe(fetched) +
                         " is not an object; not taken");
        return std::nullopt;
    }
    if (!looksLikeGameState(fetched)) {
        core::Log::error("saved game from the live-ops server: holds no member of a game state; not taken");
        return std::nullopt;
    }
    Json document = fetched;
    try {
        GameContext::migrate(document);
    } catch (const std::exception& e) {
        core::Log::error(std::string("saved game from the live-ops server: cannot be brought up to date: ") +
                         e.what() + "; not taken");
        return std::nullopt;
    }
    return document;
}

void RestoredGameState::adopt(Json document) {
    GameContext::gameState = std::move(document);
    GameContext::clampMaxCreatureLevel();
    const int reached = ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
    GameContext::maxCreatureLevelReached.set(reached);
    GameContext::services.setEventParam("current_max_creature", reached);
    // The player signed in on this device is the one playing now, whoever saved the document.
    if (Consts::PLAYER_ID) GameContext::gameState["playerId"] = *Consts::PLAYER_ID;
}

}  // namespace plimora
