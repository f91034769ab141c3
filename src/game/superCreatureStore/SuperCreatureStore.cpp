/*
 * Builds a clipped window with a column of cards, scrolls it by dragging and keeps a scroll thumb
 * in step. onStart creates the window, fills it from the creature list and then sets the first
 * scroll position, each step using what the one before left behind. The scroll offset lives in the
 * container's anchorY and its limit in scrollMaxY. When a card opens or closes its section,
 * onItemExpand slides the cards below it and changes that limit. onUpdate hides the cards that lie
 * outside the window.
 */
#include "game/superCreatureStore/SuperCreatureStore.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "additions/FontPlus.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/Main.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureStoreHooks.h"
#include "game/superCreatureStore/StarsBar.h"
#include "game/superCreatureStore/SuperCreatureStoreItem.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// The title ends before the close button: a wider face than the layout was made for is drawn smaller.
void addTitle(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font, float x,
              float y, float right) {
    auto entity = engine::Entity::create(name);
    auto& text = entity->emplace<engine::TextSprite>(font, "SUPER VEDORO");
    text.setPointerEnabled(false);
    text.setXY(x, y);
    const float width = text.naturalWidth();
    // A title 800 wide at x 200 with its right limit at 900 has 700 of room, so it is scaled to
    // 0.875.
    if (width > 0 && x + width > right) text.setScale((right - x) / width);
    parent.addChild(std::move(entity));
}

}  // namespace

void SuperCreatureStore::resetStatics() {
    ITEM_SPACING = 20;
    TOP_PADDING = 20;
    BOTTOM_PADDING = 20;
    StarsBar::resetStatics();
}

void SuperCreatureStore::installInto(SuperCreatureStoreHooks& hooks) {
    hooks.showSuperCreatureStore = [](const std::string& id) { static_cast<void>(showPopup(id)); };
}

engine::EntityPtr SuperCreatureStore::makePopup() {
    auto entity = engine::Entity::create("superCreatureStore");
    entity->emplace<Popup>("superCreatureStore", &PopupAnimation::fadeIn);
    entity->emplace<SuperCreatureStore>();
    return entity;
}

Popup* SuperCreatureStore::showPopup(const std::string& scrollToId) {
    auto* manager = PopupManager::instance();
    if (!manager) {
        core::Log::error("super-creature store: no popup manager; the store does not open");
        return nullptr;
    }
    auto entity = makePopup();
    // Taken before the entity is moved into the manager, since the pointer is still needed for the
    // signal and the return value.
    Popup* shown = entity->get<Popup>();
    if (!scrollToId.empty()) {
        // The callback holds a handle and looks the store up again when the signal fires, so a
        // store that is gone by then is skipped. Connecting before show means the opening cannot
        // be missed.
        const core::Handle<engine::Entity> store = entity->handle();
        shown->opening.connectOnce([store, scrollToId](Popup*) {
            if (engine::Entity* e = store.get())
                if (auto* list = e->get<SuperCreatureStore>()) list->scrollToItem(scrollToId);
        });
    }
    manager->show(std::move(entity));
    return shown;
}

SuperCreatureStore::SuperCreatureStore() : engine::ImageSprite(GameContext::atlas->getTexture("shop_bg")) {
    topHeight = static_cast<int>(px(223));
}

SuperCreatureStore::~SuperCreatureStore() = default;

// At one unit per design pixel this is 1544 - 223 = 1321. The clip, the thumb's travel, the scroll
// limit and the hiding of cards all use this height, so they change together.
float SuperCreatureStore::windowHeight() const { return px(1544) - static_cast<float>(topHeight); }

// Raising the container's anchor moves its content up, so the anchor itself is the scroll offset
// and no second copy has to be kept equal.
float SuperCreatureStore::scrollPosition() const {
    return scrollerSprite ? scrollerSprite->anchorY.get() : 0;
}

// ---- Building

void SuperCreatureStore::onStart() {
    engine::ImageSprite::onStart();
    engine::Entity& self = *owner();
    const float w = naturalWidth();
    const float h = naturalHeight();

    // The glyphs reach past the advance; a clear gap keeps the last letter off the close button.
    const float titleEnd = 0.83f * w - px(40);
    // The shadow starts 3 design pixels further left than the title and ends 3 earlier. Both have
    // the same room, so texts of equal width shrink by the same factor and stay aligned.
    addTitle(self, "title_shadow", GameContext::newFontLuckiestGuyTitleShadow, px(197), px(59),
             titleEnd - px(3));
    addTitle(self, "title", GameContext::newFontLuckiestGuyTitle, px(200), px(65), titleEnd);

    auto closeEntity = engine::Entity::create("close_button");
    auto& close = closeEntity->emplace<Button>(GameContext::atlas->getTexture("close_button"));
    close.setSounds("button_click");
    close.setXY(0.83f * w, 0.025f * h);
    self.addChild(std::move(closeEntity));
    // The member popup is read at the click, not here; it is filled further down, once the list is
    // built.
    engine::Disposer::of(self).connect(close.clicked, [this](engine::Entity*) {
        if (popup) popup->close();
    });

    createWrapper();
    popuplateStore();
    addScrollEvents();
    popup = self.get<Popup>();

    auto link = GameContext::getLinkBtn("super_store");
    if (auto* linkSprite = link->sprite()) linkSprite->setXY(0.5f * w, 0.935f * h);
    self.addChild(std::move(link));

    // Comes last because it needs the sprites from createWrapper and the scrollMaxY that
    // popuplateStore worked out. It also decides whether the thumb shows.
    scrollTo(0);
}

void SuperCreatureStore::createWrapper() {
    engine::Entity& self = *owner();
    auto window = engine::Entity::create("display");
    displaySprite = &window->emplace<engine::Sprite>();
    displaySprite->setXY(px(25), static_cast<float>(topHeight) - px(30));
    displaySprite->setClip(engine::Rect{0, 0, px(960), windowHeight()});
    auto container = engine::Entity::create("items");
    scrollerSprite = &container->emplace<engine::Sprite>();
    itemsContainer = &window->addChild(std::move(container));
    self.addChild(std::move(window));

    auto thumb = engine::Entity::create("scroll_thumb");
    scrollImage = &thumb->emplace<engine::ImageSprite>(GameContext::atlas->getTexture("Store_scroll"));
    scrollImage->setPointerEnabled(false);
    scrollImage->setXY(0.937f * naturalWidth(), 0);
    scrollImageMinY = 0;
    // The thumb's lowest offset, measured from the top of the window, at which its bottom edge
    // meets the window's bottom.
    scrollImageMaxY = windowHeight() - scrollImage->naturalHeight();
    self.addChild(std::move(thumb));
}

void SuperCreatureStore::popuplateStore() {
    float cardY = TOP_PADDING;
    // Cards are pushed in the order of the creature list, so a position in items equals the index
    // a card sends with onExpand. Sorting or filtering here would make onItemExpand move the wrong
    // cards.
    for (const auto& creature : SuperCreature::creatures()) {
        auto entity = engine::Entity::create("card_" + creature->id);
        auto& item = entity->emplace<SuperCreatureStoreItem>(*creature);
        // Added at once: the card builds itself, an open section included, before its height is read.
        itemsContainer->addChild(std::move(entity));
        // The first card stands at TOP_PADDING. If it is 400 high, the second goes to 20 + 400 +
        // 20 = 440.
        if (!items.empty()) cardY = items.back()->y.get() + items.back()->naturalHeight() + ITEM_SPACING;
        item.setXY(0, cardY);
        engine::Disposer::of(*owner()).connect(
            item.onExpand, [this](int index, bool expanded) { onItemExpand(index, expanded); });
        items.push_back(&item);
    }
    // With no cards scrollMaxY stays 0, and scrollTo then hides the thumb.
    if (items.empty()) return;
    const SuperCreatureStoreItem& last = *items.back();
    // A last card at 1280 that is 400 high, in a window of 1321, gives 20 + 1280 + 400 - 1321 =
    // 379. A list shorter than the window gives a negative limit, which scrollTo treats as 0 when
    // it clamps.
    scrollMaxY = BOTTOM_PADDING + last.y.get() + last.naturalHeight() - windowHeight();
}

void SuperCreatureStore::addScrollEvents() {
    // The press must start on the store, but moves and the release are taken from the global
    // pointer, so the drag goes on when the finger leaves the sprite.
    engine::Disposer::of(*owner()).connect(pointerDown, [this](const engine::PointerEvent& event) {
        engine::Pointer& pointer = engine::Engine::current().pointer();
        dragY_ = event.viewY;
        dragMove_ = pointer.move.connect([this](const engine::PointerEvent& e) { onDragMove(e); });
        dragEnd_ = pointer.up.connectOnce([this](const engine::PointerEvent&) { dragMove_.dispose(); });
    });
}

void SuperCreatureStore::onDragMove(const engine::PointerEvent& event) {
    const auto scale = static_cast<float>(Main::scale);
    // Pointer positions are in view pixels and the list is in layout units, hence the division: a
    // finger moving up 30 pixels at scale 2 scrolls down by 15. A scale of zero or less counts as
    // 1.
    scrollTo(scrollPosition() + (dragY_ - event.viewY) / (scale > 0 ? scale : 1));
    // Each move is measured from the previous one. After pulling past an end, the list therefore
    // follows as soon as the finger turns back.
    dragY_ = event.viewY;
}

// ---- Scrolling

void SuperCreatureStore::scrollTo(float to) {
    if (!scrollerSprite || !scrollImage) return;
    // Also keeps the division by scrollMaxY below from dividing by zero.
    if (scrollMaxY == 0) {
        scrollImage->setVisible(false);
        return;
    }
    scrollImage->setVisible(true);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const float position = std::clamp(to, 0.0f, std::max(scrollMaxY, 0.0f));
    scrollerSprite->anchorY.set(position);
    // The thumb is a child of the store, not of the window, so the window's y is added. At
    // position 100 of 400 with a travel of 1200, it stands 300 below the window's top.
    scrollImage->y.set(displaySprite->y.get() + position / scrollMaxY * (scrollImageMaxY - scrollImageMinY) +
                       scrollImageMinY);
}

void SuperCreatureStore::scrollToItem(const std::string& id) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->superCreature.id != id) continue;
        const float cardY = items[i]->y.get();
        // The other cards leave a strip of the previous card in sight. scrollTo clamps the result,
        // so the first card ends at 0 and the last one no further than the list's end. An unknown
        // id leaves the list where it is.
        scrollTo(i + 1 == items.size() ? cardY : cardY - px(125));
        return;
    }
}

void SuperCreatureStore::onItemExpand(int index, bool expanded) {
    // A card that does not find its creature in the list sends -1, which stops here.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
    const SuperCreatureStoreItem& card = *items[static_cast<std::size_t>(index)];
    // Only a card with a section opens or closes one.
    if (!card.upgradeSection) return;
    // A section 250.6 high moves the cards below by 250 down when it opens and by 250 up when it
    // closes.
    const float d = std::floor(card.upgradeSection->naturalHeight()) * (expanded ? 1.0f : -1.0f);
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < items.size(); ++i)
        items[i]->y.animateBy(d, EXPAND_SECONDS, engine::Easing::elasticOut);
    // The limit changes at once while the cards are still sliding, so a drag during the slide
    // already works with the new length.
    scrollMaxY += d;
}

void SuperCreatureStore::onRemoved() {
    // The cards go with the entity; a drag must not reach them on the way out.
    dragMove_.dispose();
    // The release listener is dropped too, as its callback touches a member of this store.
    dragEnd_.dispose();
    engine::ImageSprite::onRemoved();
}

void SuperCreatureStore::onUpdate(float dt) {
    engine::ImageSprite::onUpdate(dt);
    const float position = scrollPosition();
    for (SuperCreatureStoreItem* card : items) {
        const float top = card->y.get();
        // With position 500, cards 400 high and a window of 1321, cards whose top lies between 50
        // and 1821 are shown, at one unit per design pixel. The height is read on each update
        // because a sliding section changes it.
        card->setVisible(top > position - card->naturalHeight() - px(50) && top < position + windowHeight());
    }
}

}  // namespace plimora
