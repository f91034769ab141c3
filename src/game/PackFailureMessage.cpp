/*
 * Builds two full-screen failure messages, one from the splash pack's pictures or the game's font,
 * the other from a given font alone for when no pack can be relied on. Both put a veil on the root
 * entity, add what text or pictures they can, and end by wiring the veil's pointer-up to the
 * retry. Missing art or fonts therefore cost the wording, but not the way to try again.
 */
#include "game/PackFailureMessage.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "additions/FontPlus.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/PointerEvent.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"

namespace plimora {

namespace {

// Once: the message goes before the retry runs, and a second tap finds nothing to run.
void retryOnTap(engine::FillSprite& veil, engine::Entity& message, std::function<void()> retry) {
    // Shared, because the handler is a const callable and has to empty the stored function. The
    // exchange moves the retry into a local, so it stays alive even if disposing of the message
    // destroys the veil together with this handler.
    auto pending = std::make_shared<std::function<void()>>(std::move(retry));
    veil.pointerUp.connect([handle = message.handle(), pending](const engine::PointerEvent&) {
        auto run = std::exchange(*pending, {});
        // An empty retry also ends here, which leaves the message standing.
        if (!run) return;
        if (handle) handle->dispose();
        run();
    });
}

}  // namespace

engine::EntityPtr PackFailureMessage::create(std::function<void()> retry) {
    const auto w = static_cast<float>(Consts::WIDTH), h = static_cast<float>(Consts::HEIGHT);
    auto root = engine::Entity::create("packFailure");
    // A veil over the splash that takes every touch, so nothing under it reacts meanwhile.
    auto& veil = root->emplace<engine::FillSprite>(engine::Color{20, 16, 28, 190}, w, h);
    const auto& splash = GameContext::splashPack;
    if (auto picture = splash ? splash->texture(PICTURE, false) : nullptr) {
        auto text = engine::Entity::create("packFailureText");
        // The splash pack's pictures come at the step's size: one pixel per layout unit.
        text->emplace<engine::ImageSprite>(picture).centerAnchor().setXY(w / 2, h * 0.42f);
        root->addChild(std::move(text));
    } else if (const auto& font = GameContext::fontLuckiestGuyNotification) {
        // Without the splash pack's picture of the message, the game's font says it (once the fonts are in).
        auto line = engine::Entity::create("packFailureText");
        auto& text = line->emplace<engine::TextSprite>(font, TEXT);
        text.setAlign(engine::TextAlign::Center);
        text.setAnchor(text.naturalWidth() / 2, text.naturalHeight() / 2).setXY(w / 2, h / 2);
        root->addChild(std::move(line));
    }
    // The button entity is added even when its picture is missing, so it can still be found by
    // name. No handler is connected to it here; the veil's runs the retry.
    auto button = engine::Entity::create("packFailureRetry");
    if (auto picture = splash ? splash->texture(RETRY_PICTURE, false) : nullptr) {
        button->emplace<engine::ImageSprite>(picture).centerAnchor().setXY(w / 2, h * 0.56f);
    }
    root->addChild(std::move(button));
    retryOnTap(veil, *root, std::move(retry));
    return root;
}

std::string PackFailureMessage::startPackText(const std::string& pack) {
    return "The game's pack \"" + pack +
           "\"\nis missing or damaged.\n\nReinstalling the game mends it.\nTap to try again.";
}

engine::EntityPtr PackFailureMessage::createForStartPack(const std::string& pack,
                                                         const std::shared_ptr<FontPlus>& font, float width,
                                                         float height, float scale,
                                                         std::function<void()> retry) {
    auto root = engine::Entity::create("startPackFailure");
    // Fully opaque, unlike the veil in create, which lets the splash show through.
    auto& veil = root->emplace<engine::FillSprite>(engine::Color{20, 16, 28, 255}, width, height);
    if (font) {
        auto line = engine::Entity::create("startPackFailureText");
        auto& text = line->emplace<engine::TextSprite>(font, startPackText(pack));
        text.setAlign(engine::TextAlign::Center);
        // The floor of 1 keeps the division below from meeting a zero width.
        const float natural = std::max(1.0f, text.naturalWidth());
        // The text takes at most nine tenths of the stage and is never enlarged past scale. On a
        // stage 800 wide, a text 600 wide at scale 2 would need 1200, so it is drawn at 720 / 600
        // = 1.2.
        const float fitted = std::min(scale, width * 0.9f / natural);
        text.setAnchor(natural / 2, text.naturalHeight() / 2).setXY(width / 2, height / 2);
        text.setScale(fitted);
        root->addChild(std::move(line));
    }
    retryOnTap(veil, *root, std::move(retry));
    return root;
}

}  // namespace plimora
