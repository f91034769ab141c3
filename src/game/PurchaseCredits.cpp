/*
 * Looks up and records purchase tokens as a plain list inside the shared game-state document,
 * where a missing or malformed list counts as empty.
 */
#include "game/PurchaseCredits.h"

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"

namespace plimora {

namespace {

using Json = platform::Json;

}  // namespace

bool PurchaseCredits::contains(const std::string& token) {
    const Json& list = ConfigValue::member(GameContext::gameState, KEY);
    if (!list.is_array()) return false;
    for (const Json& entry : list)
        if (entry.is_string() && entry.get_ref<const std::string&>() == token) return true;
    return false;
}

void PurchaseCredits::add(const std::string& token,
                          const std::function<bool(const std::string&)>& stillNeeded) {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    const Json& stored = ConfigValue::member(doc, KEY);
    if (!stored.is_null() && !stored.is_array())
        core::Log::error("game state: the credited purchases are " + ConfigValue::describe(stored) +
                         ", not a list; the list starts anew");
    // Built apart from the document, because stored refers into it and has to stay readable until
    // the loop is done.
    Json kept = Json::array();
    if (stored.is_array()) {
        for (const Json& entry : stored) {
            if (!entry.is_string()) continue;
            const auto& text = entry.get_ref<const std::string&>();
            // The token is left out here and appended once below, so adding it twice keeps one
            // entry. An empty stillNeeded keeps all other strings.
            if (text != token && (!stillNeeded || stillNeeded(text))) kept.push_back(entry);
        }
    }
    kept.push_back(token);
    doc[std::string(KEY)] = std::move(kept);
}

}  // namespace plimora
