/*
 * Builds a pack's record from one configuration entry and keeps the whole entry, from which the
 * later questions are answered.
 */
#include "common/inAppPurchases/InAppPurchaseConfig.h"

#include "core/Log.h"
#include "platform/JsonRead.h"

namespace plimora {

std::optional<InAppPurchaseConfig> InAppPurchaseConfig::fromEntry(const Json& entry, std::size_t index) {
    const auto id = platform::JsonRead::string(entry, "id");
    if (!id || id->empty()) {
        core::Log::error("configuration: in_app_purchases[" + std::to_string(index) +
                         "] has no product id; the pack is not offered");
        return std::nullopt;
    }
    InAppPurchaseConfig record;
    record.id = *id;
    record.entry = entry;
    return record;
}

InAppPurchaseConfig::Json InAppPurchaseConfig::field(std::string_view key) const {
    const Json* value = platform::JsonRead::find(entry, key);
    // A copy, so the result does not depend on the record living on.
    return value ? *value : Json();
}

bool InAppPurchaseConfig::isConsumable() const {
    // Compared as optionals: a missing purchase_type equals no text, so such a pack is not
    // consumable.
    return platform::JsonRead::string(entry, "purchase_type") == std::optional<std::string>("consume");
}

}  // namespace plimora
