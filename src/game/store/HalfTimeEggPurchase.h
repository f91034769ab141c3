// The one-off purchase of faster eggs: charges the coins or stars and marks it in the first world's
// record, which every later egg interval reads.
#pragma once

namespace plimora {

class HalfTimeEggPurchase {
  public:
    enum class Result {
        Bought,
        // Nothing charged: it was bought before (a second press, the offer and the store both open).
        AlreadyBought,
        // Nothing charged; the not-enough-stars popup is open.
        NotEnoughFunds,
    };

    HalfTimeEggPurchase() = delete;

    // "halfEggTime" is true in the record of world 0.
    [[nodiscard]] static bool isBought();
    [[nodiscard]] static int priceCoins();
    [[nodiscard]] static int priceStars();

    // Paid through Resources::trySpend. The charge, the mark and the save happen together, so a stored
    // document never holds one without the other.
    static Result buy(bool useStars);
};

}  // namespace plimora
