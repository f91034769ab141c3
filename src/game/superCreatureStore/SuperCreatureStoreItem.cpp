/*
 * Shows one creature's state and sells its next step for stars. The constructor makes just the
 * parts the card's size depends on; onAdded builds the rest and ends with a full refresh through
 * onLevelChanged, which also runs whenever the creature's level changes. A press passes the checks
 * in upgradePressed, changes the creature, takes the stars and saves. The first purchase also
 * creates the upgrade section, moves the button into it and slides it open; reaching the last
 * level slides it shut. Both slides are reported through onExpand so that the cards below can make
 * room.
 */
#include "game/superCreatureStore/SuperCreatureStoreItem.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/GeometryExtensions.h"
#include "common/Button.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "game/superCreatureStore/StarsBar.h"
#include "platform/JsonRead.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// A key that cannot be read as a string yields an empty text, so the card is still built.
std::string text(const platform::Json& object, const char* key) {
    return platform::JsonRead::string(object, key).value_or(std::string());
}

engine::TextSprite& addText(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::TextSprite>(font);
    sprite.setPointerEnabled(false);
    parent.addChild(std::move(entity));
    // The sprite belongs to the entity, which the parent now holds; the reference is good for as
    // long as that child lives.
    return sprite;
}

// The texts keep their centre (or right edge) where the card puts them whatever they say.
void setCentred(engine::TextSprite& sprite, std::string value) {
    // The text goes first because the anchor is taken from its new width. A text 300 wide at x 675
    // gets anchor 150 and spans 525 to 825.
    sprite.setText(std::move(value));
    sprite.setAnchor(sprite.naturalWidth() / 2, 0);
}

void setRightAligned(engine::TextSprite& sprite, std::string value) {
    sprite.setText(std::move(value));
    sprite.setAnchor(sprite.naturalWidth(), 0);
}

// The texture may be null: both avatars start without a picture and receive it from fadeIn.
engine::ImageSprite& addImage(engine::Entity& parent, const char* name, engine::TexturePtr texture) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::ImageSprite>(std::move(texture));
    sprite.setPointerEnabled(false);
    parent.addChild(std::move(entity));
    return sprite;
}

// A level's picture is named by the configuration; a name the atlas lacks shows the silhouette.
engine::TexturePtr levelPicture(const SuperCreature& creature, const platform::Json& level) {
    const std::string name = text(level, "image");
    if (auto texture = GameContext::atlas->getTexture(name, false)) return texture;
    core::Log::error("super-creature store: configuration of \"" + creature.id + "\" names the picture \"" +
                     name + "\", which the main atlas lacks; the silhouette shows instead");
    return GameContext::atlas->getTexture("spobbo_store_item_silhouette");
}

void fadeIn(engine::ImageSprite& sprite, const engine::TexturePtr& texture, float fittedTo) {
    sprite.setAlpha(0);
    // The texture must be in place before scaling and centring, since both depend on the size of
    // the new picture.
    sprite.setTexture(texture);
    GeometryExtensions::setProportionalImageScale(sprite, px(fittedTo));
    sprite.centerAnchor();
    sprite.alpha.animateTo(1, SuperCreatureStoreItem::AVATAR_FADE_SECONDS);
}

}  // namespace

SuperCreatureStoreItem::SuperCreatureStoreItem(SuperCreature& creature) : superCreature(creature) {
    // The background and the star bar are made here, not in onAdded, because naturalWidth and
    // naturalHeight read the background. Both wait in members until onAdded gives them to the
    // card's entity.
    background_ = engine::Entity::create("background");
    backgroundSection =
        &background_->emplace<engine::ImageSprite>(GameContext::atlas->getTexture("spobbo_store_item_bg"));
    levelBarEntity_ = engine::Entity::create("level_bar");
    levelBar = &levelBarEntity_->emplace<StarsBar>(superCreature.levelIndex.get());
    levelBar->setPointerEnabled(false);
}

SuperCreatureStoreItem::~SuperCreatureStoreItem() = default;

float SuperCreatureStoreItem::naturalWidth() const { return backgroundSection->naturalWidth(); }

float SuperCreatureStoreItem::naturalHeight() const {
    float height = backgroundSection->naturalHeight();
    // Counts the part of the section that sticks out below the background. With a background of
    // 400 and a section of 250, anchor 250 (shut) gives 400, anchor 100 gives 550 and anchor 0
    // (open) gives 650.
    if (upgradeSection) height += upgradeSection->naturalHeight() - upgradeSection->anchorY.get();
    return height;
}

int SuperCreatureStoreItem::currentPrice() const {
    // Callers rule out a bought creature at its last level first, so nextLevel is not asked for a
    // level past the end.
    return superCreature.isBought.get() ? ConfigValue::integer(superCreature.nextLevel(), "price", 0)
                                        : superCreature.price();
}

int SuperCreatureStoreItem::indexInStore() const {
    const auto& all = SuperCreature::creatures();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &superCreature) return static_cast<int>(i);
    return -1;
}

// ---- Building

void SuperCreatureStoreItem::onAdded() {
    engine::Sprite::onAdded();
    engine::Entity& self = *owner();
    disposer_ = &engine::Disposer::of(self);
    // Added before the background so that the section lies behind it and can slide out from under
    // its lower edge.
    upgradeEntity = &self.addChild(engine::Entity::create("upgrade"));
    self.addChild(std::move(background_));

    disposer_->connect(superCreature.levelIndex.changed,
                       [this](int now, int before) { onLevelChanged(now, before); });

    avatar = &addImage(self, "avatar", nullptr);
    avatar->setXY(px(220), px(190));

    auto buttonEntity = engine::Entity::create("upgrade_button");
    upgradeButton =
        &buttonEntity->emplace<Button>(GameContext::atlas->getTexture("button_star_large"),
                                       GameContext::atlas->getTexture("button_star_large_pressed"));
    upgradeButton->centerAnchor();
    upgradeButton->setXY(px(675), px(310));
    priceStarsText = &addText(*buttonEntity, "price", GameContext::fontRobotoBlackItalic);
    priceStarsText->setXY(upgradeButton->naturalWidth() - 0.04f * naturalWidth(), px(5));
    // A placeholder; the refresh at the end of this method replaces it with "?", "-" or the real
    // price.
    setRightAligned(*priceStarsText, "5");
    self.addChild(std::move(buttonEntity));

    // Placed relative to the button's first position, so this has to come before
    // moveButtonToUpgrades, which gives the button coordinates inside the section.
    levelBar->setXY(upgradeButton->x.get() + px(40), upgradeButton->y.get() - px(80));
    self.addChild(std::move(levelBarEntity_));

    title = &addText(self, "title", GameContext::fontRobotoBlack);
    title->setXY(px(675), px(20));
    setCentred(*title, superCreature.name());
    description = &addText(self, "description", GameContext::fontRobotoMedium);
    description->setAlign(engine::TextAlign::Center).setWrapWidth(px(450));
    description->setXY(px(675), px(90));
    setCentred(*description, superCreature.description());

    // A creature that is already owned and has a next level gets its section open without a slide
    // and without onExpand: the store reads the card's height right after adding it, so no other
    // card has to move.
    const bool openAtOnce = superCreature.isBought.get() && !superCreature.isMaxLevel();
    if (openAtOnce) {
        createUpgradeSection();
        upgradeSection->anchorY.set(0);
    }
    disposer_->connect(upgradeButton->clicked, [this](engine::Entity* button) { upgradePressed(button); });
    if (openAtOnce) moveButtonToUpgrades();
    // The arguments are ignored by the handler; the call is a full refresh that fills texts, stars
    // and pictures for the first time.
    onLevelChanged(superCreature.levelIndex.get(), superCreature.levelIndex.get());
}

void SuperCreatureStoreItem::createUpgradeSection() {
    auto& section = addImage(*upgradeEntity, "upgrade_section",
                             GameContext::atlas->getTexture("spobbo_store_item_upgrade_bg"));
    // It carries the button once bought, so it must take presses.
    section.setPointerEnabled(true);
    section.setXY(0, backgroundSection->naturalHeight());
    // Anchored by its own height, the section ends exactly at the background's lower edge and is
    // hidden. Lowering the anchor to 0 brings it fully out.
    section.setAnchor(0, section.naturalHeight());
    upgradeSection = &section;
    engine::Entity& sectionEntity = *section.owner();
    nextAvatar = &addImage(sectionEntity, "next_avatar", nullptr);
    nextAvatar->setXY(px(200), px(150));
    nextTitle = &addText(sectionEntity, "next_title", GameContext::fontRobotoBlack);
    nextTitle->setXY(px(675), px(20));
    setCentred(*nextTitle, "Upgrade!");
    nextdescription = &addText(sectionEntity, "next_description", GameContext::fontRobotoMedium);
    nextdescription->setXY(px(675), px(90));
}

void SuperCreatureStoreItem::moveButtonToUpgrades() {
    // Shifts the bar from where it stands now, so each call lowers it by another 50 design pixels;
    // the method is meant to run once per card, after createUpgradeSection.
    levelBar->y.set(levelBar->y.get() + px(50));
    engine::Entity* buttonEntity = upgradeButton->owner();
    // removeChild hands back the ownership and the entity goes on to its new parent alive, so
    // upgradeButton, priceStarsText and the click connection remain valid.
    engine::EntityPtr moved = buttonEntity->parent()->removeChild(*buttonEntity);
    // These coordinates are relative to the section, which is why the button then slides along
    // with it.
    upgradeButton->setXY(px(675), px(200));
    upgradeSection->owner()->addChild(std::move(moved));
}

// ---- Refresh

void SuperCreatureStoreItem::onLevelChanged(int /*levelIndex*/, int /*oldLevelIndex*/) {
    updateTexts();
    updateStars();
    updateAvatar();
    // Before the purchase there is no section to fill, and its picture would have nowhere to go.
    if (superCreature.isBought.get()) updateUpgradeSection();
}

void SuperCreatureStoreItem::updateTexts() {
    const platform::Json& config = superCreature.config();
    // Comes first because a creature not yet revealed must show neither its name nor its price;
    // the texts come from the configuration's unlock entries instead.
    if (!superCreature.isRevealed.get()) {
        upgradeButton->disable();
        upgradeButton->setAlpha(0);
        setRightAligned(*priceStarsText, "?");
        setCentred(*title, text(config, "unlock_title"));
        setCentred(*description, text(config, "unlock_description"));
        return;
    }
    setCentred(*title, superCreature.name());
    setCentred(*description, superCreature.description());
    // Returns before currentPrice and nextLevel are used, as there is no next level to read.
    if (superCreature.isMaxLevel()) {
        upgradeButton->disable();
        upgradeButton->setAlpha(0);
        setRightAligned(*priceStarsText, "-");
        return;
    }
    upgradeButton->enable();
    setRightAligned(*priceStarsText, std::to_string(currentPrice()));
    // The description sprite is missing until the section has been created, which on a first
    // purchase happens after the creature is already marked as bought.
    if (superCreature.isBought.get() && nextdescription) {
        setCentred(*nextdescription, text(superCreature.nextLevel(), "upgrade_description"));
        // One line between the avatar and the card's edge: a longer one is drawn smaller, not wrapped,
        // since the upgrade button stands right below it.
        const float room = px(440), width = nextdescription->naturalWidth();
        // A text 550 wide in a room of 440 is drawn at 0.8. The scale is set on each refresh, so a
        // shorter text that follows returns to 1.
        nextdescription->setScale(width > room ? room / width : 1.f);
    }
}

void SuperCreatureStoreItem::updateStars() {
    levelBar->setVisible(superCreature.isRevealed.get());
    // The level index counts from zero: a creature just bought at index 0 shows one star, and
    // index 3 shows all four.
    if (superCreature.isBought.get()) levelBar->stars.set(superCreature.levelIndex.get() + 1);
}

void SuperCreatureStoreItem::updateAvatar() {
    engine::TexturePtr picture = superCreature.isRevealed.get()
                                     ? levelPicture(superCreature, superCreature.level())
                                     : GameContext::atlas->getTexture("spobbo_store_item_silhouette");
    // Slides the section shut. A card built at the last level never had one, and reachedMaximum
    // then does nothing.
    if (superCreature.isMaxLevel()) reachedMaximum();
    fadeIn(*avatar, picture, AVATAR_SCALE);
}

void SuperCreatureStoreItem::updateUpgradeSection() {
    // The avatar pointer is null until createUpgradeSection has run, and a level change can arrive
    // before that.
    if (superCreature.isMaxLevel() || !nextAvatar) return;
    fadeIn(*nextAvatar, levelPicture(superCreature, superCreature.nextLevel()), NEXT_AVATAR_SCALE);
}

void SuperCreatureStoreItem::reachedMaximum() {
    if (upgradeSection) toggleUpgrades(false);
}

void SuperCreatureStoreItem::toggleUpgrades(bool expand) {
    const float height = upgradeSection->naturalHeight();
    // The start value is set explicitly, so the slide runs the full way from wherever the anchor
    // was: from the height to 0 when opening, from 0 to the height when closing.
    upgradeSection->anchorY.set(expand ? height : 0);
    upgradeSection->anchorY.animateTo(expand ? 0 : height, SECTION_SECONDS, engine::Easing::expoOut);
    // Sent as the slide starts, so the store moves the lower cards during the same 0.6 seconds.
    // Needs upgradeSection to be set, both here and in the store's handler.
    onExpand.emit(indexInStore(), expand);
}

bool SuperCreatureStoreItem::sectionSliding() const {
    return upgradeSection && upgradeSection->anchorY.isAnimating();
}

// ---- Purchase

void SuperCreatureStoreItem::upgradePressed(engine::Entity* /*button*/) {
    // The section carries the button while it slides; a press then is the tail of the last purchase.
    if (purchasing_ || sectionSliding()) return;
    // Read before the creature changes. It selects buying or upgrading, and later tells a first
    // purchase from an upgrade, when isBought would be true for both.
    const bool bought = superCreature.isBought.get();
    if (!superCreature.isRevealed.get() || (bought && superCreature.isMaxLevel())) {
        core::Log::warning("super-creature store: \"" + superCreature.id + "\" has nothing to sell now");
        return;
    }
    const int price = currentPrice();
    if (price < 0) {
        core::Log::error("super-creature store: configuration of \"" + superCreature.id +
                         "\" asks a negative price; nothing is sold");
        return;
    }
    if (!Resources::canAfford(Resources::Currency::Stars, price)) {
        if (GameScene::topBar) {
            GameScene::topBar->showNoMoneyPopup();
        } else {
            core::Log::info("super-creature store: not enough stars, and no top bar to say so");
        }
        return;
    }

    purchasing_ = true;
    // Kept to tell whether levelUp took effect: going from 1 to 2 counts as delivered, staying at
    // 1 leaves the stars untouched.
    const int levelBefore = superCreature.levelIndex.get();
    if (bought) {
        superCreature.levelUp();
    } else {
        superCreature.buy();
    }
    // The stars go only for what the creature took, in the same step, and the document keeps both.
    const bool delivered =
        bought ? superCreature.levelIndex.get() > levelBefore : superCreature.isBought.get();
    if (delivered) {
        if (!Resources::trySpend(Resources::Currency::Stars, price))
            core::Log::error("super-creature store: \"" + superCreature.id +
                             "\" was delivered but its stars could not be taken");
        // Saved after both the creature and the stars have changed, so one save holds the two
        // together. A failed save is logged and the purchase stands in memory.
        if (!GameContext::save())
            core::Log::error("super-creature store: the purchase could not be saved yet");
    } else {
        core::Log::error("super-creature store: \"" + superCreature.id +
                         "\" refused the purchase; no stars taken");
    }
    // An upgrade needs nothing here, because its level change has already refreshed the card
    // through the signal.
    if (delivered && !bought) {
        createUpgradeSection();
        moveButtonToUpgrades();
        toggleUpgrades(true);
        // The earlier refresh, if there was one, found no section; this one fills the next level's
        // picture and description.
        onLevelChanged(superCreature.levelIndex.get(), superCreature.levelIndex.get());
    }
    purchasing_ = false;
}

}  // namespace plimora
