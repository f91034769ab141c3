/*
 * Keeps two buttons in step with the world on show. onAdded builds them and listens for changes of
 * width and of world; updateArrows then decides from the world limit and the saved records which
 * of them can be seen and pressed. A click only asks GameScene for another world: the arrows
 * themselves are refreshed when worldChanging fires.
 */
#include "game/gui/Arrows.h"

#include "common/Button.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {}  // namespace

Arrows& Arrows::build(engine::Entity& entity) { return entity.emplace<Arrows>(); }

// A negative index, a record that is not an object and an empty object all count as no record.
bool Arrows::hasWorldRecord(int worldIndex) {
    if (worldIndex < 0) return false;
    const platform::Json& records = ConfigValue::member(GameContext::gameState, "worlds");
    const platform::Json& record = ConfigValue::at(records, worldIndex);
    return record.is_object() && !record.empty();
}

void Arrows::onAdded() {
    arrowUp = &addArrow("arrow_up", static_cast<float>(Consts::WIDTH) / 2, px(355), +1);
    arrowDown = &addArrow("arrow_down", static_cast<float>(Consts::WIDTH) / 2,
                          static_cast<float>(Consts::HEIGHT) - px(320), -1);
    engine::Disposer::of(*owner()).connect(Main::widthChanged, [this](int) {
        for (Button* arrow : {arrowUp, arrowDown}) arrow->x = static_cast<float>(Consts::WIDTH) / 2;
    });
    worldChanging_ =
        GameScene::worldChanging.connect([this](int from, int to) { onWorldChanging(from, to); });
    // Zero seconds puts the arrows in their first state without the usual fade.
    updateArrows(GameScene::currentWorldIndex, 0);
}

Button& Arrows::addArrow(const char* picture, float px, float py, int step) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(picture, false) : nullptr;
    if (!texture)
        core::Log::error(std::string("world arrows: no picture \"") + picture + "\" in the main atlas");
    auto entity = engine::Entity::create(picture);
    auto& button = entity->emplace<Button>(texture);
    button.centerAnchor();
    button.setXY(px, py);
    engine::Disposer::of(*entity).connect(button.clicked, [this, step](engine::Entity*) {
        // The current index is read at the click, not when the button is built, so one connection
        // serves whichever world is on show.
        onArrowClicked(GameScene::currentWorldIndex + step);
    });
    owner()->addChild(std::move(entity));
    return button;
}

void Arrows::onWorldChanging(int, int newIndex) { updateArrows(newIndex); }

void Arrows::onArrowClicked(int target) { GameScene::changeWorld(target); }

void Arrows::show(Button& arrow, bool shown, float seconds) {
    arrow.alpha.animateTo(shown ? 1.0f : 0.0f, seconds);
    // A hidden arrow cannot be pressed, even while it fades.
    arrow.setPointerEnabled(shown);
}

void Arrows::updateArrows(int index, float seconds) {
    const int maxWorld = GameContext::get_maxWorld();
    // With a maxWorld of 3, world 2 shows no up arrow, since 2 < 2 fails, and world 0 shows no
    // down arrow.
    if (arrowUp) show(*arrowUp, index < maxWorld - 1 && hasWorldRecord(index + 1), seconds);
    if (arrowDown) show(*arrowDown, index > 0 && hasWorldRecord(index - 1), seconds);
}

}  // namespace plimora
