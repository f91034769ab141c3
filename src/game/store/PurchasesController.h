// Credits the star packs billing reports as bought: the stars, the buyer count that ends interstitials,
// a save at once, and the "purchase claimed popup" once the waiting popups are gone. At start it claims
// the packs the store still lists as owned that were never credited.
#pragma once

#include "common/inAppPurchases/InAppPurchaseConfig.h"
#include "core/Signal.h"

namespace plimora {

class PurchasesController {
  public:
    // Listens to billing from now on; an earlier controller stops listening, so that a purchase is
    // credited by one controller only.
    PurchasesController();
    ~PurchasesController();
    PurchasesController(const PurchasesController&) = delete;
    PurchasesController& operator=(const PurchasesController&) = delete;

    void onPurchased(bool success, const InAppPurchaseConfig& product);
    void onConsumed(bool success, const InAppPurchaseConfig& product);
    // Credits every pack not credited yet (owned ones, and those whose credit was not saved in an earlier
    // run) and consumes the owned ones; a second check finds none of them again.
    void checkUnclaimedPurchases();
    static void showPopup(const InAppPurchaseConfig& product);

    [[nodiscard]] bool isListening() const { return purchased_.get().connected(); }

  private:
    void stopListening();

    core::ScopedConnection purchased_;
    core::ScopedConnection consumed_;
    static inline PurchasesController* listening_ = nullptr;
};

}  // namespace plimora
