// The game's own ids and version: its live-ops domain, its store ids, the gift player and the version
// the SDK reports. The app reads them from the member "game" of the settings file.
#pragma once

#include <string>

#include "game/Consts.h"
#include "platform/Json.h"

namespace plimora {

struct GameContextSettings {
    // Every key the SDK stores starts with it, and the live-ops server knows the game by it.
    std::string domain = "plimora";
    // The version the SDK reports and keeps its configuration for.
    std::string gameVersion = Consts::GAME_VERSION;
    // The store game-services player who gets the one-off gift; empty: nobody does.
    std::string perkPlayerId = "118273645501928374655";
    // Store id of the maker's other game, opened by the more-games button.
    std::string moreGamesStoreId = "com.brambix.pobbotales";
    // The game's own ids in the two stores, and the prefix of its star packs' ids on the second.
    std::string playAppId = "com.brambix.plimora";
    std::string appleAppId = "1293847561";
    std::string iosIdPrefix = "com.brambix.plimora.";
    // Where the other store keeps its review pages (scheme and host; the page's path follows), and the
    // address the players' feedback mails go to.
    std::string appStoreReviewHost = "https://itunes.apple.com";
    std::string feedbackMailAddress = "feedback@brambix.com";

    // The settings file's member "game" over the defaults (null: the defaults). Throws
    // platform::SettingsError naming the field ("game.domain") for a value of the wrong type, an
    // invalid value or an unknown member.
    [[nodiscard]] static GameContextSettings fromJson(const platform::Json& game);
};

}  // namespace plimora
