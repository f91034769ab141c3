// The creature store's special items: when the faster-eggs and the close-world rows are listed, where
// they stand below the teaser, and the faster-eggs offer after a level-up.
#include <memory>

#include "core/Log.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/store/CloseWorldButton.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "game/store/HalfTimeEggItem.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Both measures are in unscaled layout units and go through px() wherever they are used.
constexpr double kRowHeight = 222;
constexpr double kRowGap = 35;

int stateInt(const char* key) { return ConfigValue::integer(GameContext::gameState, key, 0); }

// Falls back to def, with an error logged, whenever the configured value doesn't convert to an
// int, so a damaged configuration changes a threshold but never stops the store.
int configInt(const char* key, int def) {
    const std::optional<int> value = ConfigValue::toInt(ConfigValue::member(GameContext::gConfig(), key));
    if (!value) {
        core::Log::error(std::string("CreaturesStore: configuration \"") + key +
                         "\" is not a whole number (" +
                         ConfigValue::describe(ConfigValue::member(GameContext::gConfig(), key)) +
                         "); using " + std::to_string(def));
        return def;
    }
    return *value;
}

}  // namespace

// The faster-eggs row is only taken away here; listing it is left to addHalfTimeEggItem. The
// close-world row goes both ways, and since due is read once, a single call either adds or removes
// it, never both.
void CreaturesStore::refreshSpecialItems() {
    if (halfTimeEggItem && HalfTimeEggItem::isBought()) removeHalfTimeEggItem();
    const bool due = shouldHaveCloseWorldItem();
    if (!closeWorldItem && due) addCloseWorldItem();
    if (closeWorldItem && !due) removeCloseWorldItem();
}

void CreaturesStore::reloadSpecialItems() {
    if (halfTimeEggItem) halfTimeEggItem->reload();
    if (closeWorldItem) closeWorldItem->update();
}

// Stacks the listed rows downwards from top and returns where the next thing may start; an absent
// row takes no room. With px() leaving values unchanged, top 100 and a faster-eggs row 222 high,
// the result is 100 + 222 + 35 = 357.
float CreaturesStore::layoutSpecialItems(float left, float top) {
    const float gap = px(kRowGap);
    if (halfTimeEggItem) {
        halfTimeEggItem->setXY(left, top);
        top += halfTimeEggItem->naturalHeight() + gap;
    }
    if (closeWorldItem && closeWorldItem->owner()) {
        closeWorldItem->setXY(left, top);
        top += closeWorldItem->naturalHeight() + gap;
    }
    return top;
}

bool CreaturesStore::hasNewSpecialItem() const {
    return halfTimeEggItem != nullptr && !HalfTimeEggItem::isBought();
}

bool CreaturesStore::shouldHasHalfTimeEggItem() const {
    return !HalfTimeEggItem::isBought() && !halfTimeEggItem &&
           stateInt("maxCreatureLevelReached") >= Consts::HALF_TIME_EGGS_LEVEL;
}

// With the default thresholds and no pack claimed, level 18 is needed, because the first test
// outweighs 6 * 0 + 12 = 12. With two packs claimed the second test decides: 6 * 2 + 12 = 24.
// Without a non-empty egg_image in the entry after the claimed count, no level is enough.
bool CreaturesStore::shouldHaveCloseWorldItem() const {
    const int claimed = stateInt("achievementsPacksClaimed");
    const int reached = stateInt("maxCreatureLevelReached");
    const Json& next = ConfigValue::at(GameContext::gWorldsConfig(), claimed + 1);
    const Json& eggImage = ConfigValue::member(next, "egg_image");
    if (!eggImage.is_string() || eggImage.get<std::string>().empty()) return false;
    return reached >= configInt("closeWorldItemStartIndex", 18) &&
           reached >= 6 * claimed + configInt("creaturesNeededToCloseWorldStoreItem", 12);
}

// The row has to exist before the offer, because the popup is built from the row's own two buy
// buttons.
void CreaturesStore::checkHalfTimeEggItem() {
    if (!shouldHasHalfTimeEggItem()) return;
    addHalfTimeEggItem();
    if (halfTimeEggItem) halfTimeEggItem->showPopup();
}

void CreaturesStore::addHalfTimeEggItem() {
    if (halfTimeEggItem) return;
    auto itemEntity = engine::Entity::create("store_item_half_time");
    auto& item = itemEntity->emplace<HalfTimeEggItem>(this);
    item.setXY(0.025f * naturalWidth(), 0);
    halfTimeEggItem = &item;
    // The scroller takes the entity over; halfTimeEggItem stays a plain pointer into it and must
    // be cleared when the entity is disposed.
    scroller().addChild(std::move(itemEntity));

    auto separatorEntity = engine::Entity::create("store_special_separator");
    auto& separator = separatorEntity->emplace<engine::ImageSprite>(
        GameContext::atlas ? GameContext::atlas->getTexture("Store_separator") : nullptr);
    separator.setXY(1.3f * item.x, 0);
    separator.setPointerEnabled(false);
    specialSeperator = &separator;
    // Needs both pointers set, as the row is placed relative to the separator.
    setSpecialItemXY();
    scroller().addChild(std::move(separatorEntity));
}

// The teaser's position must be final before this runs. With px() leaving values unchanged and the
// teaser at y 1000, the separator lands at 1277.5 and the row at 1333.
void CreaturesStore::setSpecialItemXY() {
    if (specialSeperator) specialSeperator->y = unknownItem->y + 1.25f * px(kRowHeight);
    if (halfTimeEggItem && specialSeperator)
        halfTimeEggItem->y = specialSeperator->y + 0.25f * px(kRowHeight);
}

void CreaturesStore::removeHalfTimeEggItem() {
    // Gone for good: a bought item never comes back, and an offer still open holds only a handle.
    for (engine::Sprite* sprite :
         {static_cast<engine::Sprite*>(halfTimeEggItem), static_cast<engine::Sprite*>(specialSeperator)})
        if (sprite && sprite->owner()) sprite->owner()->dispose();
    halfTimeEggItem = nullptr;
    specialSeperator = nullptr;
}

// No position is set here; layoutSpecialItems gives the row its place.
void CreaturesStore::addCloseWorldItem() {
    auto entity = engine::Entity::create("store_item_close_world");
    closeWorldItem = &entity->emplace<CloseWorldButton>();
    scroller().addChild(std::move(entity));
}

void CreaturesStore::removeCloseWorldItem() {
    if (closeWorldItem && closeWorldItem->owner()) closeWorldItem->owner()->dispose();
    // Cleared so that refreshSpecialItems can list the row again once it is due.
    closeWorldItem = nullptr;
}

}  // namespace plimora
