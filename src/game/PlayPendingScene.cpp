/*
 * Builds a plain ground the size of the layout and centres one line of text on it.
 */
#include "game/PlayPendingScene.h"

#include "additions/FontPlus.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"

namespace plimora {

engine::EntityPtr PlayPendingScene::create() {
    const auto w = static_cast<float>(Consts::WIDTH), h = static_cast<float>(Consts::HEIGHT);
    auto scene = engine::Entity::create("playPending");
    scene->emplace<engine::FillSprite>(engine::Color::fromRgb(0xF0F0F0), w, h);
    // Without the font the scene is still returned, as bare ground.
    if (const auto& font = GameContext::fontLuckiestGuyPopupMainLight) {
        auto line = engine::Entity::create("playPendingText");
        auto& text = line->emplace<engine::TextSprite>(font, TEXT);
        text.setAlign(engine::TextAlign::Center);
        // Anchoring at half the text's natural size puts its middle, not its corner, on the middle
        // of the layout.
        text.setAnchor(text.naturalWidth() / 2, text.naturalHeight() / 2).setXY(w / 2, h / 2);
        scene->addChild(std::move(line));
    }
    return scene;
}

}  // namespace plimora
