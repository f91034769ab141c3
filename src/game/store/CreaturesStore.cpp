/*
 * Builds the creature store once and keeps it for repeated openings. Its list has one row per
 * creature level, then a teaser for the unknown next one, then the special items. The highest
 * level the player has reached sets maxCreatureLevelInStore; reloadItems adds rows up to it, lays
 * the list out and computes scrollMaxY, on which scrollTo depends. Whether something new is on
 * sale is kept in hasNewItem and passed to watchers through two signals. installInto gives the
 * rest of the game its way in.
 */
#include "game/store/CreaturesStore.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "additions/FontPlus.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Pointer.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/PopUpComposer.h"
#include "game/StoreHooks.h"
#include "game/store/CreaturesStoreItem.h"
#include "game/store/PurchaseItem.h"
#include "game/store/Purchases.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// An item's layout height and the gap below each row.
constexpr double kRowHeight = 222;
// Height and gap add up to 257, the distance reloadItems keeps between the tops of two rows.
constexpr double kRowGap = 35;

engine::TexturePtr mainTexture(const std::string& name) {
    // A store without its pictures is of no use, so this throws instead of returning null. make
    // tests for the atlas beforehand.
    if (!GameContext::atlas) throw std::runtime_error("CreaturesStore: the main atlas is not loaded");
    return GameContext::atlas->getTexture(name);
}

engine::ImageSprite& addImage(engine::Entity& parent, const char* name, const std::string& picture) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::ImageSprite>(mainTexture(picture));
    parent.addChild(std::move(entity));
    return sprite;
}

void showStore() {
    CreaturesStore* store = GameScene::creaturesStore();
    if (!store || !store->popup) {
        core::Log::info("CreaturesStore: the store could not be built; nothing opens");
        return;
    }
    store->popup->show();
}

}  // namespace

// ---- Building

std::shared_ptr<CreaturesStore> CreaturesStore::make() {
    if (!PopupManager::instance() || !GameContext::atlas) {
        core::Log::error("CreaturesStore: the store needs the popup stack and the main atlas; none is built");
        return nullptr;
    }
    auto entity = engine::Entity::create("store");
    auto& store = entity->emplace<CreaturesStore>(mainTexture("shop_bg"));
    // build works through owner(), so it is called when the component already sits on its entity.
    store.build();
    // Taken before the entity is moved into the popup stack, because the deleter below needs a way
    // to find it again.
    core::Handle<engine::Entity> handle = entity->handle();
    PopupManager::instance()->adopt(std::move(entity));
    // The popup stack keeps the entity while the store is closed; letting the store go disposes it.
    return {&store, [handle](CreaturesStore*) {
                // The deleter never deletes the store itself, which belongs to its entity. It
                // disposes that entity, or does nothing if the entity has gone already.
                if (engine::Entity* e = handle.get()) e->dispose();
            }};
}

CreaturesStore::CreaturesStore(engine::TexturePtr background) : engine::ImageSprite(std::move(background)) {}

CreaturesStore::~CreaturesStore() {
    // The test leaves the pointer alone when another store has taken this one's place.
    if (instance == this) instance = nullptr;
}

// The order matters. The list's height is what the header leaves over, the scroll thumb reads the
// list's clip, and the teaser has to exist before the first reloadItems because each added row
// moves it.
void CreaturesStore::build() {
    instance = this;
    engine::Entity& self = *owner();
    // Read once, so header, title and purchase tiles agree with each other for the life of this
    // store.
    isPurchaseExist = InAppPurchases::isInitiated;
    if (isPurchaseExist) {
        addImage(self, "store_header", "store_bg_top_purchase").setXY(0, 0);
        headerHeight_ = static_cast<float>(mainTexture("store_bg_top_purchase")->height());
    } else {
        headerHeight_ = px(225);
    }
    const float d = isPurchaseExist ? px(30) : 0;
    const char* title = isPurchaseExist ? "SHOP" : "STORE";
    addTitle(title, px(350) + d, px(65));

    popup = &self.emplace<Popup>("store", &PopupAnimation::fadeIn, PopupAnimationFn{});
    // The popup outlives its closing, so the same rows and connections serve the next opening.
    popup->isDisposeWhenClose = false;
    popup->opening.connect([this](Popup*) { onOpening(); });
    popup->closed.connect([this](Popup*) { onClosed(); });

    items.clear();
    addCloseButton();
    addList();
    addScrollThumb();
    addMoreGamesLink();

    auto teaser = engine::Entity::create("store_item_unknown");
    unknownItem = &teaser->emplace<CreaturesStoreItem>(this, 0, true);
    scroller().addChild(std::move(teaser));

    maxCreatureLevelInStore = 0;
    // The connection below reports later changes only, so the level reached so far is applied by
    // hand.
    checkMaxCreatureLevelInStore(GameContext::maxCreatureLevelReached.get(), 0);
    maxLevelWatch_ = GameContext::maxCreatureLevelReached.changed.connect(
        [this](const int& now, const int& before) { checkMaxCreatureLevelInStore(now, before); });

    makeIncentivizedAd();
    if (shouldHasHalfTimeEggItem()) addHalfTimeEggItem();
    if (isPurchaseExist) addPurchases();
    if (shouldHaveCloseWorldItem()) addCloseWorldItem();
    // Comes after the special items, which have to be counted in the layout. The scrollTo(0) below
    // in turn needs the scrollMaxY computed here.
    reloadItems();
    connectDragScrolling();
    scrollTo(0);
}

void CreaturesStore::addTitle(const char* text, float left, float top) {
    engine::Entity& self = *owner();
    const std::pair<const std::shared_ptr<FontPlus>*, float> layers[] = {
        {&GameContext::newFontLuckiestGuyTitleShadow, px(3)}, {&GameContext::newFontLuckiestGuyTitle, 0}};
    // The shadow first, 3 to the left and 6 above.
    for (const auto& [font, shift] : layers) {
        // The fonts are reached through pointers to the context's shared pointers, and an unloaded
        // one is still empty at this point.
        if (!*font) throw std::runtime_error("CreaturesStore: the fonts are not loaded");
        auto entity = engine::Entity::create(shift > 0 ? "store_title_shadow" : "store_title");
        auto& sprite = entity->emplace<engine::TextSprite>(*font, text);
        sprite.setPointerEnabled(false);
        sprite.setXY(left - shift, top - 2 * shift);
        self.addChild(std::move(entity));
    }
}

void CreaturesStore::addCloseButton() {
    closeBtn = &addImage(*owner(), "store_close", "close_button");
    closeBtn->setXY(0.83f * naturalWidth(), 0.025f * naturalHeight());
    // Reacts to the press itself, without waiting for the release.
    closeBtn->pointerDown.connect([this](const engine::PointerEvent&) {
        if (auto* context = GameContext::current()) context->playSound("button_click");
        if (popup) popup->close();
    });
}

void CreaturesStore::addList() {
    // The list takes what the header leaves: below the plain header that is 1544 - 225 = 1319
    // layout units.
    clipHeight_ = px(1544) - headerHeight_;
    // Two sprites share the work: the outer one stays in place and clips, the inner one carries
    // the rows and is moved by its anchor.
    auto display = engine::Entity::create("store_list");
    displaySprite = &display->emplace<engine::Sprite>();
    displaySprite->setClip(engine::Rect{0, 0, px(960), clipHeight_});
    displaySprite->setXY(0, headerHeight_ - px(30));
    auto scrollerEntity = engine::Entity::create("store_scroller");
    scrollerSprite = &scrollerEntity->emplace<engine::Sprite>();
    display->addChild(std::move(scrollerEntity));
    owner()->addChild(std::move(display));
}

void CreaturesStore::addScrollThumb() {
    const float clipY = displaySprite->clip()->y;
    scrollImage = &addImage(*owner(), "store_scroll", "Store_scroll");
    scrollImage->setXY(0.937f * naturalWidth(), clipY);
    scrollImage->setPointerEnabled(false);
    scrollImageMinY = clipY;
    // The thumb's own height is taken off, so at the end of its way its lower edge meets the end
    // of the track and doesn't run past it.
    scrollImageMaxY = clipHeight_ - clipY - scrollImage->naturalHeight();
}

void CreaturesStore::addMoreGamesLink() {
    // The start-up loads the links before play; a store built without them (a play scene booted alone)
    // simply has no link.
    if (!GameContext::linksAtlas) {
        core::Log::info("CreaturesStore: no links atlas; the store shows no more-games link");
        return;
    }
    auto link = GameContext::getLinkBtn("store");
    if (auto* sprite = link->sprite()) sprite->setXY(0.5f * naturalWidth(), 0.935f * naturalHeight());
    owner()->addChild(std::move(link));
}

void CreaturesStore::addPurchases() {
    auto row = engine::Entity::create("store_purchases");
    purchaseItems = &row->emplace<Purchases>();
    purchaseItems->setAnchor(purchaseItems->naturalWidth() / 2, purchaseItems->naturalHeight() / 2);
    purchaseItems->setXY(0.5f * naturalWidth() - px(8), px(408));
    owner()->addChild(std::move(row));
}

engine::Entity& CreaturesStore::scroller() const { return *scrollerSprite->owner(); }

// ---- Opening and closing

void CreaturesStore::onOpening() {
    // Rows and special items are brought up to date first, because the scroll to the end below
    // uses the length they give the list.
    refreshSpecialItems();
    reloadItems();
    setAdItem(true);
    addTooltip();
    // The store opens at the end of the list, where the highest creatures, the teaser and the
    // special items are.
    scrollTo(scrollMaxY);
}

void CreaturesStore::onClosed() {
    // Closing the store counts as having seen its news, so watchers are told that nothing is new.
    hasNewItem = false;
    onNewItemBought.emit();
}

void CreaturesStore::onRemoved() {
    // The level and the pointer don't belong to the store, and the functions connected to them
    // hold a plain pointer to it. They are cut off here so that none runs after its removal.
    maxLevelWatch_.dispose();
    dragMove_.dispose();
    dragUp_.dispose();
    watchers_.clear();
    if (instance == this) instance = nullptr;
    engine::ImageSprite::onRemoved();
    if (engine::Entity* entity = owner()) entity->dispose();
}

// ---- The list

int CreaturesStore::highestLevelOnSale() {
    // get_maxWorld is used as a count here, so the last world's entry is one below it.
    const Json& last = ConfigValue::at(GameContext::gWorldsConfig(), GameContext::get_maxWorld() - 1);
    const auto bound = ConfigValue::toInt(ConfigValue::member(last, "max_creature_level"));
    // A missing bound, or -1, means no limit from the configuration; the level in the store then
    // decides alone.
    return bound && *bound != -1 ? *bound : std::numeric_limits<int>::max();
}

void CreaturesStore::reloadItems() {
    const int highest = std::min(maxCreatureLevelInStore, highestLevelOnSale());
    // Row numbers equal levels, so the list's size is the next level to add. With rows 0 to 2
    // present and 5 as the highest, this adds 3, 4 and 5. No row is removed when the bound falls.
    for (int level = static_cast<int>(items.size()); level <= highest; ++level) addItem(level);

    for (CreaturesStoreItem* item : items) item->reload();
    reloadSpecialItems();
    if (purchaseItems)
        for (PurchaseItem* tile : purchaseItems->items) tile->reload();

    const float left = px(25);
    const float step = px(kRowHeight + kRowGap);
    float top = px(25);
    for (CreaturesStoreItem* item : items) {
        // Lays out all rows afresh, replacing the places that addItem gave them.
        item->setXY(left, top);
        top += step;
    }
    unknownItem->setXY(left, top);
    top += step;
    top = layoutSpecialItems(left, top);
    // Zero stands for a list that fits and doesn't scroll. A list 1500 high in a window of 1319
    // gives 181.
    scrollMaxY = top < clipHeight_ ? 0 : top - clipHeight_;
}

void CreaturesStore::addItem(int level) {
    auto entity = engine::Entity::create("store_item_" + std::to_string(level));
    auto& item = entity->emplace<CreaturesStoreItem>(this, level);
    item.bought.connect(
        [this](CreaturesStoreItem* which, bool withStars) { onItemBought(which, withStars); });
    // The index in items has to equal the level, because reloadItems finds the next level from the
    // size.
    items.push_back(&item);

    const float h = item.naturalHeight();
    const auto n = static_cast<float>(level);
    // A first place until the list is laid out, with rows 1.25 heights apart: level 2 gets 3.5
    // heights and level 3 gets 4.75. The teaser moves to the place after it.
    item.setXY(0.025f * naturalWidth(), h * (n + 1) + h / 4 * n);
    unknownItem->setXY(0.025f * naturalWidth(), h * (n + 2) + h / 4 * (n + 1));
    scroller().addChild(std::move(entity));
    if (halfTimeEggItem) setSpecialItemXY();
}

void CreaturesStore::onItemBought(CreaturesStoreItem* item, bool withStars) {
    static_cast<void>(item);
    static_cast<void>(withStars);
    // Any purchase ends the hint, whichever creature was bought and whatever it was paid with.
    removeTooltip();
}

// ---- Scrolling

void CreaturesStore::connectDragScrolling() {
    // Presses anywhere in the store reach it, items included.
    pointerDown.connect([this](const engine::PointerEvent& down) {
        engine::Pointer& pointer = engine::Engine::current().pointer();
        dragY_ = down.viewY;
        dragMove_ = pointer.move.connect([this](const engine::PointerEvent& move) {
            // The finger moves in view units and the list in scaled ones. At a scale of 0.5, a
            // finger going up by 50 scrolls the list on by 100.
            scrollTo(scrollerSprite->anchorY.get() + (dragY_ - move.viewY) / static_cast<float>(Main::scale));
            // Each move is measured from the previous one. Movement beyond an end of the list is
            // therefore not stored up, and turning back scrolls at once.
            dragY_ = move.viewY;
        });
        // Moves are followed only until the pointer is released, wherever that happens.
        dragUp_ = pointer.up.connectOnce([this](const engine::PointerEvent&) { dragMove_.dispose(); });
    });
}

void CreaturesStore::scrollTo(float target) {
    // Besides hiding the thumb, this keeps the division by scrollMaxY below from dividing by zero.
    if (scrollMaxY == 0) {
        scrollImage->setVisible(false);
        for (CreaturesStoreItem* item : items) item->setVisible(true);
        return;
    }
    scrollImage->setVisible(true);
    const float offset = std::clamp(target, 0.0f, scrollMaxY);
    // A larger anchor draws the rows higher, which is the same as scrolling down.
    scrollerSprite->anchorY = offset;
    // The thumb covers its track in proportion: at half of scrollMaxY it is halfway. The list's
    // own position is added because the thumb is a child of the store and not of the list.
    scrollImage->y =
        displaySprite->y.get() + offset / scrollMaxY * (scrollImageMaxY - scrollImageMinY) + scrollImageMinY;
    // Rows out of sight are not drawn.
    const float above = offset - px(kRowHeight) - px(50);
    // A row counts by its upper edge. It may lie up to 222 + 50 = 272 units above the window, so a
    // row that is still partly in view keeps being drawn.
    const float below = offset + clipHeight_;
    for (CreaturesStoreItem* item : items) item->setVisible(above < item->y.get() && item->y.get() < below);
}

// ---- New-item state

void CreaturesStore::checkMaxCreatureLevelInStore(int newLevel, int oldLevel) {
    static_cast<void>(newLevel);
    static_cast<void>(oldLevel);
    // The level is read from its source, so the result is the same whether the call comes from
    // build or from the signal.
    const int level = GameContext::maxCreatureLevelReached.get();
    // The store stays four levels behind the player: reaching level 7 puts creatures up to level 3
    // on sale. Up to level 4 nothing changes.
    if (level <= 4) return;
    hasNewItem = level != maxCreatureLevelInStore;
    if (hasNewItem) onHasNewItem.emit();
    maxCreatureLevelInStore = level - 4;
}

void CreaturesStore::checkHasNewItem() {
    const bool before = hasNewItem;
    hasNewItem =
        std::any_of(items.begin(), items.end(), [](const CreaturesStoreItem* i) { return i->isNewItem; }) ||
        hasNewSpecialItem();
    // Signals go out on a change only, so watchers aren't told the same thing twice.
    if (hasNewItem == before) return;
    if (hasNewItem) {
        onHasNewItem.emit();
    } else {
        onNewItemBought.emit();
    }
}

void CreaturesStore::watchNewItem(const std::function<void(bool)>& listener) {
    // Calling an empty std::function would throw, so none is accepted.
    if (!listener) return;
    // The listener hears the present state at once and the changes afterwards, so it needn't ask
    // for a starting value.
    listener(hasNewItem);
    // The connections are kept in watchers_ and end when the store is removed.
    watchers_.emplace_back(onHasNewItem.connect([listener] { listener(true); }));
    watchers_.emplace_back(onNewItemBought.connect([listener] { listener(false); }));
}

// ---- World-full popup

void CreaturesStore::showWorldIsFull() {
    auto* manager = PopupManager::instance();
    if (!manager) return;
    auto entity = engine::Entity::create("world_full");
    auto content = engine::Entity::create("world_full_content");
    // The content entity is handed over along with the request, but joins the popup only after the
    // panel is in place. If there is no picture, both entities are simply dropped.
    engine::TexturePtr picture = PopUpComposer::getWorldIsFullTexture(*content);
    if (!picture) {
        core::Log::error("CreaturesStore: the world-full popup has no picture; it is not shown");
        return;
    }
    auto& sprite = PopUpComposer::putPanel(*entity, picture);
    // Taps fall through to the overlay, which closes the popup once it has opened.
    sprite.setPointerEnabled(false);
    entity->emplace<Popup>("world_full", &PopupAnimation::tvIn, PopupAnimationFn{});
    entity->addChild(std::move(content));
    auto& close = addImage(*entity, "world_full_close", "close_button");
    close.setXY(0.82f * sprite.naturalWidth() - close.naturalWidth() / 2, 0.04f * sprite.naturalHeight());
    // From here the popup stack owns the entity; the reference to the close button isn't used any
    // more.
    manager->push(std::move(entity));
}

// ---- Wiring

void CreaturesStore::reset() { instance = nullptr; }

// The hooks capture no store. They look it up at each call, so they may be installed before one
// exists and go on working when it is replaced.
void CreaturesStore::installInto(StoreHooks& storeHooks) {
    storeHooks.makeCreaturesStore = [] { return make(); };
    storeHooks.showCreaturesStore = showStore;
    storeHooks.watchStoreNewItem = [](const std::function<void(bool)>& listener) {
        if (CreaturesStore* store = GameScene::creaturesStore()) store->watchNewItem(listener);
    };
    storeHooks.reloadStoreItems = [] {
        if (CreaturesStore* store = GameScene::creaturesStore()) store->reloadItems();
    };
    // The faster-eggs item is offered after a level-up; presents pay by the store's level, asked before
    // any store may exist (a world shown alone).
    storeHooks.shouldHasHalfTimeEggItem = [] {
        const CreaturesStore* shown = GameScene::creaturesStore();
        return shown && shown->shouldHasHalfTimeEggItem();
    };
    storeHooks.checkHalfTimeEggItem = [] {
        if (CreaturesStore* shown = GameScene::creaturesStore()) shown->checkHalfTimeEggItem();
    };
    storeHooks.maxCreatureLevelInStore = [] {
        if (instance) return instance->maxCreatureLevelInStore;
        // Applies the same rule of four levels behind without a store: level 9 gives 5, and level
        // 2 gives 0 instead of a negative number.
        return std::max(0, GameContext::maxCreatureLevelReached.get() - 4);
    };
}

}  // namespace plimora
