/*
 * Converts loosely typed JSON into numbers, switches and members without throwing on a wrong type.
 * toNumber() decides what counts as a number, and toInt(), number(), integer() and storedNumber()
 * build on it, so a change there reaches them all. Lookups that find nothing answer a shared null,
 * which the converters then treat as no value.
 */
#include "game/ConfigValue.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Log.h"

namespace plimora {

namespace {
// Gives member() and at() something to refer to when there is no entry; it lives as long as the
// program, so the reference stays valid.
const ConfigValue::Json kNull = nullptr;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::optional<double> ConfigValue::toNumber(const Json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        if (std::isfinite(d)) return d;
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    // A blank text is no number, rather than 0.
    if (begin == end) return std::nullopt;
    const std::string trimmed = text.substr(begin, end - begin);
    // strtod alone would take "inf", "nan" and hex floats; a configuration number is plain decimal.
    for (char c : trimmed) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    char* stop = nullptr;
    const double d = std::strtod(trimmed.c_str(), &stop);
    // The whole text must be used up: "1-2" passes the character check, but strtod stops after the
    // 1, so it is refused. "1e999" overflows to infinity and is refused too.
    if (stop != trimmed.c_str() + trimmed.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> ConfigValue::toInt(const Json& value) {
    const auto d = toNumber(value);
    if (!d) return std::nullopt;
    // Cutting comes before the range check, so 2147483647.9 still fits as 2147483647. The check
    // must precede the cast, which is undefined for a value outside int.
    const double cut = std::trunc(*d);
    if (cut < -2147483648.0 || cut > 2147483647.0) return std::nullopt;
    return static_cast<int>(cut);
}

double ConfigValue::number(const Json& object, std::string_view key, double def) {
    return toNumber(member(object, key)).value_or(def);
}

std::optional<double> ConfigValue::storedNumber(const Json& doc, std::string_view key,
                                                std::string_view reader) {
    const Json& value = member(doc, key);
    if (value.is_null()) return std::nullopt;
    if (auto n = toNumber(value)) return n;
    core::Log::error(std::string(reader) + ": stored \"" + std::string(key) + "\" is no number (" +
                     describe(value) + "); the default stands in");
    return std::nullopt;
}

int ConfigValue::integer(const Json& object, std::string_view key, int def) {
    return toInt(member(object, key)).value_or(def);
}

// Only emptiness counts for a text, so "false" and "0" are both true. Null is false.
bool ConfigValue::isTrue(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        const double d = value.get<double>();
        // NaN compares unequal to 0 and would pass as true without the second test.
        return d != 0 && !std::isnan(d);
    }
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    // Lists and objects count as true, as any value that is there would.
    return value.is_array() || value.is_object();
}

// The result refers into the object passed in, so it must not be kept longer than that object.
const ConfigValue::Json& ConfigValue::member(const Json& object, std::string_view key) {
    if (!object.is_object()) return kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

// Tells a member that is null from one that is missing, which member() cannot do.
bool ConfigValue::isPresent(const Json& object, std::string_view key) {
    return object.is_object() && object.find(key) != object.end();
}

std::string ConfigValue::describe(const Json& value) {
    constexpr std::size_t kLimit = 200;
    // The replace handler matters: by default dump() throws on invalid UTF-8.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
    return text;
}

const ConfigValue::Json& ConfigValue::at(const Json& list, long long index) {
    if (!list.is_array() || index < 0 || static_cast<unsigned long long>(index) >= list.size()) return kNull;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace plimora
