// One star pack: its configuration entry as it came, and what the store said of it in this run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace plimora {

struct InAppPurchaseConfig {
    using Json = platform::Json;

    // The store's product id; the key of every look-up.
    std::string id;
    // The configuration's entry ("name", "value", "price", "image", "purchase_type"), never changed by
    // billing: the store's prices below stay out of the configuration, which the SDK stores.
    Json entry = Json::object();
    // The store's formatted price in the player's currency and its currency code, once the details came.
    std::optional<std::string> localPrice;
    std::optional<std::string> currency;
    // Set on the records of a successful purchase and of the inventory: the purchase's token (its
    // receipt's identity).
    std::string purchaseToken;

    // The record of one entry of the configuration's list; nothing, with an error naming the entry,
    // when it has no text "id".
    [[nodiscard]] static std::optional<InAppPurchaseConfig> fromEntry(const Json& entry, std::size_t index);
    // The entry's member, or null when it has none.
    [[nodiscard]] Json field(std::string_view key) const;
    // "purchase_type" "consume": bought again and again, consumed after each purchase.
    [[nodiscard]] bool isConsumable() const;
};

}  // namespace plimora
