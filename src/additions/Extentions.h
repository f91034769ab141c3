// Finds the first record of a list whose fields match a pattern (the game's loose records are JSON, of
// the same kind as the configuration and the game-state document, so the answer is never a converted copy).
#pragma once

#include "platform/Json.h"

namespace plimora {

class Extentions {
  public:
    using Json = platform::Json;

    Extentions() = delete;

    // The first element of `list` whose every field named in `pattern` equals the pattern's value, compared
    // loosely (the number 3 matches the text "3"; a missing field matches null); else `fallback`.
    // An empty pattern matches the first element; a list that is not an array matches nothing.
    // The answer is the element itself, so an edit through it changes the list.
    static Json* findBy(Json& list, const Json& pattern, Json* fallback = nullptr);
    static const Json* findBy(const Json& list, const Json& pattern, const Json* fallback = nullptr);

    // The loose equality used by findBy.
    static bool looselyEqual(const Json& a, const Json& b);
};

}  // namespace plimora
