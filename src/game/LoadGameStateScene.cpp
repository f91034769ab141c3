#include "game/LoadGameStateScene.h"

#include <algorithm>
#include <utility>

#include "additions/FontPlus.h"
#include "common/PopupAnimation.h"
#include "common/PopupDialog.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/FirstScene.h"
#include "game/GameContext.h"
#include "game/PlaySceneLink.h"
#include "game/PreloaderLink.h"
#include "game/RestoredGameState.h"
#include "liveops/Ravelo.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;
using Dialog = LoadGameStateScene::Dialog;

struct DialogText {
    const char* art;
    float artRaise;  // design px above the centre
    const char* title;
    float titleY;
    const char* message;
    float messageY;
};

DialogText textOf(Dialog dialog) {
    switch (dialog) {
        case Dialog::AlreadyPlayed:
            return {"popup_already_played",
                    80,
                    "HEY,YOU ALREADY\n\t\tPLAYED PLIMORA!",
                    50,
                    "WOULD YOU LIKE TO\n\t\tCONTINUE PLAYING FROM\n\t\tWHERE YOU LEFT OFF?",
                    580};
        case Dialog::NoInternet:
            return {"popup_error",
                    80,
                    "ERROR LOADING\n\t\tGAME",
                    70,
                    "CAN'T CONNECT TO PLIMORA\n\t\tSERVER. CHECK YOUR INTERNET\n\t\tCONNECTION.",
                    540};
        case Dialog::AreYouSure:
            break;
    }
    return {"popup_error",
            100,
            "ARE YOU SURE?",
            70,
            "STARTING A NEW GAME WILL\n\t\tDELETE ALL PREVIOUSE PROGRESS.",
            540};
}

void addImage(engine::Entity& parent, const std::string& name, float x, float y, float scaleY = 1) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
    if (!texture) return;
    auto entity = engine::Entity::create(name);
    entity->emplace<engine::ImageSprite>(texture).setXY(x, y).setScaleXY(1, scaleY);
    parent.addChild(std::move(entity));
}

void addText(engine::Entity& parent, const std::shared_ptr<FontPlus>& font, const std::string& text, float x,
             float y, float scale) {
    if (!font) return;
    auto entity = engine::Entity::create("text");
    auto& sprite = entity->emplace<engine::TextSprite>(font, text);
    sprite.setAlign(engine::TextAlign::Center);
    sprite.setScale(scale);
    // Hung from its top edge, so that a text of several lines grows into the frame, not over its rim.
    sprite.setAnchor(sprite.naturalWidth() / 2, 0).setXY(x, y);
    parent.addChild(std::move(entity));
}

// The plain frame built from the atlas' pieces, with the dialog's picture and texts: what the dialog
// stands on until the composed backgrounds are plugged in.
std::unique_ptr<engine::Sprite> plainBackground(Dialog dialog, engine::Entity& content) {
    const float m = static_cast<float>(Consts::SIZE_MULTIPLIER);
    const float w = std::floor(816 * m);
    const float h = std::floor(900 * m);
    auto frame = engine::Entity::create("frame");
    addImage(*frame, "popup_bg_top_white", 0, 0);
    const float top = std::floor(120 * m);
    const float fillPiece = std::max(1.f, std::floor(20 * m));
    addImage(*frame, "popup_bg_fill_white", 0, top, (h - 2 * top) / fillPiece);
    addImage(*frame, "popup_bg_bottom_white", 0, h - top);
    content.addChild(std::move(frame), false);

    const DialogText text = textOf(dialog);
    if (auto art = GameContext::atlas ? GameContext::atlas->getTexture(text.art, false) : nullptr) {
        auto entity = engine::Entity::create(text.art);
        entity->emplace<engine::ImageSprite>(art).centerAnchor().setXY(w / 2, h / 2 - text.artRaise * m);
        content.addChild(std::move(entity));
    }
    addText(content, GameContext::fontLuckiestGuyNumbers, text.title, w / 2, text.titleY * m, 0.7f);
    addText(content, GameContext::fontLuckiestGuySecondaryText, text.message, w / 2, text.messageY * m, 1);
    // Transparent: the frame pieces draw the picture; the sprite gives the dialog its size.
    return std::make_unique<engine::FillSprite>(engine::Color{255, 255, 255, 0}, w, h);
}

// A plain picture of the main atlas as a button that reacts to its first press only: the pressed
// picture at once, the normal one and the action 150 ms later.
engine::EntityPtr makeButton(const std::string& image, std::function<void()> action) {
    auto entity = engine::Entity::create(image);
    auto normal = GameContext::atlas ? GameContext::atlas->getTexture(image, false) : nullptr;
    auto pressed = GameContext::atlas ? GameContext::atlas->getTexture(image + "_pressed", false) : nullptr;
    if (!normal) core::Log::error("restore screen: the main atlas lacks \"" + image + "\"");
    auto& sprite = entity->emplace<engine::ImageSprite>(normal);
    core::Handle<engine::Entity> self = entity->handle();
    sprite.pointerDown.connectOnce(
        [self, normal, pressed, action = std::move(action)](const engine::PointerEvent&) {
            auto* button = self.get();
            if (!button) return;
            if (pressed) static_cast<engine::ImageSprite*>(button->sprite())->setTexture(pressed);
            auto* eng = engine::Engine::instance();
            if (!eng) return;
            eng->timers().delayedCall(LoadGameStateScene::PRESS_FEEDBACK, self, [self, normal, action] {
                if (auto* b = self.get()) static_cast<engine::ImageSprite*>(b->sprite())->setTexture(normal);
                action();
            });
        });
    return entity;
}

}  // namespace

engine::EntityPtr LoadGameStateScene::create(GameContext& context, std::string key) {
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
        sprite.setScale(static_cast<float>(Consts::HEIGHT) / sprite.naturalHeight());
        sprite.setXY(static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT) / 2);
        scene->addChild(std::move(picture));
    } else {
        core::Log::error("restore screen: the splash pack lacks \"splash_screen\"");
    }
    _scene = scene->handle();
    later(FIRST_DIALOG_DELAY, showLoadGameStatePopup);
    return scene;
}

void LoadGameStateScene::later(core::Milliseconds delay, std::function<void()> fn) {
    auto* eng = engine::Engine::instance();
    if (!eng || !_scene.get()) return;
    eng->timers().delayedCall(delay, _scene, [fn = std::move(fn)] {
        if (!ended_) fn();
    });
}

void LoadGameStateScene::showDialog(Dialog dialog, float buttonsY, ButtonSpec left, ButtonSpec right) {
    if (ended_ || !PopupManager::instance()) return;
    auto entity = engine::Entity::create("load");
    auto content = engine::Entity::create("content");
    std::unique_ptr<engine::Sprite> background =
        backgroundHook ? backgroundHook(dialog, *content) : plainBackground(dialog, *content);
    if (!background) background = plainBackground(dialog, *content);
    const float w = background->naturalWidth();
    const float h = background->naturalHeight();
    background->centerAnchor();
    background->setScale(0);
    entity->add(std::move(background));
    entity->emplace<PopupDialog>("load", &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    entity->addChild(std::move(content));

    auto leftButton = makeButton(left.image, std::move(left.action));
    auto rightButton = makeButton(right.image, std::move(right.action));
    const float leftX = 0.07f * w;
    leftButton->sprite()->setXY(leftX, buttonsY * h);
    rightButton->sprite()->setXY(leftX + leftButton->sprite()->naturalWidth() + 0.06f * w, buttonsY * h);
    entity->addChild(std::move(leftButton));
    entity->addChild(std::move(rightButton));
    PopupManager::instance()->show(std::move(entity));
}

void LoadGameStateScene::showLoadGameStatePopup() {
    showDialog(Dialog::AlreadyPlayed, 0.84f, {"new_game", [] { startNewGame(); }},
               {"continue", [] { tryLoadGameState(); }});
}

void LoadGameStateScene::tryLoadGameState() {
    if (ended_) return;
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
    PlaySceneLink::setShownWorld(nullptr);
    (void)GameContext::save();
    std::optional<Json> restored = ok ? RestoredGameState::accept(state) : std::nullopt;
    if (!restored) {
        showDialog(Dialog::NoInternet, 0.82f, {"new_game", [] { later(EXTRA_DELAY, startNewGame); }},
                   {"try_again", [] { tryLoadGameState(); }});
        return;
    }
    ended_ = true;
    (*restored)["isLoadedFromRavelo"] = true;
    (*restored)["shouldAskForLoadGameStateFromRavelo"] = false;
    RestoredGameState::adopt(std::move(*restored));
    (void)GameContext::save();
    // The play scene needs the pictures of every world the restored game has reached, and the next.
    const Json& worlds = ConfigValue::member(GameContext::gameState, "worlds");
    const int reached = worlds.is_array() ? static_cast<int>(worlds.size()) : 0;
    const int count = std::min(reached + 1, GameContext::get_maxWorld());
    GameContext* context = ctx;
    PreloaderLink::loadWorldPacks(count, [context] {
        if (context) FirstScene::startPlayScene(*context);
    });
}

void LoadGameStateScene::startNewGame() {
    showDialog(Dialog::AreYouSure, 0.82f,
               {"cancel_new_game", [] { later(EXTRA_DELAY, showLoadGameStatePopup); }},
               {"new_game", [] {
                    if (ended_) return;
                    ended_ = true;
                    for (auto* popup : PopupManager::current()) {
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
    ++generation_;
}

}  // namespace plimora
