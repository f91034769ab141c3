/*
 * Turns super-creature activations into queued full-screen cut-scenes. An activation has its whole
 * scene built at once, as pictures off the screen plus an action that will show them, and the
 * action goes into actionsQueue. playActions hands the queue to the entity's ActionRunner as one
 * Sequence, whose last step is checkIfPending: it starts another run for whatever came in
 * meanwhile, or clears isRunning. The flag therefore stays true across back-to-back runs, and an
 * activation starts a run itself only when the flag is false.
 */
#include "game/gui/SuperCreaturesEffects.h"

#include <exception>
#include <memory>
#include <utility>

#include "additions/PngSequenceImageSprite.h"
#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Sequence.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/SuperCreature.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// A looping frame sequence of the main atlas on a new entity; null (logged) when its frames are missing.
engine::EntityPtr sequence(const std::string& frames, std::uint32_t tint = 0xFFFFFF) {
    auto entity = engine::Entity::create(frames);
    try {
        // Missing frames surface here as an exception. It is turned into null so that one scene is
        // skipped, instead of the exception leaving through the activation signal.
        entity->emplace<PngSequenceImageSprite>(frames, -1, SuperCreaturesEffects::FRAMES_PER_SEC,
                                                GameContext::atlas, tint);
    } catch (const std::exception& e) {
        core::Log::error(std::string("super-creature cut-scene: ") + e.what());
        return nullptr;
    }
    return entity;
}

}  // namespace

const std::map<std::string, int> SuperCreaturesEffects::nameToIndexMap = {{"higher_creatures_in_eggs", 0},
                                                                          {"shorter_eggs_time", 1},
                                                                          {"auto_merge", 2},
                                                                          {"shorter_present_time", 3},
                                                                          {"multiply_coins", 4}};
// The numbers don't follow nameToIndexMap: "shorter_eggs_time" has place 1 there but animation 5
// here, which gives the frames "Superpobbo05_fx".
const std::map<std::string, int> SuperCreaturesEffects::fxMap = {{"higher_creatures_in_eggs", 1},
                                                                 {"shorter_eggs_time", 5},
                                                                 {"auto_merge", 2},
                                                                 {"shorter_present_time", 4},
                                                                 {"multiply_coins", 3}};
// An id needs an entry both here and in fxMap, otherwise its scene is refused.
const std::map<std::string, std::uint32_t> SuperCreaturesEffects::colorsMap = {
    {"higher_creatures_in_eggs", 0xFF4E00},
    {"shorter_eggs_time", 0xB544A6},
    {"auto_merge", 0x30E886},
    {"shorter_present_time", 0x59D2FF},
    {"multiply_coins", 0xFFC365}};
// An id missing here costs the scene its sound and nothing more.
const std::map<std::string, std::string> SuperCreaturesEffects::soundMap = {
    {"higher_creatures_in_eggs", "superpobbo_omegasus"},
    {"shorter_eggs_time", "superpobbo_kappatron"},
    {"auto_merge", "superpobbo_omicron"},
    {"shorter_present_time", "superpobbo_zetarion"},
    {"multiply_coins", "superpobbo_alphazoid"}};

SuperCreaturesEffects& SuperCreaturesEffects::build(engine::Entity& entity) {
    auto& effects = entity.emplace<SuperCreaturesEffects>();
    // Made here rather than at the first update: an activation in the same frame already needs it.
    effects.script = &entity.emplace<engine::ActionRunner>();
    engine::Disposer& disposer = engine::Disposer::of(entity);
    // The callbacks hold a handle, not a pointer: it gives null once the component is gone, and
    // the activation is then ignored.
    const core::Handle<engine::Component> self(&effects);
    // Connects the creatures that exist at this moment, so their list has to be filled before
    // build is called.
    for (const auto& creature : SuperCreature::creatures()) {
        disposer.connect(creature->activated, [self](SuperCreature* activated) {
            auto* player = static_cast<SuperCreaturesEffects*>(self.get());
            if (player && activated) player->playSuperCreatureEffect(*activated);
        });
    }
    return effects;
}

void SuperCreaturesEffects::onStart() {
    // Covers a component put on its entity without build. The test keeps the runner that build has
    // already made.
    if (!script) script = &owner()->emplace<engine::ActionRunner>();
}

void SuperCreaturesEffects::playSuperCreatureEffect(SuperCreature& creature) {
    // The scene is built before anything is queued, so one that can't be built takes no place in
    // the queue and leaves isRunning alone.
    engine::ActionPtr scene = getCreatureSequernce(creature);
    if (!scene) return;
    actionsQueue.push_back(std::move(scene));
    // During a run the new scene just waits for checkIfPending; a second run started here would
    // show two scenes at once. If A plays while B and C are activated, B and C go together into
    // the next Sequence once A has ended.
    if (!isRunning) playActions();
}

void SuperCreaturesEffects::playActions() {
    // isRunning is still false on this way out and the queue keeps its scenes, so the next
    // activation tries to play them all.
    if (!script) {
        core::Log::error("super-creature cut-scene: the player is on no entity; the queue waits");
        return;
    }
    isRunning = true;
    auto run = std::make_unique<engine::Sequence>(std::move(actionsQueue));
    // A moved-from vector has no guaranteed contents. Clearing it makes sure that checkIfPending
    // finds only scenes queued after this point.
    actionsQueue.clear();
    const core::Handle<engine::Component> self(this);
    // Added behind the scenes of this run, so it looks at the queue when the last of them has
    // finished.
    run->add(std::make_unique<engine::CallFunction>([self] {
        if (auto* player = static_cast<SuperCreaturesEffects*>(self.get())) player->checkIfPending();
    }));
    script->run(std::move(run));
}

void SuperCreaturesEffects::checkIfPending() {
    // isRunning is not cleared between two runs, so an activation can't start a run of its own in
    // the gap.
    if (!actionsQueue.empty()) {
        playActions();
    } else {
        isRunning = false;
    }
}

void SuperCreaturesEffects::playSound(const SuperCreature& creature) {
    const auto sound = soundMap.find(creature.id);
    if (sound == soundMap.end()) return;
    // Without a current context the scene goes on in silence.
    if (auto* ctx = GameContext::current()) ctx->playSound(sound->second, true);
}

// Looks up and loads all that can be missing first, then builds the tree: the backdrop holds the
// frame, and the frame holds the creature's picture, the overlay and the effect. The returned
// action puts that tree on the screen, fades it in, holds it, fades it out and removes it.
engine::ActionPtr SuperCreaturesEffects::getCreatureSequernce(SuperCreature& creature) {
    const auto fx = fxMap.find(creature.id);
    const auto colour = colorsMap.find(creature.id);
    // Both iterators are dereferenced further down, so both have to be found here.
    if (fx == fxMap.end() || colour == colorsMap.end()) {
        core::Log::error("super-creature cut-scene: \"" + creature.id + "\" has none; skipped");
        return nullptr;
    }
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer || Consts::WIDTH <= 0 || Consts::HEIGHT <= 0) {
        core::Log::error("super-creature cut-scene: nothing to draw the dimmed screen with; skipped");
        return nullptr;
    }
    // Frame and overlay are tinted in the creature's colour, while the effect keeps its own
    // colours through the default white tint. "auto_merge", for example, gets 0x30E886 on the
    // first two and the untinted frames "Superpobbo02_fx".
    engine::EntityPtr frameEntity = sequence("Superpobbos_fx_bg", colour->second);
    engine::EntityPtr overlayEntity = sequence("Superpobbos_fx_overlay", colour->second);
    engine::EntityPtr effectEntity = sequence("Superpobbo0" + std::to_string(fx->second) + "_fx");
    engine::TexturePtr picture =
        GameContext::atlas ? GameContext::atlas->getTexture(creature.image(), false) : nullptr;
    // Tested together after all the loading, so the log names each missing picture and not just
    // the first. The sequences have logged their own failures already; the still picture has not.
    if (!frameEntity || !overlayEntity || !effectEntity || !picture) {
        if (!picture) core::Log::error("super-creature cut-scene: no picture \"" + creature.image() + "\"");
        core::Log::error("super-creature cut-scene of \"" + creature.id + "\" skipped");
        return nullptr;
    }

    auto dimmed = renderer->createRenderTexture(Consts::WIDTH, Consts::HEIGHT);
    engine::DrawingSurface& surface = dimmed->surface();
    // save and restore keep the lowered alpha from carrying over to later drawing on this surface.
    surface.save();
    // Black at 0.4 leaves the game behind it at 60% of its brightness once the backdrop itself has
    // faded in fully.
    surface.setAlpha(BACKDROP_ALPHA);
    surface.fillRect(engine::Color{0, 0, 0, 255}, 0, 0, static_cast<float>(Consts::WIDTH),
                     static_cast<float>(Consts::HEIGHT));
    surface.restore();

    auto backdropEntity = engine::Entity::create("super_creature_cut_scene");
    auto& backdrop = backdropEntity->emplace<engine::ImageSprite>(std::move(dimmed));
    // No picture of the cut-scene takes a press: the world and the bars below keep theirs.
    backdrop.setPointerEnabled(false);
    // The first fade starts from this value. Only the backdrop's alpha is animated; the other
    // pictures hang below it and fade along.
    backdrop.setAlpha(0);
    auto pictureEntity = engine::Entity::create("super_creature_picture");
    pictureEntity->emplace<engine::ImageSprite>(std::move(picture));
    engine::Entity& frame = backdropEntity->addChild(std::move(frameEntity));
    engine::Entity& creatureImage = frame.addChild(std::move(pictureEntity));
    engine::Entity& overlay = frame.addChild(std::move(overlayEntity));
    engine::Entity& effect = frame.addChild(std::move(effectEntity));
    const bool additive = creature.id == Consts::SUPER_CREATURE_SHORTER_EGG_TIME;

    // The cut-scene waits here, off the screen, until its turn comes.
    auto waiting = std::make_shared<engine::EntityPtr>(std::move(backdropEntity));
    const core::Handle<engine::Component> self(this);
    const core::Handle<engine::ImageSprite> backdropHandle(&backdrop);
    SuperCreature* shown = &creature;
    // The tree is held through a shared pointer because a captured EntityPtr would be const in
    // this lambda and couldn't be moved out. The plain sprite pointers are usable here since
    // waiting owns their entities until the last line.
    auto setUp = [self, waiting, shown, frameSprite = frame.sprite(), pictureSprite = creatureImage.sprite(),
                  overlaySprite = overlay.sprite(), effectSprite = effect.sprite(), additive] {
        auto* player = static_cast<SuperCreaturesEffects*>(self.get());
        engine::Sprite* back = *waiting ? (*waiting)->sprite() : nullptr;
        if (!player || !player->owner() || !back) return;
        const auto w = static_cast<float>(Consts::WIDTH), h = static_cast<float>(Consts::HEIGHT);
        back->centerAnchor();
        back->setXY(static_cast<float>(Consts::WIDTH_CENTER),
                    static_cast<float>(Consts::HEIGHT_CENTER) + px(BACKDROP_SHIFT_PX));
        // Position and anchor both move down by the same amount, so the two cancel out and the
        // backdrop stays centred. What changes is its pivot, which now lies 200 layout units below
        // the middle.
        back->anchorY = back->anchorY.get() + px(BACKDROP_SHIFT_PX);
        frameSprite->centerAnchor();
        frameSprite->setXY(w / 2, h / 2);
        const float fw = frameSprite->naturalWidth(), fh = frameSprite->naturalHeight();
        // The picture is held by the middle of its lower edge and stands three quarters down the
        // frame: in a frame 400 high its lower edge is at 300.
        pictureSprite->setAnchor(pictureSprite->naturalWidth() / 2, pictureSprite->naturalHeight());
        pictureSprite->setXY(fw / 2, 0.75f * fh);
        overlaySprite->centerAnchor();
        overlaySprite->setXY(fw / 2, fh / 2);
        effectSprite->setAnchor(effectSprite->naturalWidth() / 2, effectSprite->naturalHeight());
        effectSprite->setXY(fw / 2, fh);
        // The shorter-eggs effect is added at full strength; the other effects are screened at
        // 0.7.
        effectSprite->setBlendMode(additive ? engine::BlendMode::Add : engine::BlendMode::Screen);
        effectSprite->setAlpha(additive ? 1.0f : 0.7f);
        // Played here and not at the activation, so a scene that had to queue is heard together
        // with its picture.
        playSound(*shown);
        // Hands the tree to the player's entity and leaves waiting empty.
        player->owner()->addChild(std::move(*waiting));
    };
    auto tearDown = [self, backdropHandle] {
        // Drops the sprite's hold on the screen-sized render texture before the tree goes.
        if (auto* back = backdropHandle.get()) back->setTexture(nullptr);
        auto* player = static_cast<SuperCreaturesEffects*>(self.get());
        // This disposes all children of the player's entity, so nothing but the cut-scene may be
        // attached to it.
        if (player && player->owner()) player->owner()->disposeChildren();
    };

    // The timed steps add up to 0.2 + 3 + 0.2 seconds. Both fades work directly on the backdrop's
    // alpha, so the tree has to exist until the second one is done, and tearDown comes last.
    auto scene = std::make_unique<engine::Sequence>();
    scene->add(std::make_unique<engine::CallFunction>(std::move(setUp)))
        .add(std::make_unique<engine::AnimateTo>(backdrop.alpha, 1.0f, FADE_SECONDS))
        .add(std::make_unique<engine::Delay>(SHOW_SECONDS))
        .add(std::make_unique<engine::AnimateTo>(backdrop.alpha, 0.0f, FADE_SECONDS))
        .add(std::make_unique<engine::CallFunction>(std::move(tearDown)));
    return scene;
}

}  // namespace plimora
