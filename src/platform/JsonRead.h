// Checked reading of outside JSON (settings, stored records, configuration files, server replies):
// parsing refuses deep nesting before it can overflow the stack, and members are read only after
// their presence and type are checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace platform {

class JsonRead {
  public:
    // Deeper documents are refused: dumping or copying them recurses once per level.
    static constexpr int MAX_DEPTH = 256;

    // The document, or nothing (with an error naming `source`) when the text is not JSON or nests
    // deeper than MAX_DEPTH.
    [[nodiscard]] static std::optional<Json> parse(std::string_view text, std::string_view source);
    // Whether the text's arrays and objects nest at most maxDepth deep; strings are skipped.
    [[nodiscard]] static bool textWithinDepth(std::string_view text, int maxDepth = MAX_DEPTH);
    // The same for a value built in memory (iterative, so any depth is safe to ask about).
    [[nodiscard]] static bool withinDepth(const Json& value, int maxDepth = MAX_DEPTH);

    // The member, or nullptr when `object` is not an object or lacks the key.
    [[nodiscard]] static const Json* find(const Json& object, std::string_view key);
    // The member's value when present and of the type; nothing otherwise (no log).
    [[nodiscard]] static std::optional<std::string> string(const Json& object, std::string_view key);
    [[nodiscard]] static std::optional<bool> boolean(const Json& object, std::string_view key);
    // Whole numbers only, in range of the type.
    [[nodiscard]] static std::optional<std::int64_t> int64(const Json& object, std::string_view key);
    [[nodiscard]] static std::optional<int> int32(const Json& object, std::string_view key);
    // Any finite number.
    [[nodiscard]] static std::optional<double> number(const Json& object, std::string_view key);
};

}  // namespace platform
