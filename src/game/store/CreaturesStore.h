// The creature store, the popup "store": a scrolling list of the creature levels already mastered for
// coins or stars, a greyed teaser of the next level, the star-pack row above the list, the new-item
// state behind the top bar's badge and the world-full popup. One store lives for the whole run; its
// popup is kept when closed and refreshed at every opening.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/ImageSprite.h"
#include "game/store/Purchases.h"
#include "platform/Json.h"

namespace engine {
class Entity;
class Sprite;
}  // namespace engine

namespace plimora {

class CloseWorldButton;
class CreaturesStoreItem;
class HalfTimeEggItem;
class IncentivizedAd;
class Popup;
struct StoreHooks;

class CreaturesStore : public engine::ImageSprite {
  public:
    // Builds the store on its own entity, which the popup stack keeps; needs the stack, the main atlas,
    // the fonts and the game-state document. Dropping the answer disposes the store. Null (logged)
    // without the popup stack or the main atlas.
    [[nodiscard]] static std::shared_ptr<CreaturesStore> make();
    // Plugs the store into the play scene, the top bar, the world flow and the presents.
    static void installInto(StoreHooks& storeHooks);

    explicit CreaturesStore(engine::TexturePtr background);
    ~CreaturesStore() override;

    // Pushes the world-full popup above the store.
    void showWorldIsFull();
    void scrollTo(float target);
    // Adds the creature items up to the highest level on sale, refreshes every row and lays the list out.
    void reloadItems();
    void onItemBought(CreaturesStoreItem* item, bool withStars);
    // The watch of the highest creature level reached; its arguments are not used.
    void checkMaxCreatureLevelInStore(int newLevel, int oldLevel);
    // The new-item state after a purchase of an item that still counted as new.
    void checkHasNewItem();
    void addItem(int level);
    // Calls the listener at once with hasNewItem and again at each change, for as long as the store lives.
    void watchNewItem(const std::function<void(bool hasNewItem)>& listener);

    // The entity the rows stand in (moved by the scroll offset), the visible height of the list and the
    // header's height.
    [[nodiscard]] engine::Entity& scroller() const;
    [[nodiscard]] float clipHeight() const { return clipHeight_; }
    [[nodiscard]] float headerHeight() const { return headerHeight_; }

    // The one store while it exists (not owned); null before and after.
    static inline CreaturesStore* instance = nullptr;
    // Back to a new run (tests): the instance.
    static void reset();

    // ---- Special items (CreaturesStoreSpecialItems.cpp)
    [[nodiscard]] bool shouldHaveCloseWorldItem() const;
    [[nodiscard]] bool shouldHasHalfTimeEggItem() const;
    // The separator and the faster-eggs row below the teaser.
    void setSpecialItemXY();
    // At opening, before the reload: drops a bought faster-eggs row, adds or drops the close-world row.
    void refreshSpecialItems();
    // The special rows' prices and buttons.
    void reloadSpecialItems();
    // Places the special rows in the scroller from (left, top) on and answers the y below the last one.
    float layoutSpecialItems(float left, float top);
    // A listed faster-eggs row not yet bought counts as new for the top bar's badge.
    [[nodiscard]] bool hasNewSpecialItem() const;
    void removeHalfTimeEggItem();
    void removeCloseWorldItem();
    // After a level-up: the faster-eggs row when it became due, and its offer.
    void checkHalfTimeEggItem();
    void addHalfTimeEggItem();
    void addCloseWorldItem();
    // Null while not listed.
    HalfTimeEggItem* halfTimeEggItem = nullptr;
    engine::ImageSprite* specialSeperator = nullptr;
    CloseWorldButton* closeWorldItem = nullptr;

    Popup* popup = nullptr;
    bool isPurchaseExist = false;
    // Entry k sells level k; only grows.
    std::vector<CreaturesStoreItem*> items;
    CreaturesStoreItem* unknownItem = nullptr;
    // The star-pack row; null without billing.
    Purchases* purchaseItems = nullptr;
    int maxCreatureLevelInStore = 0;
    bool hasNewItem = false;
    core::Signal<> onHasNewItem;
    core::Signal<> onNewItemBought;
    engine::Sprite* displaySprite = nullptr;
    engine::Sprite* scrollerSprite = nullptr;
    float scrollMaxY = 0;
    engine::ImageSprite* scrollImage = nullptr;
    float scrollImageMinY = 0;
    float scrollImageMaxY = 0;
    engine::ImageSprite* closeBtn = nullptr;

    // ---- Rewarded-video item and first-buy tutorial (CreaturesStoreVideoOffer.cpp)
    void makeIncentivizedAd();
    // Re-tests the offer when reset is set, then puts it on an item (again when forced) or withdraws it.
    void setAdItem(bool reset = false, bool force = false);
    // The claim popup of a creature of that level.
    void makeIncentivizedBG(int level);
    void adsItemClick(engine::Entity* entity);
    void addTooltip();
    void removeTooltip();
    [[nodiscard]] bool isShowTutorial() const;
    void showTutorial();
    std::shared_ptr<IncentivizedAd> incentivizedAd;
    CreaturesStoreItem* adItem = nullptr;
    bool isAdAvailable = false;
    engine::ImageSprite* adTooltip = nullptr;
    // Set for good, for the whole process, once the tutorial has started.
    static inline bool _isShowingTutorial = false;

  protected:
    void onRemoved() override;

  private:
    void build();
    void addTitle(const char* text, float left, float top);
    void addCloseButton();
    void addList();
    void addScrollThumb();
    void addMoreGamesLink();
    void addPurchases();
    void connectDragScrolling();
    void onOpening();
    void onClosed();
    // The highest level the worlds hold (the last world's configured bound); none: no bound.
    [[nodiscard]] static int highestLevelOnSale();

    float headerHeight_ = 0;
    float clipHeight_ = 0;
    float dragY_ = 0;
    core::ScopedConnection maxLevelWatch_;
    core::ScopedConnection dragMove_;
    core::ScopedConnection dragUp_;
    std::vector<core::ScopedConnection> watchers_;
    void onAdDone(bool success, const platform::Json& extraData);
    core::ScopedConnection adClick_;
    core::Handle<engine::Entity> adTooltipEntity_;
};

}  // namespace plimora
