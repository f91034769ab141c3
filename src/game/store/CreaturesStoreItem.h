// One row of the creature store: a creature level for coins (a price that rises with every creature of
// the level bought with coins) or for stars, delivered straight into the world that owns the level. Also
// the store's greyed teaser of the next level, and the base of the faster-eggs row.
#pragma once

#include <string>

#include "core/Signal.h"
#include "engine/ImageSprite.h"
#include "platform/Json.h"

namespace engine {
class Entity;
class FillSprite;
class TextSprite;
}  // namespace engine

namespace plimora {

class Button;
class CreaturesStore;

class CreaturesStoreItem : public engine::ImageSprite {
  public:
    using Json = platform::Json;

    // The row is put together when it is added to its entity, so a subclass's texts and picture are the
    // ones it shows. Needs the main atlas and the fonts.
    explicit CreaturesStoreItem(CreaturesStore* store, int level = 0, bool isUnknown = false);

    // The view-ad button shown (the buy buttons move up) or hidden.
    void toggleAdButton(bool on);
    // Buttons' state and price texts as the currencies and the worlds now stand; nothing for the teaser.
    virtual void reload();

    [[nodiscard]] virtual int getPriceStars() const;
    // The base price times the increment once per creature of the level bought with coins, unrounded.
    [[nodiscard]] virtual double getPriceCoins() const;
    [[nodiscard]] virtual std::string getPerSec() const;
    [[nodiscard]] virtual std::string getName() const;
    [[nodiscard]] virtual engine::TexturePtr getImage() const;
    [[nodiscard]] int getBoughtStars() const;
    [[nodiscard]] int getBoughtCoins() const;
    [[nodiscard]] virtual std::string getBought() const;
    // The purchase with its own tests of funds, room and world; answers whether it happened. Nothing is
    // charged unless the creature was delivered.
    virtual bool buy(bool useStars = false);
    // One creature of the level into its world, without any test; answers whether it arrived.
    virtual bool addToGame();
    // The same for any creature level, whether the store lists it or not (a reward that must arrive).
    static bool addCreatureToGame(int level);

    // A press on a buy button, as the buttons themselves run it (also for offers that stand in for them).
    void onBuyButtonClicked(bool useStars);

    // The world whose eggs and creatures a creature of `level` joins: the first whose configured
    // highest level is missing, -1 or at least the level.
    [[nodiscard]] static int worldIndexForLevel(int level);

    int level = 0;
    Json config;
    bool isUnknown = false;
    bool isNewItem = false;
    int newCreatureWorldIndex = 0;
    // (item, withStars) after a successful purchase.
    core::Signal<CreaturesStoreItem*, bool> bought;

    float _width = 0;
    float _height = 0;
    float buttonNormalY = 0;
    float buttonAdsY = 0;

    engine::ImageSprite* image = nullptr;
    engine::ImageSprite* newBadge = nullptr;
    engine::TextSprite* textName = nullptr;
    engine::TextSprite* textSecondPrice = nullptr;
    engine::TextSprite* textBought = nullptr;
    engine::FillSprite* overlay = nullptr;
    Button* buyWithStarsClickable = nullptr;
    Button* buyWithCoinsClickable = nullptr;
    Button* viewAdClickable = nullptr;
    engine::TextSprite* _priceStarsText = nullptr;
    engine::TextSprite* _priceText = nullptr;

  protected:
    void onAdded() override;
    void onRemoved() override;

    CreaturesStore* _store = nullptr;

  private:
    void build();
    Button& addBuyButton(const char* name, const char* up, const char* down, float left, float top);
    engine::TextSprite& addPriceText(Button& button, float top);
    // A picture shown for 150 ms in place of the button's own, as a press feedback.
    static void flashPressed(Button& button, const char* pressed);
    static void placeRandomly(engine::Sprite& creature);
    [[nodiscard]] bool isWorldClosed() const;
    [[nodiscard]] bool hasRoom() const;
    void removeBadge();

    bool built_ = false;
};

}  // namespace plimora
