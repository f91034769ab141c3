// Ids of outside services that the game core uses, taken from the platform settings by the app.
#pragma once

#include <string>

#include "platform/Settings.h"

namespace plimora {

struct GameContextSettings {
    // The store game-services player who gets the one-off gift; empty: nobody does.
    std::string perkPlayerId = platform::ServiceIds{}.perkPlayerId;
    // Store id of the maker's other game, opened by the more-games button.
    std::string moreGamesStoreId = platform::ServiceIds{}.moreGamesStoreId;

    static GameContextSettings from(const platform::Settings& settings) {
        return GameContextSettings{settings.ids.perkPlayerId, settings.ids.moreGamesStoreId};
    }
};

}  // namespace plimora
