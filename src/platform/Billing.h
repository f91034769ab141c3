// The platform store's billing service: product details, owned purchases, purchase and consume.
#pragma once

#include <string>
#include <vector>

#include "core/Signal.h"

namespace platform {

struct ProductDetails {
    std::string productId;
    std::string price;     // formatted in the player's currency
    std::string currency;  // ISO currency code
};

struct OwnedPurchase {
    std::string productId;
    std::string receipt;    // the purchase's JSON text as the store gives it
    std::string signature;  // base64 RSA-SHA1 signature of receipt by the store's key for the app
};

class Billing {
  public:
    virtual ~Billing() = default;

    [[nodiscard]] virtual bool isSupported() = 0;
    // Answers ready or unsupported.
    virtual void start(const std::string& publicKey) = 0;
    // Answers detailsLoaded or detailsFailed; unknown ids are left out of the details.
    virtual void loadDetails(const std::vector<std::string>& productIds) = 0;
    // Answers inventoryLoaded or inventoryFailed.
    virtual void loadInventory() = 0;
    // Answers purchaseSucceeded (with the new purchase first) or purchaseFailed.
    virtual void purchase(const std::string& productId) = 0;
    // Answers consumed or consumeFailed.
    virtual void consume(const std::string& productId) = 0;

    core::Signal<> ready;
    core::Signal<> unsupported;
    core::Signal<const std::vector<ProductDetails>&> detailsLoaded;
    core::Signal<const std::string&> detailsFailed;
    core::Signal<const std::vector<OwnedPurchase>&> inventoryLoaded;
    core::Signal<const std::string&> inventoryFailed;
    core::Signal<const std::vector<OwnedPurchase>&> purchaseSucceeded;
    core::Signal<const std::string&, const std::string&>
        purchaseFailed;  // product id, reason ("cancelled" when the player backed out)
    core::Signal<const std::string&> consumed;
    core::Signal<const std::string&, const std::string&> consumeFailed;  // product id, reason
};

}  // namespace platform
