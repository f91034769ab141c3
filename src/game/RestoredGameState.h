// Turns a game-state document fetched from the live-ops server into one the game can play, or refuses
// it. The fetched document is outside input: it is migrated and filled in like a stored one, and one
// that holds nothing of a game state is refused.
#pragma once

#include <optional>

#include "platform/Json.h"

namespace plimora {

class RestoredGameState {
  public:
    // The playable document, or none (logged) when the fetched one cannot be taken.
    [[nodiscard]] static std::optional<platform::Json> accept(const platform::Json& fetched);
    // Takes an accepted document in: it becomes the game state, and what start-up derived from the old
    // one (the highest creature level reached and its event parameter) is derived again; the player
    // signed in now keeps their id in it.
    static void adopt(platform::Json document);
};

}  // namespace plimora
