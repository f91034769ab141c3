/*
 * Each object here is one row of the store list: it draws a creature level with its prices and
 * sells that level for coins or stars. The row is put together once, when it is first added to its
 * entity, and reload then refreshes the prices and greying. A press goes through
 * onBuyButtonClicked to buy, which checks, places the creature, counts the purchase and takes the
 * price; the store then refreshes the rows. Purchase counts live in the game-state document, not
 * in the row, so the price and the "Purchased" text are worked out from there when asked.
 */
#include "game/store/CreaturesStoreItem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Button.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "engine/Timers.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "game/store/CreaturesStore.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// How long a button keeps its pressed picture after a click before flashPressed restores the
// normal one.
constexpr core::Milliseconds kPressedFeedback{150};

engine::TexturePtr mainTexture(const std::string& name) {
    if (!GameContext::atlas) throw std::runtime_error("CreaturesStoreItem: the main atlas is not loaded");
    return GameContext::atlas->getTexture(name);
}

const std::shared_ptr<FontPlus>& requireFont(const std::shared_ptr<FontPlus>& font) {
    if (!font) throw std::runtime_error("CreaturesStoreItem: the fonts are not loaded");
    return font;
}

// The parent takes the entity over, so the returned reference holds only as long as that child
// does. Pointer input is off, because some of these texts lie on top of buttons.
engine::TextSprite& addText(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font,
                            std::string text, float x, float y) {
    auto entity = engine::Entity::create(name);
    auto& sprite = entity->emplace<engine::TextSprite>(requireFont(font), std::move(text));
    sprite.setPointerEnabled(false);
    sprite.setXY(x, y);
    parent.addChild(std::move(entity));
    return sprite;
}

// Right-aligned on its x whatever the text's width.
void setRightAligned(engine::TextSprite& text, std::string value) {
    text.setText(std::move(value));
    // The width has to be read after setText: the anchor moves to the new text's right edge, so
    // the price keeps its distance from the button's edge as it gains digits.
    text.anchorX = text.naturalWidth();
}

void setGreyed(Button& button, bool greyed) {
    if (greyed) {
        button.alpha = 0.5f;
        button.setPointerEnabled(false);
    } else {
        button.enable();
    }
}

// A purchase count of the document's list at the level: missing, null or no number counts as 0.
int countAt(const char* key, int level) {
    const Json& list = ConfigValue::member(GameContext::gameState, key);
    // A stored negative number also counts as 0; otherwise it would lower the sum of coin and star
    // purchases.
    return std::max(0, ConfigValue::toInt(ConfigValue::at(list, level)).value_or(0));
}

// The position in the list is the level, and skipped levels are filled with null, which countAt
// reads as 0. With a stored [3] and level 2 the list becomes [3, null, 1]. The level must not be
// negative, as the cast would turn it into a huge index.
void addOneAt(const char* key, int level) {
    Json& doc = GameContext::gameState;
    Json& list = doc[key];
    if (!list.is_array()) {
        if (!list.is_null())
            core::Log::error(std::string("CreaturesStoreItem: stored \"") + key + "\" is no list (" +
                             ConfigValue::describe(list) + "); counting starts anew");
        list = Json::array();
    }
    const int before = countAt(key, level);
    while (list.size() <= static_cast<std::size_t>(level)) list.push_back(nullptr);
    list[static_cast<std::size_t>(level)] = before + 1;
}

// The list of a world record, made when the record lacks it (a bought creature is never dropped).
Json& recordList(Json& record, const char* key) {
    Json& list = record[key];
    if (!list.is_array()) list = Json::array();
    return list;
}

// The world's record in the document; a missing one is made empty, with the records before it.
Json& worldRecord(int index) {
    Json& worlds = GameContext::gameState["worlds"];
    if (!worlds.is_array()) worlds = Json::array();
    // A world's position in the list is its index, so gaps have to be filled: with one record
    // stored and index 3, records 1, 2 and 3 are added.
    while (worlds.size() <= static_cast<std::size_t>(index)) {
        core::Log::info("CreaturesStoreItem: world " + std::to_string(worlds.size()) +
                        " has no record yet; an empty one takes the bought creature");
        worlds.push_back(World::emptyRecord());
    }
    Json& record = worlds[static_cast<std::size_t>(index)];
    if (!record.is_object()) record = World::emptyRecord();
    // This is a reference into the document; use it before anything else adds to the worlds list.
    return record;
}

}  // namespace

// Whether the row is new comes from the stored counts, so a level bought in an earlier run starts
// without a badge. Pictures and buttons wait for onAdded, since they need the owning entity.
CreaturesStoreItem::CreaturesStoreItem(CreaturesStore* store, int lvl, bool unknown)
    : level(lvl), config(Creature::configFor(lvl)), isUnknown(unknown), _store(store) {
    isNewItem = getBoughtCoins() + getBoughtStars() == 0;
}

// Answers the first world whose bound reaches the level; a world with no bound or with -1 takes
// everything left. With bounds 5, 10 and -1, level 5 gives 0, level 6 gives 1 and level 11 gives
// 2. If no world reaches the level, the answer is the number of worlds, one past the last index.
int CreaturesStoreItem::worldIndexForLevel(int lvl) {
    const Json& worlds = GameContext::gWorldsConfig();
    if (!worlds.is_array()) return 0;
    int index = 0;
    for (const Json& world : worlds) {
        const auto bound = ConfigValue::toInt(ConfigValue::member(world, "max_creature_level"));
        if (!bound || *bound == -1 || *bound >= lvl) break;
        ++index;
    }
    return index;
}

void CreaturesStoreItem::onAdded() {
    engine::ImageSprite::onAdded();
    // Being added again must not create a second set of children.
    if (!built_) build();
}

void CreaturesStoreItem::build() {
    built_ = true;
    engine::Entity& self = *owner();
    // The texture comes first, because the natural sizes read below are those of this picture.
    setTexture(mainTexture("store_item"));
    const float pw = naturalWidth();
    const float ph = naturalHeight();
    // The buttons are placed by these fixed sizes, while the picture, name and veil go by the
    // measured size of the background.
    _width = px(900);
    _height = px(222);
    // isWorldClosed and hasRoom both rely on this index, so it has to be set before the first
    // reload or purchase.
    newCreatureWorldIndex = worldIndexForLevel(level);

    auto imageEntity = engine::Entity::create("store_item_image");
    image = &imageEntity->emplace<engine::ImageSprite>(getImage());
    image->setPointerEnabled(false);
    image->setXY(0.02f * pw, 0.48f * ph - image->naturalHeight() / 2);
    self.addChild(std::move(imageEntity));

    textName =
        &addText(self, "store_item_name", GameContext::fontRobotoBlack, getName(), 0.198f * pw, px(40));
    textName->setLetterSpacing(-1);
    textSecondPrice = &addText(self, "store_item_per_sec", GameContext::newFontRobotoBoldItemDescription,
                               getPerSec(), textName->x, px(100));
    textBought = &addText(self, "store_item_bought", GameContext::fontRobotoBlackItalicSmall, getBought(),
                          textName->x, px(150));

    // The teaser is tested first: its level usually has no purchases and so counts as new, yet it
    // gets the veil and no badge. The veil is added before the buttons, which are dimmed
    // separately by setGreyed.
    if (isUnknown) {
        auto veil = engine::Entity::create("store_item_veil");
        overlay = &veil->emplace<engine::FillSprite>(engine::Color{255, 255, 255, 255}, pw, ph);
        overlay->setAlpha(0.5f);
        overlay->setPointerEnabled(false);
        self.addChild(std::move(veil));
    } else if (isNewItem) {
        auto badge = engine::Entity::create("store_item_badge");
        newBadge = &badge->emplace<engine::ImageSprite>(mainTexture("Shop_badge"));
        newBadge->setPointerEnabled(false);
        newBadge->setXY(image->x, image->y);
        self.addChild(std::move(badge));
    }

    const auto starsUp = mainTexture("shop_button_stars");
    // Two heights for the buy buttons: centred, or raised to make room for the video button below.
    // Were the row 222 high and the button picture 100, they would be 111 - 50 = 61 and 66.6 - 50
    // = 16.6.
    buttonNormalY = _height / 2 - static_cast<float>(starsUp->height()) / 2;
    buttonAdsY = 0.3f * _height - static_cast<float>(starsUp->height()) / 2;
    buyWithStarsClickable =
        &addBuyButton("store_item_stars", "shop_button_stars", "shop_button_stars_pressed",
                      0.97f * _width - static_cast<float>(starsUp->width()), buttonNormalY);
    // Worked out from the star button and reused for the coins button, so the two prices line up.
    const float priceY = buyWithStarsClickable->naturalHeight() / 2 -
                         static_cast<float>(GameContext::fontRobotoBlackItalic->lineHeight()) / 2 - px(5);
    _priceStarsText = &addPriceText(*buyWithStarsClickable, priceY);
    const auto coinsUp = mainTexture("shop_button_coins");
    // Placed leftwards from the star button, which therefore has to exist already.
    buyWithCoinsClickable =
        &addBuyButton("store_item_coins", "shop_button_coins", "shop_button_coins_pressed",
                      buyWithStarsClickable->x - 0.01f * _width - static_cast<float>(coinsUp->width()),
                      buyWithStarsClickable->y);
    _priceText = &addPriceText(*buyWithCoinsClickable, priceY);

    auto adEntity = engine::Entity::create("store_item_ad");
    viewAdClickable = &adEntity->emplace<Button>(mainTexture("store_ad"), mainTexture("store_ad_pressed"));
    viewAdClickable->setXY(buyWithStarsClickable->x - viewAdClickable->naturalWidth() / 2 + px(30),
                           0.71f * _height - viewAdClickable->naturalHeight() / 2);
    viewAdClickable->setVisible(false);
    self.addChild(std::move(adEntity));

    // The teaser returns before any click is connected, so its buttons do nothing even if
    // something enables them.
    if (isUnknown) {
        for (Button* button : {buyWithStarsClickable, buyWithCoinsClickable}) setGreyed(*button, true);
        return;
    }
    buyWithStarsClickable->clicked.connect([this](engine::Entity*) { onBuyButtonClicked(true); });
    buyWithCoinsClickable->clicked.connect([this](engine::Entity*) { onBuyButtonClicked(false); });
    // The video itself starts from the store's own connection to the same click.
    viewAdClickable->clicked.connect(
        [this](engine::Entity*) { flashPressed(*viewAdClickable, "store_ad_pressed"); });
}

Button& CreaturesStoreItem::addBuyButton(const char* name, const char* up, const char* down, float left,
                                         float top) {
    auto entity = engine::Entity::create(name);
    auto& button = entity->emplace<Button>(mainTexture(up), mainTexture(down));
    button.setXY(left, top);
    owner()->addChild(std::move(entity));
    return button;
}

// The price is a child of its button, so it moves along when toggleAdButton shifts the button. On
// a known level it stays empty until the first reload fills it.
engine::TextSprite& CreaturesStoreItem::addPriceText(Button& button, float top) {
    auto& text = addText(*button.owner(), "store_item_price", GameContext::fontRobotoBlackItalic, "",
                         button.naturalWidth() - 0.04f * _width, top);
    setRightAligned(text, isUnknown ? "?" : "");
    return text;
}

void CreaturesStoreItem::flashPressed(Button& button, const char* pressed) {
    button.setTexture(mainTexture(pressed));
    // The timer keeps a handle instead of the bare pointer, since the row may be disposed before
    // the delay is over; a null from it means there is nothing to restore.
    core::Handle<engine::Sprite> handle(&button);
    engine::Engine::current().timers().delayedCall(kPressedFeedback, [handle] {
        if (auto* b = dynamic_cast<Button*>(handle.get())) b->setTexture(b->upTexture());
    });
}

void CreaturesStoreItem::onBuyButtonClicked(bool useStars) {
    Button* button = useStars ? buyWithStarsClickable : buyWithCoinsClickable;
    if (!button) return;
    // A button sounds from its next press on: the first one is silent.
    button->setSounds("button_click");
    if (buy(useStars)) {
        if (isNewItem) {
            isNewItem = false;
            if (_store) _store->checkHasNewItem();
        }
        // Other rows need refreshing too, because the coins just spent may put their prices out of
        // reach. The button is used again below, so the reload must not dispose this row.
        if (_store) _store->reloadItems();
    }
    flashPressed(*button, useStars ? "shop_button_stars_pressed" : "shop_button_coins_pressed");
}

void CreaturesStoreItem::toggleAdButton(bool on) {
    // build makes the video button last, so once it is set both buy buttons exist as well.
    if (!viewAdClickable) return;
    viewAdClickable->setVisible(on);
    const float buttonY = on ? buttonAdsY : buttonNormalY;
    buyWithStarsClickable->y = buttonY;
    buyWithCoinsClickable->y = buttonY;
}

void CreaturesStoreItem::reload() {
    // The teaser keeps its "?" prices and grey buttons, and a row not yet built has nothing to
    // refresh.
    if (isUnknown || !buyWithCoinsClickable) return;
    const bool closed = isWorldClosed();
    // Stars are never greyed for want of them: their press opens the not-enough-stars popup instead.
    const bool coinsShort = !Resources::canAfford(Resources::Currency::Coins, getPriceCoins());
    // Greying is decided afresh at each reload, so a button comes back once the coins suffice.
    // Without a top bar the coins button stays grey.
    setGreyed(*buyWithCoinsClickable, !GameScene::topBar || coinsShort || closed);
    setGreyed(*buyWithStarsClickable, closed);
    setRightAligned(*_priceText, Helpers::formatNumber(getPriceCoins(), 1));
    setRightAligned(*_priceStarsText, Helpers::formatNumber(getPriceStars(), 2));
}

void CreaturesStoreItem::onRemoved() {
    engine::ImageSprite::onRemoved();
    // Removing the sprite also disposes its entity, and with it the texts and buttons added below
    // it.
    if (engine::Entity* entity = owner()) entity->dispose();
}

int CreaturesStoreItem::getPriceStars() const { return ConfigValue::integer(config, "base_cost_stars", 0); }

// The base price is multiplied by the increment once per coin purchase; star purchases don't raise
// it, and the star price itself never grows. With base 100, increment 1.5 and two coin purchases
// the price is 100, 150, then 225. A missing increment keeps the price flat.
double CreaturesStoreItem::getPriceCoins() const {
    const double increment = ConfigValue::number(config, "base_cost_increment", 1);
    double price = ConfigValue::number(config, "base_cost_coins", 0);
    for (int i = getBoughtCoins(); i > 0; --i) price *= increment;
    return price;
}

std::string CreaturesStoreItem::getPerSec() const {
    if (isUnknown) return "?";
    return Helpers::formatNumber(ConfigValue::number(config, "base_income_passive", 0), 2) + " /sec";
}

std::string CreaturesStoreItem::getName() const {
    if (isUnknown) return "?";
    const Json& name = ConfigValue::member(config, "name");
    return name.is_string() ? name.get<std::string>() : std::string();
}

engine::TexturePtr CreaturesStoreItem::getImage() const {
    if (isUnknown) return mainTexture("Store_icon_generic");
    const Json& name = ConfigValue::member(config, "store_image");
    const auto pack = static_cast<std::size_t>(level / Creature::kLevelsPerWorld);
    if (name.is_string() && pack < GameContext::worlds.size() && GameContext::worlds[pack])
        return GameContext::worlds[pack]->getTexture(name.get<std::string>());
    core::Log::error("CreaturesStoreItem: level " + std::to_string(level) +
                     " has no store picture in a loaded world pack; the generic one stands in");
    return mainTexture("Store_icon_generic");
}

int CreaturesStoreItem::getBoughtStars() const { return countAt("creaturesBoughtStars", level); }

int CreaturesStoreItem::getBoughtCoins() const { return countAt("creaturesBoughtCoins", level); }

std::string CreaturesStoreItem::getBought() const {
    if (isUnknown) return "";
    const int n = getBoughtCoins() + getBoughtStars();
    return n > 0 ? std::to_string(n) + " Purchased" : std::string();
}

bool CreaturesStoreItem::isWorldClosed() const {
    // Worlds close in order from index 0: with 2 packs claimed, worlds 0 and 1 are closed and
    // world 2 still sells. A missing count closes none.
    return newCreatureWorldIndex <
           ConfigValue::integer(GameContext::gameState, "achievementsPacksClaimed", 0);
}

// Eggs and creatures share one limit, counted from the document's record rather than from the live
// world. With a limit of 30, 12 eggs and 17 creatures leave room for one more. A missing record
// counts as empty.
bool CreaturesStoreItem::hasRoom() const {
    const Json& worlds = ConfigValue::member(GameContext::gameState, "worlds");
    const Json& record = ConfigValue::at(worlds, newCreatureWorldIndex);
    std::size_t n = 0;
    for (const char* key : {"eggs", "creatures"}) {
        const Json& list = ConfigValue::member(record, key);
        if (list.is_array()) n += list.size();
    }
    // A negative limit is raised to 0 first, since the cast would otherwise turn it into a huge
    // one.
    if (n < static_cast<std::size_t>(std::max(0, Consts::MAX_WORLD_ELEMENTS))) return true;
    // A world of this type takes creatures beyond the limit.
    const Json& type =
        ConfigValue::member(ConfigValue::at(GameContext::gWorldsConfig(), newCreatureWorldIndex), "type");
    return type.is_string() && type.get<std::string>() == "OneCreatureWorld";
}

// Every refusal comes before the first change, so a false answer means that nothing was counted or
// paid. Money is tested before room, so a player short of both sees the no-money popup.
bool CreaturesStoreItem::buy(bool useStars) {
    if (isUnknown) return false;
    // The greyed buttons say so too, but a closed world takes no creature whatever calls this.
    if (isWorldClosed()) {
        core::Log::info("CreaturesStoreItem: world " + std::to_string(newCreatureWorldIndex) +
                        " is closed; level " + std::to_string(level) + " is not sold");
        return false;
    }
    // Both prices are read before the purchase is counted, because the count raises the coin
    // price. With base 100 and increment 1.5 the first purchase must pay and report 100, not 150.
    const double priceCoins = getPriceCoins();
    const int priceStars = getPriceStars();
    const auto currency = useStars ? Resources::Currency::Stars : Resources::Currency::Coins;
    const double price = useStars ? priceStars : priceCoins;
    if (!Resources::canAfford(currency, price)) {
        if (GameScene::topBar) GameScene::topBar->showNoMoneyPopup();
        return false;
    }
    if (!hasRoom()) {
        if (_store) _store->showWorldIsFull();
        return false;
    }
    // The creature is placed before anything is paid, so a failed arrival costs nothing.
    if (!addToGame()) return false;

    if (auto* context = GameContext::current())
        context->playSound(useStars ? "star_purchase" : "coin_purchase");
    addOneAt(useStars ? "creaturesBoughtStars" : "creaturesBoughtCoins", level);
    // Afforded above, and only the creature's arrival ran since.
    if (!Resources::trySpend(currency, price))
        core::Log::error("CreaturesStoreItem: level " + std::to_string(level) +
                         " arrived but its price could not be taken");
    if (GameScene::topBar) GameScene::topBar->updateText();
    // Sent after the price is taken, so the amounts left are those after the purchase.
    GameContext::services.report(
        "creature_bought", Json{{"creature_level", level},
                                {"currency", useStars ? "stars" : "coins"},
                                {"price", useStars ? Json(priceStars) : Json(priceCoins)},
                                {"coins_left", ConfigValue::number(GameContext::gameState, "coins", 0)},
                                {"stars_left", ConfigValue::number(GameContext::gameState, "stars", 0)}});
    // Listeners run while isNewItem still holds its value from before this purchase, and so can
    // tell a first one.
    bought.emit(this, useStars);
    // Must run before isNewItem is cleared, as removeBadge does nothing for a row that is no
    // longer new.
    removeBadge();
    isNewItem = false;
    if (textBought) textBought->setText(getBought());
    return true;
}

void CreaturesStoreItem::removeBadge() {
    if (!isNewItem || !newBadge) return;
    if (engine::Entity* badge = newBadge->owner()) badge->dispose();
    newBadge = nullptr;
}

void CreaturesStoreItem::placeRandomly(engine::Sprite& creature) {
    const double width = Consts::WIDTH;
    const double ax = creature.anchorX.get();
    // The anchor is kept off both side margins, so a creature anchored at its middle stays wholly
    // inside them. With a width of 1000 and an anchor of 40, x falls between 90 and 910.
    const double placeX = Helpers::getRandRangeFloat(0.05 * width + ax, 0.95 * width - ax);
    const double placeY = Helpers::getRandRangeFloat(
        static_cast<double>(Consts::TOPBAR_HEIGHT) + px(400),
        static_cast<int>(Consts::HEIGHT - Consts::BOTTOMBAR_HEIGHT) - static_cast<double>(px(165)));
    creature.setXY(static_cast<float>(placeX), static_cast<float>(placeY));
}

bool CreaturesStoreItem::addToGame() { return addCreatureToGame(level); }

// A creature for the world on screen is added live; for another world only its state goes into the
// document. False leaves the caller free to charge nothing.
bool CreaturesStoreItem::addCreatureToGame(int level) {
    const int worldIndex = worldIndexForLevel(level);
    World* shown = GameScene::currentWorld();
    if (shown && shown->index == worldIndex) {
        Creature* creature = shown->addCreature(0, 0, level);
        if (!creature) return false;
        // The position is chosen only now because it depends on the finished creature's anchor;
        // saving follows, so the stored state has the final place.
        placeRandomly(*creature);
        creature->setDepthToBottom();
        shown->saveState();
        return true;
    }
    // This creature is a temporary, made only to produce the state that is stored, and it is gone
    // when the method returns.
    Creature creature(nullptr, 0, 0, level);
    placeRandomly(creature);
    Json state = creature.getState();
    if (!state.is_object()) return false;
    recordList(worldRecord(worldIndex), "creatures").push_back(std::move(state));
    return true;
}

}  // namespace plimora
