// Ids of outside services that the game core uses; the app fills them from the platform settings.
#pragma once

#include <string>

namespace plimora {

struct GameContextSettings {
    // The store game-services player who gets the one-off gift; empty: nobody does.
    std::string perkPlayerId = "117343628952810475326";
    // Store id of the maker's other game, opened by the more-games button.
    std::string moreGamesStoreId = "com.brambix.pobbomerge";
};

}  // namespace plimora
