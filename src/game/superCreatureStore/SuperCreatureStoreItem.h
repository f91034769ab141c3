// One card of the super-creature store: the creature's picture, name, description and level in stars,
// and the star-priced button that buys it and then upgrades it level by level, with the upgrade
// section that slides open beneath the card while there is a next level.
#pragma once

#include <memory>

#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace engine {
class Disposer;
class ImageSprite;
class TextSprite;
}  // namespace engine

namespace plimora {

class Button;
class StarsBar;
class SuperCreature;

class SuperCreatureStoreItem : public engine::Sprite {
  public:
    // Design pixels the avatars are fitted to.
    static constexpr float AVATAR_SCALE = 300;
    static constexpr float NEXT_AVATAR_SCALE = 210;
    static constexpr float SECTION_SECONDS = 0.6f;
    static constexpr float AVATAR_FADE_SECONDS = 1;

    // Needs the main atlas and the fonts; the rest is built once the card is on its entity.
    explicit SuperCreatureStoreItem(SuperCreature& superCreature);
    ~SuperCreatureStoreItem() override;

    [[nodiscard]] float naturalWidth() const override;
    [[nodiscard]] float naturalHeight() const override;

    // The button's click: buys or upgrades when the stored stars cover the price, else opens the
    // not-enough-stars popup. Ignored while the card cannot sell (unrevealed, last level) and while
    // the upgrade section is still sliding from the last purchase.
    void upgradePressed(engine::Entity* button);
    void onLevelChanged(int levelIndex, int oldLevelIndex);

    // The price the button asks now: the next level's once bought, else the current level's.
    [[nodiscard]] int currentPrice() const;

    SuperCreature& superCreature;
    engine::ImageSprite* backgroundSection = nullptr;
    engine::Entity* upgradeEntity = nullptr;
    engine::ImageSprite* upgradeSection = nullptr;
    engine::ImageSprite* avatar = nullptr;
    Button* upgradeButton = nullptr;
    engine::TextSprite* priceStarsText = nullptr;
    StarsBar* levelBar = nullptr;
    engine::TextSprite* title = nullptr;
    engine::TextSprite* description = nullptr;
    engine::ImageSprite* nextAvatar = nullptr;
    engine::TextSprite* nextTitle = nullptr;
    engine::TextSprite* nextdescription = nullptr;

    // (super creature's index, expanded): the section started to open or to close.
    core::Signal<int, bool> onExpand;

  protected:
    void onAdded() override;

  private:
    void updateTexts();
    void updateStars();
    void updateAvatar();
    void updateUpgradeSection();
    void createUpgradeSection();
    void moveButtonToUpgrades();
    void toggleUpgrades(bool expand);
    void reachedMaximum();
    [[nodiscard]] bool sectionSliding() const;
    [[nodiscard]] int indexInStore() const;

    engine::EntityPtr background_;
    engine::EntityPtr levelBarEntity_;
    engine::Disposer* disposer_ = nullptr;
    bool purchasing_ = false;
};

}  // namespace plimora
