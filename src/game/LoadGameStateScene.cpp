/*
 * Runs the restore screen as a chain of dialogs whose buttons call the next static method.
 * Continue fetches the saved state, and onAnswer either adopts it and loads the world packs or
 * offers a retry; new game leads through a confirmation. All steps share the static scene handle,
 * the context and ended_, which is set before either path to the play scene so that late timers
 * and answers do nothing. create must come first, as it sets all three.
 */
#include "game/LoadGameStateScene.h"

#include <algorithm>
#include <utility>

#include "common/PopupAnimation.h"
#include "common/PopupDialog.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/FirstScene.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "game/PreloaderLink.h"
#include "game/RestoredGameState.h"
#include "liveops/Ravelo.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;
using Dialog = LoadGameStateScene::Dialog;

// The dialog's composed background; its texts go onto content.
engine::TexturePtr backgroundOf(Dialog dialog, engine::Entity& content) {
    switch (dialog) {
        case Dialog::AlreadyPlayed:
            return PopUpComposer::getAlreadyPlayedTexture(content);
        case Dialog::NoInternet:
            return PopUpComposer::getNoInternetTexture(content);
        case Dialog::AreYouSure:
            break;
    }
    return PopUpComposer::getAreYouSureTexture(content);
}

// A plain picture of the main atlas as a button that reacts to its first press only: the pressed
// picture at once, the normal one and the action 150 ms later.
engine::EntityPtr makeButton(const std::string& image, std::function<void()> action) {
    auto entity = engine::Entity::create(image);
    // Without an atlas both pictures are null and only the error is logged; a missing pressed
    // picture just means the button keeps its normal look.
    auto normal = GameContext::atlas ? GameContext::atlas->getTexture(image, false) : nullptr;
    auto pressed = GameContext::atlas ? GameContext::atlas->getTexture(image + "_pressed", false) : nullptr;
    if (!normal) core::Log::error("restore screen: the main atlas lacks \"" + image + "\"");
    auto& sprite = entity->emplace<engine::ImageSprite>(normal);
    // The callbacks hold a handle and look the button up each time, because the dialog may be gone
    // by the time they run.
    core::Handle<engine::Entity> self = entity->handle();
    sprite.pointerDown.connectOnce(
        [self, normal, pressed, action = std::move(action)](const engine::PointerEvent&) {
            auto* button = self.get();
            if (!button) return;
            if (pressed) static_cast<engine::ImageSprite*>(button->sprite())->setTexture(pressed);
            // The timer takes its own copy of the action, so it does not depend on the press
            // handler, which is connected for a single press.
            engine::Engine::current().timers().delayedCall(
                LoadGameStateScene::PRESS_FEEDBACK, self, [self, normal, action] {
                    if (auto* b = self.get())
                        static_cast<engine::ImageSprite*>(b->sprite())->setTexture(normal);
                    action();
                });
        });
    return entity;
}

}  // namespace

engine::EntityPtr LoadGameStateScene::create(GameContext& context, std::string key) {
    // Kept as a plain pointer, so the context must outlive the screen or reset must be called
    // first.
    ctx = &context;
    _gameStateKey = std::move(key);
    ended_ = false;
    auto scene = engine::Entity::create("load_game_state_scene");
    scene->emplace<engine::Sprite>();
    if (auto splash =
            GameContext::splashPack ? GameContext::splashPack->texture("splash_screen", false) : nullptr) {
        auto picture = engine::Entity::create("splash_screen");
        auto& sprite = picture->emplace<engine::ImageSprite>(splash);
        sprite.centerAnchor();
        // Fits the height and keeps the proportions: a picture half as high as the screen gets
        // scale 2. The width follows and may differ from the screen's.
        sprite.setScale(static_cast<float>(Consts::HEIGHT) / sprite.naturalHeight());
        sprite.setXY(static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT) / 2);
        scene->addChild(std::move(picture));
    } else {
        core::Log::error("restore screen: the splash pack lacks \"splash_screen\"");
    }
    // The handle has to be stored before later is called, which does nothing without a living
    // scene.
    _scene = scene->handle();
    later(FIRST_DIALOG_DELAY, showLoadGameStatePopup);
    return scene;
}

void LoadGameStateScene::later(core::Milliseconds delay, std::function<void()> fn) {
    if (!_scene.get()) return;
    // Two guards are needed: the timer is given the scene as its owner, and ended_ is checked on
    // firing because the scene can still exist after the choice is made.
    engine::Engine::current().timers().delayedCall(delay, _scene, [fn = std::move(fn)] {
        if (!ended_) fn();
    });
}

void LoadGameStateScene::showDialog(Dialog dialog, float buttonsY, ButtonSpec left, ButtonSpec right) {
    // Stops a dialog from opening once the play scene is on its way, for instance when a button's
    // delayed action arrives late.
    if (ended_ || !PopupManager::instance()) return;
    auto entity = engine::Entity::create("load");
    auto content = engine::Entity::create("content");
    // Composed before the content is attached below, since the composer puts the dialog's texts
    // onto it.
    auto texture = backgroundOf(dialog, *content);
    if (!texture) core::Log::error("restore screen: the dialog's background could not be composed");
    auto background = std::make_unique<engine::ImageSprite>(texture);
    const float w = background->naturalWidth();
    const float h = background->naturalHeight();
    background->centerAnchor();
    // Starts at zero scale; the button places below use the natural size read above, so they do
    // not collapse with it.
    background->setScale(0);
    entity->add(std::move(background));
    entity->emplace<PopupDialog>("load", &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    entity->addChild(std::move(content));

    auto leftButton = makeButton(left.image, std::move(left.action));
    auto rightButton = makeButton(right.image, std::move(right.action));
    // Places are fractions of the background's size. With a background 1000 wide and a left button
    // 300 wide, the left one stands at 70 and the right one at 70 + 300 + 60 = 430.
    const float leftX = 0.07f * w;
    leftButton->sprite()->setXY(leftX, buttonsY * h);
    rightButton->sprite()->setXY(leftX + leftButton->sprite()->naturalWidth() + 0.06f * w, buttonsY * h);
    entity->addChild(std::move(leftButton));
    entity->addChild(std::move(rightButton));
    PopupManager::instance()->show(std::move(entity));
}

void LoadGameStateScene::showLoadGameStatePopup() {
    // New game does not start at once but opens the confirmation, whose cancel button leads back
    // here.
    showDialog(Dialog::AlreadyPlayed, 0.84f, {"new_game", [] { startNewGame(); }},
               {"continue", [] { tryLoadGameState(); }});
}

void LoadGameStateScene::tryLoadGameState() {
    if (ended_) return;
    // Remembered with the request: reset raises the number, so an answer from before it no longer
    // matches and is dropped.
    const int generation = generation_;
    Ravelo::loadGameState(_gameStateKey, [generation](bool ok, const Json& state) {
        if (generation != generation_) return;
        onAnswer(ok, state);
    });
}

void LoadGameStateScene::onAnswer(bool ok, const Json& state) {
    if (ended_ || !_scene.get()) {
        core::Log::info("restore screen: a saved-state answer came after the screen ended; ignored");
        return;
    }
    // The next play scene must not write an earlier world into the document it gets.
    GameScene::setCurrentWorld(nullptr);
    (void)GameContext::save();
    // A state that accept refuses is handled like a failed fetch, so both end in the retry dialog.
    std::optional<Json> restored = ok ? RestoredGameState::accept(state) : std::nullopt;
    if (!restored) {
        showDialog(Dialog::NoInternet, 0.82f, {"new_game", [] { later(EXTRA_DELAY, startNewGame); }},
                   {"try_again", [] { tryLoadGameState(); }});
        return;
    }
    // Set before the packs are loaded, which may take a while; from here on no further dialog
    // opens and a second answer is ignored. The two flags go in before adopt, so the save that
    // follows includes them.
    ended_ = true;
    (*restored)["isLoadedFromRavelo"] = true;
    (*restored)["shouldAskForLoadGameStateFromRavelo"] = false;
    RestoredGameState::adopt(std::move(*restored));
    (void)GameContext::save();
    // The play scene needs the pictures of every world the restored game has reached, and the next.
    const Json& worlds = ConfigValue::member(GameContext::gameState, "worlds");
    // A document without a worlds array counts as 0 reached.
    const int reached = worlds.is_array() ? static_cast<int>(worlds.size()) : 0;
    // With 3 worlds reached and 5 in the game, 4 packs are loaded; with all 5 reached, the limit
    // keeps it at 5.
    const int count = std::min(reached + 1, GameContext::get_maxWorld());
    GameContext* context = ctx;
    PreloaderLink::loadWorldPacks(count, [context] {
        if (context) FirstScene::startPlayScene(*context);
    });
}

// Also reached from the retry dialog. Neither this method nor its buttons fetch or adopt a saved
// state, so a confirmed new game goes on with the document as it is.
void LoadGameStateScene::startNewGame() {
    showDialog(Dialog::AreYouSure, 0.82f,
               {"cancel_new_game", [] { later(EXTRA_DELAY, showLoadGameStatePopup); }},
               {"new_game", [] {
                    // The first confirmation wins; ended_ is set before the play scene starts, so
                    // it is started once.
                    if (ended_) return;
                    ended_ = true;
                    for (auto* popup : PopupManager::current()) {
                        // "load" is the id showDialog gives every dialog of this screen; other
                        // popups stay open.
                        if (popup->id == "load") popup->close();
                    }
                    if (ctx) FirstScene::startPlayScene(*ctx);
                }});
}

void LoadGameStateScene::reset() {
    ctx = nullptr;
    _scene = {};
    _gameStateKey.clear();
    ended_ = false;
    // Raised and never set back, because a number used again could match an answer still under
    // way.
    ++generation_;
}

}  // namespace plimora
