#include "additions/Extentions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace plimora {

namespace {

// The number a value stands for in a loose comparison, if any: numbers, booleans and decimal texts.
std::optional<double> asNumber(const Extentions::Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    std::size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    if (begin == end) return 0.0;  // an empty text counts as 0, as in the game's scripts
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + end, value);
    if (ec != std::errc() || ptr != s.data() + end) return std::nullopt;
    return value;
}

}  // namespace

bool Extentions::looselyEqual(const Json& a, const Json& b) {
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    if (a.is_string() && b.is_string()) return a == b;
    if (a.is_structured() || b.is_structured()) return a == b;
    const auto x = asNumber(a), y = asNumber(b);
    return x && y && *x == *y;
}

const Extentions::Json* Extentions::findBy(const Json& list, const Json& pattern, const Json* fallback) {
    if (!list.is_array()) return fallback;
    for (const auto& element : list) {
        bool matches = true;
        if (pattern.is_object()) {
            for (const auto& [key, wanted] : pattern.items()) {
                const auto it = element.is_object() ? element.find(key) : element.end();
                const Json& have = (element.is_object() && it != element.end()) ? *it : nullptr;
                if (!looselyEqual(have, wanted)) {
                    matches = false;
                    break;
                }
            }
        }
        if (matches) return &element;
    }
    return fallback;
}

Extentions::Json* Extentions::findBy(Json& list, const Json& pattern, Json* fallback) {
    // The list is the caller's own, not const: the match may be handed back for editing.
    const auto* found = findBy(std::as_const(list), pattern, fallback);
    return const_cast<Json*>(found);
}

}  // namespace plimora
