/*
 * Builds two scenes in code, a splash and a showcase of the engine's features, and hands them to a
 * Director placed under the engine's root. The build step loads the optional packs first and
 * passes the results down as pointers that may be null; each scene leaves out or replaces what a
 * null pointer would have supplied. Both scenes are complete before the script that swaps them
 * starts to run.
 */
#include "DemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateBy.h"
#include "engine/AnimateTo.h"
#include "engine/Application.h"
#include "engine/AssetPack.h"
#include "engine/BitmapFont.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/EmitterSprite.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/ParticleDefinition.h"
#include "engine/RenderTexture.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/SlideTransition.h"
#include "engine/TextSprite.h"

namespace plimora {

namespace {

using engine::Color;
using engine::Entity;
using engine::EntityPtr;

// A soft, shaded disc drawn from pixels: the engine's own "image" when no pack is at hand.
engine::Image blobPixels(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre and scales to the range -1 to 1, which keeps the disc
            // symmetric: with size 96, r is 48, and x = 0 and x = 95 give about -0.99 and 0.99.
            const float dx = (static_cast<float>(x) + 0.5f - r) / r,
                        dy = (static_cast<float>(y) + 0.5f - r) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            // (1 - d) * r is the distance to the rim in pixels, so alpha climbs from 0 at the rim
            // to full 1.5 pixels inside it, whatever the size. Outside the disc the value is
            // negative and clamps to 0.
            const float edge = std::clamp((1.0f - d) * r / 1.5f, 0.0f, 1.0f);
            // Light from the top left: a highlight and a darker rim.
            const float light = std::clamp(1.0f - 0.45f * std::hypot(dx + 0.35f, dy + 0.4f), 0.45f, 1.0f);
            auto* p = &rgba[static_cast<std::size_t>(y * size + x) * 4];
            // Equal channels keep the disc grey, so its colour can come from a tint. The clamp on
            // light keeps the darkest shade at 114 (255 * 0.45, cut to a whole number).
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255.0f * light);
            p[3] = static_cast<std::uint8_t>(255.0f * edge);
        }
    }
    // The colour bytes above were not multiplied by alpha, which is why the straight form of the
    // conversion is used.
    return engine::Image::fromStraightRgba(size, size, rgba);
}

EntityPtr fill(const char* name, Color color, float x, float y, float w, float h) {
    auto e = Entity::create(name);
    e->emplace<engine::FillSprite>(color, w, h).setXY(x, y);
    return e;
}

// Turns a failed load into a logged warning and a null pointer, so that a missing pack costs only
// the parts that need it. Callers must test the result.
std::shared_ptr<engine::AssetPack> tryPack(const std::filesystem::path& root, const std::string& name) {
    try {
        return engine::AssetPack::load(root, name);
    } catch (const std::exception& e) {
        core::Log::warning("Demo: pack " + name + " not available (" + e.what() + ")");
        return nullptr;
    }
}

// Without a font the splash is just its background, and still a valid scene to push.
EntityPtr makeSplash(float w, float h, const std::shared_ptr<const engine::BitmapFont>& font) {
    auto scene = fill("splash", Color::fromRgb(0x2B1B4D), 0, 0, w, h);
    if (font) {
        auto title = Entity::create("splashTitle");
        auto& text = title->emplace<engine::TextSprite>(font, "Plimora");
        // The anchor is half of the text's own size, which puts the middle of the title, not its
        // corner, on the middle of the scene.
        text.setAnchor(text.naturalWidth() / 2, text.naturalHeight() / 2).setXY(w / 2, h / 2);
        scene->addChild(std::move(title));
    }
    return scene;
}

// Returns the scene detached; the caller decides when it goes on show. Each entity is filled in
// through references first and moved into the scene last, because the local pointer gives it up
// there.
EntityPtr makeDemo(engine::Application& app, float w, float h,
                   const std::shared_ptr<const engine::BitmapFont>& font,
                   const std::shared_ptr<engine::AssetPack>& bootstrap) {
    auto scene = fill("demo", Color::fromRgb(0x7FD6C9), 0, 0, w, h);
    scene->addChild(fill("ground", Color::fromRgb(0x5BB36A), 0, h * 0.72f, w, h * 0.28f));

    // Image sprites from a texture made of pixels: rotated, scaled, tinted, half transparent.
    auto blob = app.renderer().createTexture(blobPixels(96));
    {
        auto sun = Entity::create("sun");
        sun->emplace<engine::ImageSprite>(blob).centerAnchor().setXY(w * 0.82f, h * 0.08f).setScale(1.2f);
        sun->sprite()->setTint(Color::fromRgb(0xFFE98C));
        scene->addChild(std::move(sun));
    }
    const Color tints[] = {Color::fromRgb(0xFF6F91), Color::fromRgb(0xFFC75F), Color::fromRgb(0x845EC2),
                           Color::fromRgb(0x4D8076), Color::fromRgb(0xF9F871)};
    // The bound must match the number of tints. Across the five discs x runs from 0.14 to 0.86 of
    // the width, scale from 0.7 to 1.18, and alpha from 0.75 to 0.95.
    for (int i = 0; i < 5; ++i) {
        auto e = Entity::create("blob" + std::to_string(i));
        auto& s = e->emplace<engine::ImageSprite>(blob);
        s.centerAnchor().setXY(w * (0.14f + 0.18f * static_cast<float>(i)), h * 0.66f);
        s.setScale(0.7f + 0.12f * static_cast<float>(i));
        s.setTint(tints[i]);
        s.rotation = 20.0f * static_cast<float>(i);
        s.alpha = 0.75f + 0.05f * static_cast<float>(i);
        auto& runner = e->emplace<engine::ActionRunner>();
        // A full turn ends at the angle where it began, so the repeat shows no jump. The last
        // argument grows from 3 to 7, so the discs turn at different speeds.
        runner.run(std::make_unique<engine::Repeat>(
            std::make_unique<engine::AnimateBy>(s.rotation, 360.0f, 3.0f + static_cast<float>(i))));
        scene->addChild(std::move(e));
    }

    // A render texture: the blob tinted by drawing, multiplying and masking, as the UI kit's tints do.
    auto tinted = app.renderer().createRenderTexture(blob->width(), blob->height());
    // The blend mode stays set on the surface for the draws that follow, so the order matters: the
    // plain blob, then blue multiplied over the whole rectangle, corners included, then the same
    // blob as a mask to bring the round shape back.
    auto& surface = tinted->surface();
    surface.drawTexture(*blob);
    surface.setBlendMode(engine::BlendMode::Multiply);
    surface.fillRect(Color::fromRgb(0x3FA7FF), 0, 0, static_cast<float>(blob->width()),
                     static_cast<float>(blob->height()));
    surface.setBlendMode(engine::BlendMode::Mask);
    surface.drawTexture(*blob);
    app.renderer().saveTexture(*tinted);
    {
        auto e = Entity::create("tintedBlob");
        auto& s = e->emplace<engine::ImageSprite>(tinted);
        s.centerAnchor().setXY(w * 0.5f, h * 0.45f).setScale(1.6f);
        auto bob = std::make_unique<engine::Sequence>();
        // The two moves cancel out, -30 and then +30, so the repeated bob returns to its starting
        // height and does not drift.
        bob->add(std::make_unique<engine::AnimateBy>(s.y, -30.0f, 0.6f, engine::Easing::sineInOut))
            .add(std::make_unique<engine::AnimateBy>(s.y, 30.0f, 0.6f, engine::Easing::sineInOut));
        e->emplace<engine::ActionRunner>().run(std::make_unique<engine::Repeat>(std::move(bob)));
        scene->addChild(std::move(e));
    }

    // A picture from a PNG of the bootstrap pack, when the pack is there.
    if (bootstrap) {
        if (auto png = bootstrap->texture("spobbo_particle00", false)) {
            for (int i = 0; i < 3; ++i) {
                auto e = Entity::create("sparkle" + std::to_string(i));
                auto& s = e->emplace<engine::ImageSprite>(png);
                s.centerAnchor().setXY(w * (0.25f + 0.25f * static_cast<float>(i)), h * 0.3f).setScale(1.5f);
                s.setBlendMode(engine::BlendMode::Add);
                scene->addChild(std::move(e));
            }
        }
    }

    // A particle emitter read from a ".pex" file; its burst made continuous for the demo.
    std::shared_ptr<engine::ParticleDefinition> particles;
    if (bootstrap) {
        if (const auto* pex = bootstrap->file("coin.pex", false)) {
            // If parsing throws, particles stays null and the built-in definition below takes
            // over. If only the texture lookup throws, the parsed definition is kept and gets the
            // blob as its picture.
            try {
                particles = engine::ParticleDefinition::parse(pex->text(), "bootstrap/coin.pex");
                // Drops the extension to get the lookup name: "a.png" becomes "a". A name without
                // a dot stays whole, since substr then receives npos as its length.
                const auto dot = particles->textureName.substr(0, particles->textureName.find_last_of('.'));
                particles->texture = bootstrap->texture(dot, false);
            } catch (const std::exception& e) {
                core::Log::error(std::string("Demo: ") + e.what());
            }
        }
    }
    if (!particles) {
        particles = std::make_shared<engine::ParticleDefinition>();
        particles->speed = 120;
        particles->speedVariance = 60;
        particles->angleVariance = 360;
        particles->lifespan = 1.0f;
        particles->maxParticles = 40;
        particles->startSize = 24;
        particles->endSize = 6;
    }
    if (!particles->texture) particles->texture = blob;
    // These changes apply to a parsed definition and to the built-in one alike. The two max calls
    // are floors: the built-in 40 particles become 60, while its lifespan of 1.0 is already above
    // 0.8 and stays.
    particles->duration = -1;
    particles->maxParticles = std::max(particles->maxParticles, 60);
    particles->lifespan = std::max(particles->lifespan, 0.8f);
    {
        auto e = Entity::create("emitter");
        e->emplace<engine::EmitterSprite>(particles, app.engine().random()).setXY(w * 0.5f, h * 0.85f);
        scene->addChild(std::move(e));
    }

    // Text from a bitmap font, when the fonts pack is there.
    if (font) {
        auto title = Entity::create("title");
        auto& text = title->emplace<engine::TextSprite>(font, "Plimora\nengine demo");
        text.setAlign(engine::TextAlign::Center);
        // The alignment centres the two lines against each other; the anchor centres the block on
        // the scene. With an anchor y of 0 the text hangs down from a tenth of the height.
        text.setAnchor(text.naturalWidth() / 2, 0).setXY(w / 2, h * 0.1f).setScale(2);
        text.setTint(Color::fromRgb(0x3B2A5C));
        scene->addChild(std::move(title));
    }
    return scene;
}

}  // namespace

void DemoScene::build(engine::Application& app, const std::filesystem::path& assetsDir) {
    auto& stage = app.engine().stage();
    const float w = static_cast<float>(stage.width()), h = static_cast<float>(stage.height());
    std::shared_ptr<const engine::BitmapFont> font;
    // The fonts pack is held only inside this block; the font is what both scenes share. When the
    // pack or the font fails to load, font stays null and both go without text.
    if (auto fonts = tryPack(assetsDir, "fonts_1x")) {
        try {
            font = engine::BitmapFont::fromPack(*fonts, "luckiest-guy-108-1x");
        } catch (const std::exception& e) {
            core::Log::warning(std::string("Demo: no font (") + e.what() + ")");
        }
    }
    auto bootstrap = tryPack(assetsDir, "bootstrap");

    auto& directorEntity = app.engine().root().addChild(Entity::create("director"));
    auto& director = directorEntity.emplace<engine::Director>(w, h);
    director.pushScene(makeSplash(w, h, font));
    // After a short splash, the demo slides in from the bottom.
    auto demo = std::make_shared<EntityPtr>(makeDemo(app, w, h, font, bootstrap));
    auto script = std::make_unique<engine::Sequence>();
    script->add(std::make_unique<engine::Delay>(0.3f))
        .add(std::make_unique<engine::CallFunction>([&director, demo] {
            director.pushScene(std::move(*demo),
                               std::make_unique<engine::SlideTransition>(0.5f, engine::Easing::quadOut,
                                                                         engine::SlideFrom::Bottom));
        }));
    // The runner sits on the same entity as the director, which the script's lambda captures by
    // reference, so the two belong to one owner.
    directorEntity.emplace<engine::ActionRunner>().run(std::move(script));
}

}  // namespace plimora
