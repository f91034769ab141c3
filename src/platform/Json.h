// The dynamic document type used across the game; key order is kept because the records it writes depend on
// it.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
using Json = nlohmann::ordered_json;
}  // namespace platform
