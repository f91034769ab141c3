/*
 * Builds the exit question on a sprite whose own texture is the popup frame. The constructor makes
 * the frame alone; onStart finds the Popup on the same entity and adds the picture, the title and
 * three buttons as children, placed by the frame's width. Two of the buttons close the popup, the
 * third asks the app's lifecycle to exit.
 */
#include "game/popups/ExitPopup.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/Button.h"
#include "common/Popup.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "platform/AppLifecycle.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// Needs the main atlas to be loaded. A null down name gives a button without a pressed picture,
// and the new entity belongs to the parent.
Button& addButton(engine::Entity& parent, const char* name, const char* up, const char* down) {
    auto entity = engine::Entity::create(name);
    auto& button = entity->emplace<Button>(GameContext::atlas->getTexture(up),
                                           down ? GameContext::atlas->getTexture(down) : nullptr);
    button.setSounds("button_click");
    parent.addChild(std::move(entity));
    return button;
}

}  // namespace

ExitPopup::ExitPopup()
    : engine::ImageSprite(PopUpComposer::createHeaderPopup(static_cast<int>(std::lround(px(FRAME_HEIGHT))))) {
}

void ExitPopup::onStart() {
    engine::ImageSprite::onStart();
    engine::Entity& self = *owner();
    auto& disposer = engine::Disposer::of(self);
    popup = self.get<Popup>();
    if (!popup) throw std::runtime_error("Cannot start ExitPopup without Popup");
    const float w = naturalWidth();

    auto pictureEntity = engine::Entity::create("exit_picture");
    auto& picture = pictureEntity->emplace<engine::ImageSprite>(GameContext::atlas->getTexture("exit_popup"));
    picture.setPointerEnabled(false);
    // Held by its lower edge at y 0, the picture stands on top of the frame instead of covering
    // it.
    picture.setAnchor(picture.naturalWidth() / 2, picture.naturalHeight());
    picture.setXY(w / 2, 0);
    self.addChild(std::move(pictureEntity));

    self.addChild(PopUpComposer::createPopUpTitle("EXIT?", px(335), px(65)));

    // The callbacks keep a handle, so a press after the popup has gone finds null and does
    // nothing.
    const core::Handle<Popup> handle = popup->handle();
    auto closePopup = [handle](engine::Entity*) {
        if (auto* p = handle.get()) p->close();
    };

    auto& close = addButton(self, "exit_close", "close_button", nullptr);
    close.setXY(0.82f * w, px(45));
    disposer.connect(close.clicked, closePopup).once();

    auto& cancel = addButton(self, "exit_cancel", "cancel_new_game", "cancel_new_game_pressed");
    cancel.centerAnchor();
    // Cancel and confirm lie 210 layout units left and right of the middle.
    cancel.setXY(w / 2 - px(210), px(280));
    disposer.connect(cancel.clicked, closePopup);

    auto& confirm = addButton(self, "exit_confirm", "Game_end_ok", "Game_end_ok_pressed");
    confirm.centerAnchor();
    confirm.setXY(w / 2 + px(210), px(280));
    disposer.connect(confirm.clicked, [](engine::Entity*) {
        // The exiting notification comes first: the play scene saves the document on it.
        if (GameScene::lifecycle) GameScene::lifecycle->exit();
    });
}

}  // namespace plimora
