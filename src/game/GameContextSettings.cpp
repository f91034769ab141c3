/*
 * Turns the member "game" of the settings into a GameContextSettings by walking one table of
 * fields. Each row ties a key to the member it fills, an optional check and the wording for a
 * refusal. The first bad value throws, so a caller gets either a complete object or none. A new
 * setting needs its row in the table, or its key is refused as unknown.
 */
#include "game/GameContextSettings.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/JsonRead.h"
#include "platform/Settings.h"

namespace plimora {

namespace {

using platform::Json;
using platform::JsonRead;
using platform::SettingsError;

// Compares ASCII ranges directly, so the result depends on no locale and a negative char is simply
// refused.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The member pointer lets one loop write to any of the text members.
struct TextField {
    const char* key;
    std::string GameContextSettings::*target;
    // Empty: any text.
    std::function<bool(const std::string&)> valid;
    // Completes the sentence "must be ..." in the error; unused where `valid` is empty.
    const char* what;
};

const TextField kFields[] = {
    {"domain", &GameContextSettings::domain,
     [](const std::string& s) {
         return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), isAlnum);
     },
     "a plain word"},
    {"gameVersion", &GameContextSettings::gameVersion, [](const std::string& s) { return !s.empty(); },
     "a version text"},
    {"perkPlayerId", &GameContextSettings::perkPlayerId,
     [](const std::string& s) {
         return s.empty() || (s.size() == 21 && std::all_of(s.begin(), s.end(), isDigit));
     },
     "21 decimal digits (or empty for none)"},
    {"moreGamesStoreId", &GameContextSettings::moreGamesStoreId, {}, ""},
    {"playAppId", &GameContextSettings::playAppId, {}, ""},
    {"appleAppId", &GameContextSettings::appleAppId,
     [](const std::string& s) { return std::all_of(s.begin(), s.end(), isDigit); }, "decimal digits"},
    {"iosIdPrefix", &GameContextSettings::iosIdPrefix, {}, ""},
    {"appStoreReviewHost", &GameContextSettings::appStoreReviewHost,
     [](const std::string& s) { return s.rfind("https://", 0) == 0 && s.size() > 8 && s.back() != '/'; },
     "an https address without a trailing slash"},
    {"feedbackMailAddress", &GameContextSettings::feedbackMailAddress,
     [](const std::string& s) {
         const auto at = s.find('@');
         return at != std::string::npos && at > 0 && at + 1 < s.size() &&
                s.find_first_of("?&# ", 0) == std::string::npos;
     },
     "a mail address"},
};

}  // namespace

GameContextSettings GameContextSettings::fromJson(const Json& game) {
    GameContextSettings settings;
    if (game.is_null()) return settings;
    if (!game.is_object()) throw SettingsError("game", "must be an object");
    std::set<std::string> known;
    for (const auto& field : kFields) {
        // Recorded before the value is looked at, so a key set to null still counts as known in
        // the check below.
        known.insert(field.key);
        const Json* value = JsonRead::find(game, field.key);
        if (!value || value->is_null()) continue;  // keeps the default
        const std::string name = std::string("game.") + field.key;
        const auto text = JsonRead::string(game, field.key);
        if (!text) throw SettingsError(name, "must be a text");
        if (field.valid && !field.valid(*text))
            throw SettingsError(name, std::string("must be ") + field.what);
        // Reached after the checks, so the default is replaced by an accepted text alone.
        settings.*field.target = *text;
    }
    // A misspelt setting must not pass silently.
    for (const auto& [key, value] : game.items()) {
        if (!known.count(key)) throw SettingsError("game." + key, "unknown setting");
    }
    return settings;
}

}  // namespace plimora
