// One star pack's tile of the star-pack row: its picture, its stars and a buy button with the price.
// A press on the buy button waits under the "wait" spinner while billing runs the purchase.
#pragma once

#include <string>

#include "common/inAppPurchases/InAppPurchaseConfig.h"
#include "engine/ImageSprite.h"

namespace engine {
class TextSprite;
}

namespace plimora {

class Button;

class PurchaseItem : public engine::ImageSprite {
  public:
    explicit PurchaseItem(InAppPurchaseConfig record);

    // Sets the price text from the record as it is now; the price stays as it is until the next reload.
    void reload();
    // The store's price as shown: a ".00" that ends the amount goes, every other digit stays.
    [[nodiscard]] static std::string formatLocalPrice(const std::string& text);
    // The configured fallback price, "0.99 USD", as "0.99 $"; a code the sign table lacks shows "?".
    [[nodiscard]] static std::string formatConfigPrice(const std::string& text);
    void onBuyClicked();

    InAppPurchaseConfig data;
    std::string id;
    // Built when the tile is added to an entity; null before.
    Button* buyButton = nullptr;
    engine::TextSprite* priceText = nullptr;

  protected:
    void onAdded() override;
    void onStart() override;

  private:
    void addAmountTexts();
    void addPackPicture();
};

}  // namespace plimora
