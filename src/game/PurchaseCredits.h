// The star-pack purchases the game-state document has credited, by purchase token: kept in the document
// itself, so that a pack's stars and the record of their credit reach the disk in one save.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plimora {

class PurchaseCredits {
  public:
    PurchaseCredits() = delete;

    // Game-state key: a list of purchase tokens.
    static constexpr std::string_view KEY = "creditedPurchases";

    [[nodiscard]] static bool contains(const std::string& token);
    // Records the token, after dropping the tokens stillNeeded refuses (purchases consumed since), so the
    // list keeps only what the store may still hand back.
    static void add(const std::string& token, const std::function<bool(const std::string&)>& stillNeeded);
};

}  // namespace plimora
