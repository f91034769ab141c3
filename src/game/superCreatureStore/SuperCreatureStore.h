// The super-creature store: a popup with a dragged list of cards, one per super creature, in which the
// player buys and upgrades them with stars. Built anew for every opening and disposed with its popup.
#pragma once

#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/PointerEvent.h"

namespace plimora {

class Popup;
class SuperCreatureStoreItem;
struct SuperCreatureStoreHooks;

class SuperCreatureStore : public engine::ImageSprite {
  public:
    // Layout units (not scaled with the step): the gaps between and around the cards.
    static inline float ITEM_SPACING = 20;
    static inline float TOP_PADDING = 20;
    static inline float BOTTOM_PADDING = 20;
    static constexpr float EXPAND_SECONDS = 0.6f;

    // Back to the start-up's values.
    static void resetStatics();
    // The root's openers (the top bar's button, the indicators, the time-remaining popup) open a new store.
    static void installInto(SuperCreatureStoreHooks& hooks);

    // A new entity with the Popup "superCreatureStore" and a new store as its sprite. Openers that scroll
    // call scrollToItem from the popup's opening signal, once the list is built.
    [[nodiscard]] static engine::EntityPtr makePopup();
    // makePopup and show it (showing closes any open popup), scrolled to the card of scrollToId once
    // the list is built (none: the top); answers the popup, null without a manager.
    static Popup* showPopup(const std::string& scrollToId = {});

    // Needs the main atlas and the fonts.
    SuperCreatureStore();
    ~SuperCreatureStore() override;

    // In layout units, clamped to [0, scrollMaxY]; nothing while the list does not scroll.
    void scrollTo(float to);
    // To the card of that super creature, 125 design pixels of the list above it where there is room.
    void scrollToItem(const std::string& id);
    void onItemExpand(int index, bool expanded);

    [[nodiscard]] float scrollPosition() const;
    [[nodiscard]] float windowHeight() const;

    Popup* popup = nullptr;
    int topHeight = 0;
    engine::Sprite* displaySprite = nullptr;
    engine::Entity* itemsContainer = nullptr;
    engine::Sprite* scrollerSprite = nullptr;
    std::vector<SuperCreatureStoreItem*> items;
    float scrollMaxY = 0;
    engine::ImageSprite* scrollImage = nullptr;
    float scrollImageMinY = 0;
    float scrollImageMaxY = 0;

  protected:
    void onStart() override;
    void onUpdate(float dt) override;
    void onRemoved() override;

  private:
    void createWrapper();
    void popuplateStore();
    void addScrollEvents();
    void onDragMove(const engine::PointerEvent& event);

    float dragY_ = 0;
    // Listen to the whole stage while a drag lasts; they end with the store.
    core::ScopedConnection dragMove_;
    core::ScopedConnection dragEnd_;
};

}  // namespace plimora
