/*
 * Makes one tile per configured star pack and lays them out in a row. The size is worked out in
 * the constructor, so a parent can centre the row before the tiles have entities.
 */
#include "game/store/Purchases.h"

#include <utility>

#include "common/inAppPurchases/InAppPurchases.h"
#include "engine/Entity.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/store/PurchaseItem.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

Purchases::Purchases() {
    for (const auto& record : InAppPurchases::config) {
        pending_.push_back(std::make_unique<PurchaseItem>(record));
        items.push_back(pending_.back().get());
    }
    // Without packs, both sizes stay 0.
    if (items.empty()) return;
    const auto step = static_cast<float>(TILE_STEP * Consts::SIZE_MULTIPLIER);
    const auto count = static_cast<float>(items.size());
    // With four tiles 240 wide and a step of 255, the row is 3 * 255 + 240 = 1005 wide.
    width = step * (count - 1) + items.front()->naturalWidth();
    height = items.front()->naturalHeight();
}

// Defined here because destroying the held tiles needs the complete PurchaseItem type, which the
// header just declares.
Purchases::~Purchases() = default;

void Purchases::onAdded() {
    engine::Sprite::onAdded();
    const auto step = static_cast<float>(TILE_STEP * Consts::SIZE_MULTIPLIER);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        auto entity = engine::Entity::create("purchase_item_" + pending_[i]->id);
        auto& tile = entity->add(std::move(pending_[i]));
        tile.setXY(step * static_cast<float>(i), 0);
        owner()->addChild(std::move(entity));
    }
    pending_.clear();
}

}  // namespace plimora
