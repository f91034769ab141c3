/*
 * Turns text into a Json document and reads typed members from it, giving an empty result instead
 * of an exception when something does not fit. Nesting is measured on the raw text before the
 * parser sees it. The typed readers look the key up, then check the stored type before taking the
 * value, so a missing key and a wrong type look the same to the caller.
 */
#include "platform/JsonRead.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/Log.h"

namespace platform {

std::optional<Json> JsonRead::parse(std::string_view text, std::string_view source) {
    if (!textWithinDepth(text)) {
        core::Log::error(std::string(source) + ": refused, nested deeper than " + std::to_string(MAX_DEPTH) +
                         " levels");
        return std::nullopt;
    }
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        core::Log::error(std::string(source) + ": not JSON");
        return std::nullopt;
    }
    return document;
}

bool JsonRead::textWithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside strings do not count: {"a":"[["} is one level deep. The escaped flag
        // keeps \" from ending the string early.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool JsonRead::withinDepth(const Json& value, int maxDepth) {
    // An explicit stack replaces recursion. The root starts at level 1 and scalars are skipped, so
    // [[1]] passes with maxDepth 2, just as its text does.
    std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        // Copied, not bound by reference, because pop_back destroys the entry.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth > maxDepth) return false;
        for (const Json& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

const Json* JsonRead::find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // The pointer leads into object, so it holds only while object lives unchanged.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> JsonRead::string(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> JsonRead::boolean(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::int64_t> JsonRead::int64(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) return std::nullopt;
    // Tested first because is_number_integer is also true for unsigned values: 9223372036854775808
    // would otherwise wrap to a negative number.
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    // A value written as 3.0 is stored as floating point and ends here, although it is whole.
    return std::nullopt;
}

std::optional<int> JsonRead::int32(const Json& object, std::string_view key) {
    const auto wide = int64(object, key);
    if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*wide);
}

std::optional<double> JsonRead::number(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    // Whole numbers are accepted too and converted; beyond 2^53 they may lose their last digits.
    const double d = value->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace platform
