/*
 * Hands the typed queries their fallback straight back, without looking at the key or the pair
 * list. That list sits in one function-local static optional, which isDebugQuery and keyPairs fill
 * with an empty vector on demand.
 */
#include "common/DebugQuery.h"

namespace plimora {

std::optional<std::vector<std::pair<std::string, std::string>>>& DebugQuery::pairsStorage() {
    static std::optional<std::vector<std::pair<std::string, std::string>>> pairs;
    return pairs;
}

// Calling it again destroys the present list and builds a new empty one in its place.
void DebugQuery::init() { pairsStorage().emplace(); }

bool DebugQuery::isDebugQuery() {
    if (!pairsStorage()) init();
    return false;
}

const std::vector<std::pair<std::string, std::string>>& DebugQuery::keyPairs() {
    if (!pairsStorage()) init();
    return *pairsStorage();
}

std::optional<int> DebugQuery::getInt(std::string_view, std::optional<int> fallback) { return fallback; }
std::optional<double> DebugQuery::getFloat(std::string_view, std::optional<double> fallback) {
    return fallback;
}
std::optional<bool> DebugQuery::getBool(std::string_view, std::optional<bool> fallback) { return fallback; }
std::optional<std::string> DebugQuery::getString(std::string_view, std::optional<std::string> fallback) {
    return fallback;
}

}  // namespace plimora
