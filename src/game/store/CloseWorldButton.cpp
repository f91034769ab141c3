/*
 * Sells the closing of the current world and carries the purchase out in two stages. A press
 * checks the world, its price and the player's stars, notes the world in pendingWorld_ and closes
 * the front popup. That popup's closed signal then leads to deliver, which checks again, moves the
 * achievements on to the next world and takes the stars last. World and price travel from the
 * press to deliver as arguments, so a refresh of the row in between can't change what is charged.
 */
#include "game/store/CloseWorldButton.h"

#include <string>
#include <vector>

#include "additions/FontPlus.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/TextSprite.h"
#include "game/AchievementsController.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "game/WorldChange.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

engine::TexturePtr mainTexture(const char* name) {
    return GameContext::atlas ? GameContext::atlas->getTexture(name) : nullptr;
}

const platform::Json& worldEntry(int world) { return ConfigValue::at(GameContext::gWorldsConfig(), world); }

std::string worldName(int world) {
    const platform::Json& name = ConfigValue::member(worldEntry(world), "name");
    // A missing or non-text name gives an empty string, and the row then reads just "Close ".
    return name.is_string() ? name.get<std::string>() : std::string();
}

engine::TextSprite& addText(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font,
                            float x, float y) {
    auto entity = engine::Entity::create(name);
    auto& text = entity->emplace<engine::TextSprite>(font);
    text.setXY(x, y);
    text.setPointerEnabled(false);
    parent.addChild(std::move(entity));
    return text;
}

}  // namespace

CloseWorldButton::CloseWorldButton() : engine::ImageSprite(mainTexture("store_item")) {}

int CloseWorldButton::currentWorld() {
    // The number of claimed packs doubles as the index of the current world: with 2 packs claimed,
    // worlds 0 and 1 are done and world 2 is the one for sale. Without an entry it is world 0.
    return ConfigValue::integer(GameContext::gameState, "achievementsPacksClaimed", 0);
}

std::optional<int> CloseWorldButton::configuredPrice(int world) {
    const std::optional<int> value =
        ConfigValue::toInt(ConfigValue::member(worldEntry(world), "close_world_price"));
    // A closing for nothing is a configuration fault, never a gift.
    if (!value || *value <= 0) {
        core::Log::error("CloseWorldButton: configuration world " + std::to_string(world) +
                         " has no usable \"close_world_price\" (" +
                         ConfigValue::describe(ConfigValue::member(worldEntry(world), "close_world_price")) +
                         "); its closing is not sold");
        return std::nullopt;
    }
    return value;
}

void CloseWorldButton::onStart() {
    engine::Entity& row = *owner();
    disposer = &engine::Disposer::of(row);
    const float w = naturalWidth();
    const float h = naturalHeight();

    auto iconEntity = engine::Entity::create("close_world_icon");
    auto& icon = iconEntity->emplace<engine::ImageSprite>(mainTexture("Store_close_level"));
    icon.setXY(0.02f * w, 0.48f * h - icon.naturalHeight() / 2);
    icon.setPointerEnabled(false);
    row.addChild(std::move(iconEntity));

    textName = &addText(row, "close_world_name", GameContext::fontRobotoBlack, 0.198f * w, px(40));
    textName->setLetterSpacing(-1);
    textSecondPrice = &addText(row, "close_world_second_line", GameContext::newFontRobotoBoldItemDescription,
                               textName->x, px(110));
    textSecondPrice->setText("advanced eggs");

    auto buttonEntity = engine::Entity::create("close_world_buy_stars");
    auto& button = buttonEntity->emplace<Button>(mainTexture("button_star_large"),
                                                 mainTexture("button_star_large_pressed"));
    button.setSounds("button_click");
    // Puts the button's right edge at 97% of the row: in a row 1000 wide, a button 200 wide starts
    // at 770.
    button.setXY(0.97f * w - button.naturalWidth(), h / 2 - button.naturalHeight() / 2);
    buyWithStarsClickable = &button;
    engine::Entity& buttonOwner = row.addChild(std::move(buttonEntity));
    // The price is a child of the button, so its position counts from the button's corner and not
    // from the row's.
    _priceStarsText = &addText(buttonOwner, "close_world_price", GameContext::fontRobotoBlackItalic,
                               button.naturalWidth() - 0.04f * w, 0);
    _priceStarsText->setAlign(engine::TextAlign::Right);
    disposer->connect(button.clicked, [this](engine::Entity* e) { onButtonClicked(e); });

    // Set once all the text and button pointers are filled, because update and onButtonClicked
    // rely on them as soon as it is true.
    init = true;
    refreshTexts();
}

void CloseWorldButton::update() {
    if (!init) return;
    refreshTexts();
}

void CloseWorldButton::refreshTexts() {
    const int world = currentWorld();
    // Without a usable configured price the row keeps showing the last one. It can't be bought at
    // that price, since a press reads the configuration again.
    if (const std::optional<int> configured = configuredPrice(world)) price = *configured;
    textName->setText("Close " + worldName(world));
    // The text has to be set before the anchor and the height are worked out, as both are measured
    // from it.
    _priceStarsText->setText(std::to_string(price));
    // Right-aligned: its right end stays put whatever the number.
    _priceStarsText->setAnchor(_priceStarsText->naturalWidth(), 0);
    _priceStarsText->y =
        buyWithStarsClickable->naturalHeight() / 2 - _priceStarsText->naturalHeight() / 2 - px(5);
}

void CloseWorldButton::onButtonClicked(engine::Entity*) {
    if (!init) return;
    // The two tests cover different stretches: pendingWorld_ from the press until the store has
    // closed, isClosingWorld the closing itself.
    if (pendingWorld_ || GameScene::isClosingWorld) {
        core::Log::info("CloseWorldButton: a world is closing already; the press does nothing");
        return;
    }
    const int world = currentWorld();
    const std::optional<int> configured = configuredPrice(world);
    // The next world must be configured too, or there would be nowhere to go on. If the last entry
    // is world 4, world 4 isn't sold because world 5 doesn't exist.
    if (!configured || !WorldChange::isConfiguredWorld(world + 1)) {
        core::Log::error("CloseWorldButton: world " + std::to_string(world) +
                         " cannot be closed from the store");
        return;
    }
    price = *configured;
    if (!Resources::canAfford(Resources::Currency::Stars, price)) {
        if (GameScene::topBar) GameScene::topBar->showNoMoneyPopup();
        return;
    }

    // Noted before the store starts to close, so further presses are turned away from here until
    // deliver clears it.
    pendingWorld_ = world;
    const int pricePaid = price;
    const std::vector<Popup*> open = PopupManager::current();
    if (open.empty()) {
        deliver(world, pricePaid);
        return;
    }
    Popup& store = *open.front();
    // Connected before close is called, so the signal can't be missed even if it comes during that
    // call. The disposer ties the connection to the row's entity.
    disposer->add(store.closed.connectOnce([this, world, pricePaid](Popup*) { deliver(world, pricePaid); }));
    store.close();
}

void CloseWorldButton::deliver(int world, int pricePaid) {
    // Cleared first, so that whichever way deliver ends, the row can be pressed again.
    pendingWorld_.reset();
    // Everything may have moved while the store closed: the world closed by its pack, stars spent.
    if (currentWorld() != world || GameScene::isClosingWorld || !GameScene::director) {
        core::Log::info("CloseWorldButton: world " + std::to_string(world) +
                        " is no longer the one to close; nothing is charged");
        return;
    }
    if (!Resources::canAfford(Resources::Currency::Stars, pricePaid)) {
        core::Log::info("CloseWorldButton: the stars were spent while the store closed; nothing is charged");
        if (GameScene::topBar) GameScene::topBar->showNoMoneyPopup();
        return;
    }
    // A bought closing fails the world's open achievements and moves on to the next pack, as a claimed
    // pack does.
    if (AchievementsController* achievements = GameScene::achievementsController())
        static_cast<void>(achievements->upgradeWorld(false));
    // Success is judged by the world number and not by the call's result. With no achievements
    // controller the number hasn't moved, and the purchase ends here unpaid.
    if (currentWorld() != world + 1) {
        core::Log::error("CloseWorldButton: world " + std::to_string(world) +
                         " did not close; nothing is charged");
        return;
    }
    // Charged in the step that starts the closing: saves rest until the closing ends and then keep both.
    if (!Resources::trySpend(Resources::Currency::Stars, pricePaid))
        core::Log::error("CloseWorldButton: world " + std::to_string(world) + " closed but its " +
                         std::to_string(pricePaid) + " stars could not be taken");
    // Reports the world that was sold; currentWorld is one higher by now.
    GameContext::services.report("close_world_item_bought", platform::Json{{"world", world}});
}

}  // namespace plimora
