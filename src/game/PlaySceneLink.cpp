/*
 * Passes calls from the worlds on to hooks and falls back on simple behaviour over the game
 * context where a hook is empty. The hook is looked up at the moment of the call, so one that is
 * set or cleared later counts from the next call on. A hook replaces the fallback entirely: with
 * changeWorldHook set, for example, neither the index nor the signal is touched here. The two
 * popup fallbacks share showPicturePopup.
 */
#include "game/PlaySceneLink.h"

#include <algorithm>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// A popup of one main-atlas picture with a button that closes it; nothing without the popup stack or
// the picture (logged).
void showPicturePopup(const std::string& id, const std::string& picture, const std::string& button,
                      float buttonX, float buttonY) {
    // Being called before the start-up has built these is expected, hence only an info line; a
    // picture the loaded atlas lacks is logged as an error below.
    if (!PopupManager::instance() || !GameContext::atlas) {
        core::Log::info("PlaySceneLink: popup \"" + id + "\" not shown, no popup stack or main atlas yet");
        return;
    }
    auto image = GameContext::atlas->getTexture(picture, false);
    auto buttonTexture = GameContext::atlas->getTexture(button, false);
    if (!image || !buttonTexture) {
        core::Log::error("PlaySceneLink: popup \"" + id + "\" lacks its picture \"" + picture + "\" or \"" +
                         button + "\"");
        return;
    }
    auto entity = engine::Entity::create(id);
    auto& sprite = entity->emplace<engine::ImageSprite>(image);
    sprite.centerAnchor();
    // Scale 0 keeps the picture unseen at first; showing it is left to the tvIn animation given to
    // the popup.
    sprite.setScale(0);
    auto& popup = entity->emplace<Popup>(id, &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    auto buttonEntity = engine::Entity::create(id + "_button");
    auto& close = buttonEntity->emplace<Button>(buttonTexture);
    close.setSounds("button_click");
    // buttonX and buttonY are fractions of the picture's size. The button is centred on x but not
    // on y: with a picture 800 wide and a button 100 wide, 0.82 gives 656 - 50 = 606.
    close.setXY(buttonX * sprite.naturalWidth() - close.naturalWidth() / 2, buttonY * sprite.naturalHeight());
    // The click handler holds a handle, not a pointer, so a click that comes after the popup is
    // gone finds null and does nothing.
    core::Handle<Popup> handle = popup.handle();
    close.clicked.connect([handle](engine::Entity*) {
        if (auto* p = handle.get()) p->close();
    });
    entity->addChild(std::move(buttonEntity));
    PopupManager::instance()->show(std::move(entity));
}

}  // namespace

void PlaySceneLink::changeWorld(int index) {
    if (changeWorldHook) return changeWorldHook(index);
    // The old index is read before it is overwritten, and the signal goes out last, so listeners
    // already see the new index in GameScene.
    const int old = GameScene::currentWorldIndex;
    GameScene::currentWorldIndex = index;
    GameScene::worldChanged.emit(old, index);
}

bool PlaySceneLink::isWorldFull(int index) {
    if (isWorldFullHook) return isWorldFullHook(index);
    const Json& record = ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), index);
    if (!record.is_object()) return false;
    std::size_t count = 0;
    // These three are lists and count by length, while "presents" below is a plain number. One
    // super egg, 4 eggs, 9 creatures and 2 presents make 16.
    for (const char* key : {"superEggs", "eggs", "creatures"}) {
        const Json& list = ConfigValue::member(record, key);
        if (list.is_array()) count += list.size();
    }
    // A negative number of presents counts as 0; cast to an unsigned size it would make the world
    // look full.
    count += static_cast<std::size_t>(std::max(0, ConfigValue::integer(record, "presents", 0)));
    return count >= static_cast<std::size_t>(std::max(0, Consts::MAX_WORLD_ELEMENTS));
}

void PlaySceneLink::showNextWorldIsFull() {
    if (showNextWorldIsFullHook) return showNextWorldIsFullHook();
    showPicturePopup("world_full", "popup_area_full", "close_button", 0.82f, 0.04f);
}

void PlaySceneLink::showNoMoreCreaturesPopup() {
    if (showNoMoreCreaturesPopupHook) return showNoMoreCreaturesPopupHook();
    showPicturePopup("no_more_creatures", "popup_area_full", "Game_end_ok", 0.49f, 0.7f);
}

void PlaySceneLink::showCreature(int level) {
    if (showCreatureHook) showCreatureHook(level);
}

void PlaySceneLink::showNewCreature(int level) {
    if (showNewCreatureHook) showNewCreatureHook(level);
}

// A hook that wants the fallback position must call defaultStarTarget, since calling starTarget
// from inside the hook would recurse without end. The same holds for the experience target.
engine::Vec2 PlaySceneLink::starTarget() {
    if (starTargetHook) return starTargetHook();
    return defaultStarTarget();
}

engine::Vec2 PlaySceneLink::defaultStarTarget() {
    return {static_cast<float>(Consts::WIDTH) * 0.85f, static_cast<float>(Consts::TOPBAR_HEIGHT) * 0.5f};
}

engine::Vec2 PlaySceneLink::experienceTarget() {
    if (experienceTargetHook) return experienceTargetHook();
    return defaultExperienceTarget();
}

engine::Vec2 PlaySceneLink::defaultExperienceTarget() {
    return {static_cast<float>(Consts::WIDTH) * 0.5f,
            static_cast<float>(Consts::HEIGHT) - static_cast<float>(Consts::BOTTOMBAR_HEIGHT) / 2};
}

void PlaySceneLink::updateLevelBar() {
    if (updateLevelBarHook) updateLevelBarHook();
}

void PlaySceneLink::addExperience(int amount) {
    if (addExperienceHook) return addExperienceHook(amount);
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    // A document without the field starts from 0, and the sum is stored as a floating-point
    // number: 40 and an amount of 5 give 45. No level-up is worked out here.
    const double before = ConfigValue::number(doc, "experience", 0);
    doc["experience"] = before + amount;
}

bool PlaySceneLink::isSuperCreatureActive(const std::string& id) {
    // The empty test comes first because calling an empty std::function throws; without a hook the
    // answer is false.
    return isSuperCreatureActiveHook && isSuperCreatureActiveHook(id);
}

double PlaySceneLink::superCreatureModifier(const std::string& id, double def) {
    if (superCreatureModifierHook) return superCreatureModifierHook(id, def);
    return def;
}

bool PlaySceneLink::isIncentivizedAvailable(const std::string& place) {
    return isIncentivizedAvailableHook && isIncentivizedAvailableHook(place);
}

bool PlaySceneLink::shouldHasHalfTimeEggItem() {
    return shouldHasHalfTimeEggItemHook && shouldHasHalfTimeEggItemHook();
}

void PlaySceneLink::checkHalfTimeEggItem() {
    if (checkHalfTimeEggItemHook) checkHalfTimeEggItemHook();
}

int PlaySceneLink::maxCreatureLevelInStore() {
    if (maxCreatureLevelInStoreHook) return maxCreatureLevelInStoreHook();
    const int reached = GameContext::maxCreatureLevelReached.get();
    // The floor keeps low levels from going negative: 3 and 4 give 0, 5 gives 1, 12 gives 8.
    return reached > 4 ? reached - 4 : 0;
}

void PlaySceneLink::loadBufferWorld(int index) {
    if (loadBufferWorldHook) loadBufferWorldHook(index);
}

// Clears the hooks only; the world index and the experience that the fallbacks changed stay as
// they are. A hook added to the class needs its line here, or it outlives the reset.
void PlaySceneLink::reset() {
    changeWorldHook = {};
    isWorldFullHook = {};
    showNextWorldIsFullHook = {};
    showNoMoreCreaturesPopupHook = {};
    showCreatureHook = {};
    showNewCreatureHook = {};
    starTargetHook = {};
    experienceTargetHook = {};
    updateLevelBarHook = {};
    addExperienceHook = {};
    isSuperCreatureActiveHook = {};
    superCreatureModifierHook = {};
    isIncentivizedAvailableHook = {};
    shouldHasHalfTimeEggItemHook = {};
    checkHalfTimeEggItemHook = {};
    maxCreatureLevelInStoreHook = {};
    loadBufferWorldHook = {};
}

}  // namespace plimora
