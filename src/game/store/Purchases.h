// The star-pack row: one tile per star pack that billing knows, 255 design pixels apart, in the order of
// the configuration. The creature store and the not-enough-stars popup each centre one by its natural size.
#pragma once

#include <memory>
#include <vector>

#include "engine/Sprite.h"

namespace plimora {

class PurchaseItem;

class Purchases : public engine::Sprite {
  public:
    static constexpr double TILE_STEP = 255;

    // Makes the tiles of InAppPurchases::config; they go onto entities of their own when the row is added.
    Purchases();
    ~Purchases() override;

    [[nodiscard]] float naturalWidth() const override { return width; }
    [[nodiscard]] float naturalHeight() const override { return height; }
    [[nodiscard]] float getNaturalWidth() const { return width; }
    [[nodiscard]] float getNaturalHeight() const { return height; }

    // The tiles, in configuration order: held by the row until it is added, then each by its own entity.
    std::vector<PurchaseItem*> items;
    float width = 0;
    float height = 0;

  protected:
    void onAdded() override;

  private:
    std::vector<std::unique_ptr<PurchaseItem>> pending_;
};

}  // namespace plimora
