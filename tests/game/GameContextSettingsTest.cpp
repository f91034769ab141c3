/*
 * Checks how GameContextSettings::fromJson turns the game section of the settings into a filled
 * structure. Fields start from their defaults, a named value replaces its default once it passes
 * that field's check, and a bad value stops the reading with a SettingsError that carries the
 * field's dotted path.
 */
#include <gtest/gtest.h>

#include "game/Consts.h"
#include "game/GameContextSettings.h"
#include "platform/Settings.h"

namespace plimora {
namespace {

using platform::Json;

TEST(GameContextSettings, DefaultsAreTheShippedIds) {
    // A missing section may arrive as null or as an empty object, and both must give the same
    // defaults.
    for (const Json& none : {Json(nullptr), Json::object()}) {
        const auto s = GameContextSettings::fromJson(none);
        EXPECT_EQ(s.domain, "plimora");
        EXPECT_EQ(s.gameVersion, Consts::GAME_VERSION);
        EXPECT_EQ(s.perkPlayerId, "118273645501928374655");
        EXPECT_EQ(s.moreGamesStoreId, "com.brambix.pobbotales");
        EXPECT_EQ(s.playAppId, "com.brambix.plimora");
        EXPECT_EQ(s.appleAppId, "1293847561");
        EXPECT_EQ(s.iosIdPrefix, "com.brambix.plimora.");
        EXPECT_EQ(s.appStoreReviewHost, "https://itunes.apple.com");
        EXPECT_EQ(s.feedbackMailAddress, "feedback@brambix.com");
    }
}

// Null and the empty string differ: null keeps the default, while an empty perkPlayerId is taken
// as given. The domain and the version do not allow an empty value, as the table of refusals below
// shows.
TEST(GameContextSettings, TheFileSetsWhatItNames) {
    const auto s = GameContextSettings::fromJson(Json{{"domain", "plimoratest"},
                                                      {"gameVersion", "1.2.7"},
                                                      {"perkPlayerId", ""},
                                                      {"moreGamesStoreId", "com.example.other"},
                                                      {"appleAppId", nullptr},
                                                      {"appStoreReviewHost", "https://store.example"},
                                                      {"feedbackMailAddress", "hello@example.org"}});
    EXPECT_EQ(s.domain, "plimoratest");
    EXPECT_EQ(s.gameVersion, "1.2.7");
    EXPECT_TRUE(s.perkPlayerId.empty()) << "nobody gets the gift";
    EXPECT_EQ(s.moreGamesStoreId, "com.example.other");
    EXPECT_EQ(s.appleAppId, "1293847561") << "null keeps the default";
    EXPECT_EQ(s.playAppId, "com.brambix.plimora") << "unnamed fields keep their defaults";
    EXPECT_EQ(s.appStoreReviewHost, "https://store.example");
    EXPECT_EQ(s.feedbackMailAddress, "hello@example.org");
}

TEST(GameContextSettings, InvalidValuesAreRefusedNamingTheField) {
    struct Case {
        Json game;
        const char* field;
    };
    // Covers a section of the wrong type, values of the wrong type or form, and a key that is no
    // known field. The last is refused too, so a misspelt name cannot silently leave a default in
    // force.
    const Case cases[] = {
        {Json::array(), "game"},
        {Json("plimora"), "game"},
        {Json{{"domain", "../etc"}}, "game.domain"},
        {Json{{"domain", ""}}, "game.domain"},
        {Json{{"domain", 5}}, "game.domain"},
        {Json{{"gameVersion", ""}}, "game.gameVersion"},
        {Json{{"perkPlayerId", "12ab"}}, "game.perkPlayerId"},
        {Json{{"appleAppId", "12a"}}, "game.appleAppId"},
        {Json{{"playAppId", true}}, "game.playAppId"},
        // Both end up in addresses the phone opens: a stray part would change what opens.
        {Json{{"appStoreReviewHost", "http://store.example"}}, "game.appStoreReviewHost"},
        {Json{{"appStoreReviewHost", "https://store.example/"}}, "game.appStoreReviewHost"},
        {Json{{"feedbackMailAddress", "nobody"}}, "game.feedbackMailAddress"},
        {Json{{"feedbackMailAddress", "a@b.org?cc=x@y.org"}}, "game.feedbackMailAddress"},
        {Json{{"domian", "plimora"}}, "game.domian"},
    };
    for (const auto& c : cases) {
        // Caught by hand because the field inside the exception is compared as well. The failure
        // after the call is reached only when nothing was thrown, and an exception of another type
        // is not caught here and fails the test.
        try {
            (void)GameContextSettings::fromJson(c.game);
            ADD_FAILURE() << c.game.dump() << " was accepted";
        } catch (const platform::SettingsError& e) {
            EXPECT_EQ(e.field(), c.field) << c.game.dump();
        }
    }
}

}  // namespace
}  // namespace plimora
