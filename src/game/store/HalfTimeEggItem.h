// The creature store's faster-eggs row: a one-off purchase after which eggs arrive at the shorter
// interval in every world, and the "half_time" offer that advertises it once it becomes due.
#pragma once

#include <string>

#include "game/store/CreaturesStoreItem.h"

namespace plimora {

class HalfTimeEggItem : public CreaturesStoreItem {
  public:
    // How long the offer waits after the popup stack empties or a world change ends.
    static constexpr int OFFER_RETRY_MS = 500;

    explicit HalfTimeEggItem(CreaturesStore* store);

    [[nodiscard]] static bool isBought();
    // Opens the offer, after any open popups and any running world change; never once bought.
    void showPopup();

    // Greyed once bought; no funds test.
    void reload() override;
    [[nodiscard]] int getPriceStars() const override;
    [[nodiscard]] double getPriceCoins() const override;
    [[nodiscard]] std::string getPerSec() const override;
    [[nodiscard]] std::string getName() const override;
    [[nodiscard]] engine::TexturePtr getImage() const override;
    [[nodiscard]] std::string getBought() const override;
    // Charges and marks the purchase, then shows the check mark. Nothing when bought already.
    bool buy(bool useStars) override;
    // Faster eggs are no creature: nothing arrives in a world.
    bool addToGame() override;

    // The check mark shown after the purchase; null before.
    engine::ImageSprite* _vImage = nullptr;

  protected:
    void onAdded() override;
};

}  // namespace plimora
