// Finds the first record of a list whose fields match a pattern (the game's loose records are JSON).
#pragma once

#include <nlohmann/json.hpp>

namespace plimora {

class Extentions {
  public:
    Extentions() = delete;

    // The first element of `list` whose every field named in `pattern` equals the pattern's value, compared
    // loosely (the number 3 matches the text "3"; a missing field matches null); else `fallback`.
    // An empty pattern matches the first element; a list that is not an array matches nothing.
    static nlohmann::json findBy(const nlohmann::json& list, const nlohmann::json& pattern,
                                 nlohmann::json fallback = nullptr);

    // The loose equality used by findBy.
    static bool looselyEqual(const nlohmann::json& a, const nlohmann::json& b);
};

}  // namespace plimora
