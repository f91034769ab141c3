// Readers of configuration values: numbers may come as numbers or decimal texts, switches count as
// true in the loose way the configuration was authored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace plimora {

class ConfigValue {
  public:
    using Json = platform::Json;

    // A finite number, or a text that is a whole decimal number ("1", " 2.5", "-3e2"); nothing else.
    [[nodiscard]] static std::optional<double> toNumber(const Json& value);
    // toNumber cut toward zero into int range; nothing when out of range.
    [[nodiscard]] static std::optional<int> toInt(const Json& value);
    // The member's number, or def when the member is missing, null or not a number (no log).
    [[nodiscard]] static double number(const Json& object, std::string_view key, double def);
    // A number of a stored document: nothing when the member is missing or null. Anything else that is
    // no number is damage: logged as an error naming the reader, and read as nothing too.
    [[nodiscard]] static std::optional<double> storedNumber(const Json& doc, std::string_view key,
                                                            std::string_view reader);
    [[nodiscard]] static int integer(const Json& object, std::string_view key, int def);
    // true, a number other than 0, a text that is not empty.
    [[nodiscard]] static bool isTrue(const Json& value);
    // The member or null when the object lacks it (or is not an object).
    [[nodiscard]] static const Json& member(const Json& object, std::string_view key);
    // The member exists, whatever its value.
    [[nodiscard]] static bool isPresent(const Json& object, std::string_view key);
    // A short JSON text of the value for log lines: never throws (bad UTF-8 is replaced), long texts are cut.
    [[nodiscard]] static std::string describe(const Json& value);
    // The list entry or null when out of range (or not a list).
    [[nodiscard]] static const Json& at(const Json& list, long long index);
};

}  // namespace plimora
