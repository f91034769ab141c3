/*
 * Brings the game core up on a headless engine and takes it down again, while the core keeps its
 * state in statics of GameContext, Consts and Main. Booting clears those statics, opens the
 * storage, loads the packs for the stage's scale step and then builds the view, the context and
 * the scene; shutting down disposes the entities before the statics and the storage go. The
 * headless game outlives both steps, so a restart finds the same data directory. The raw entity
 * pointers held here do not own what they point to and are cleared on teardown.
 */
#include "support/game/GameBoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/PopupManager.h"
#include "engine/AssetPack.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/Resources.h"
#include "game/Startup.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "liveops/RaveloStorage.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace support {

namespace {

using plimora::Consts;
using plimora::GameContext;

std::filesystem::path assetsDir() {
    const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
    // The null check has to come first, since a path cannot be built from a null pointer. Looking
    // for the "web" pack makes a wrong folder fail here, before the first pack is loaded.
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "web"))
        throw std::runtime_error("GameBoot: PLIMORA_ASSETS_DIR does not hold the generated packs");
    return dir;
}

// The start-up's own pass over the game's statics, so a booted test starts as clean as a run.
void resetCoreStatics() { plimora::Startup::staticPass(); }

// The start-up's layout: the scale step whose 480-pixel height is nearest the stage's.
struct Layout {
    double step;
    std::string suffix;
};

// Picks the step and also writes the size statics, so calling it again with the same stage sets
// the same values again.
Layout layoutFor(int stageWidth, int stageHeight) {
    const struct {
        double step;
        const char* suffix;
    } steps[] = {{1, "1x"}, {1.5, "1.5x"}, {2, "2x"}};
    double best = 1e9;
    Layout chosen{1, "1x"};
    for (const auto& s : steps) {
        const double d = std::abs(stageHeight / (480 * s.step) - 1);
        // The small margin leaves a tie with the earlier, smaller step: a height of 576 is 0.2
        // away from both 480 and 720, and stays at "1x".
        if (d < best - 1e-9) {
            best = d;
            chosen = {s.step, s.suffix};
        }
    }
    Consts::SIZE_MULTIPLIER = chosen.step / 4;
    Consts::HEIGHT = static_cast<int>(std::floor(480 * chosen.step));
    plimora::Main::scale = stageHeight / (480 * chosen.step);
    // The width is capped by the height's aspect limit, and the order of these lines matters: the
    // width needs the scale and the height, the offset needs the width. A 1000x600 stage takes
    // step 1.5, so the height is 720 and the scale 0.8333; the width is the smaller of 1200 and
    // 570.3, cut to 570, which covers 475 stage pixels and leaves an offset of 262.5 on the left.
    Consts::WIDTH =
        static_cast<int>(std::floor(std::min(stageWidth / plimora::Main::scale, Consts::HEIGHT / 1.2625)));
    Consts::WIDTH_CENTER = Consts::WIDTH / 2.0;
    Consts::HEIGHT_CENTER = Consts::HEIGHT / 2.0;
    Consts::VIEWPORT_OFFSET_X = (stageWidth - plimora::Main::scale * Consts::WIDTH) / 2;
    return chosen;
}

}  // namespace

GameBoot::GameBoot(HeadlessGameOptions options) : game_(std::make_unique<HeadlessGame>(options)) {
    bootCore();
}

GameBoot::~GameBoot() { shutdownCore(); }

platform::Json& GameBoot::document() { return GameContext::gameState; }

void GameBoot::bootCore() {
    resetCoreStatics();
    plimora::RaveloStorage::init(game_->dataDir(), "plimora", "plimora");
    const engine::Vec2 stage = {static_cast<float>(game_->engine().stage().width()),
                                static_cast<float>(game_->engine().stage().height())};
    // The suffix from this call names the packs to load, for example "fonts_1.5x".
    const Layout layout = layoutFor(static_cast<int>(stage.x), static_cast<int>(stage.y));
    const auto root = assetsDir();
    GameContext::configPack = engine::AssetPack::load(root, "web");
    GameContext::bootstrapPack = engine::AssetPack::load(root, "bootstrap");
    GameContext::fontsPack = engine::AssetPack::load(root, "fonts_" + layout.suffix);
    GameContext::pack = engine::AssetPack::load(root, layout.suffix);
    GameContext::setSoundsPack(engine::AssetPack::load(root, "sounds"));
    GameContext::applyConfiguration(GameContext::defaultConfig());
    // The layout is the start-up's, after the constants were taken from the configuration.
    layoutFor(static_cast<int>(stage.x), static_cast<int>(stage.y));
    // Cuts off the trailing "x", so "1.5x" is passed as "1.5".
    GameContext::createFonts(layout.suffix.substr(0, layout.suffix.size() - 1));
    GameContext::setAtlas(
        std::make_shared<plimora::TexturePackerAssetPack>(GameContext::pack, "assets{n}.xml"));
    // A texture the atlas does not have counts as height 0 instead of raising an error.
    auto heightOf = [](const char* name) {
        auto t = GameContext::atlas->getTexture(name, false);
        return t ? t->height() : 0;
    };
    Consts::TOPBAR_HEIGHT = static_cast<int>(std::ceil(heightOf("Top_bar") + heightOf("mid_bar")));
    Consts::BOTTOMBAR_HEIGHT = static_cast<int>(std::ceil(heightOf("spobbo_indicators_bar")));
    // Needs the configuration applied above, which comes before the number of worlds is asked for.
    // At "2x" the first pack is "world_0_2x".
    for (int w = 0; w < GameContext::get_maxWorld(); ++w) {
        GameContext::setWorldAtlas(
            w, std::make_shared<plimora::TexturePackerAssetPack>(
                   engine::AssetPack::load(root, "world_" + std::to_string(w) + "_" + layout.suffix),
                   "assets{n}.xml"));
    }
    auto view = engine::Entity::create("view");
    auto& sprite = view->emplace<engine::Sprite>();
    sprite.setScale(static_cast<float>(plimora::Main::scale));
    sprite.x = static_cast<float>(Consts::VIEWPORT_OFFSET_X);
    view->emplace<engine::Director>(static_cast<float>(Consts::WIDTH), static_cast<float>(Consts::HEIGHT));
    // The tree takes ownership here; view_ only points at the entity.
    view_ = &game_->root().addChild(std::move(view));
    // The start-up's game view, which an ad on screen takes off the root.
    plimora::Main::viewport = view_->handle();
    context_ = std::make_unique<GameContext>(view_);
    // The play scene stands in as a plain scene: the worlds go into it and the popup stack over them.
    auto scene = engine::Entity::create("play_scene");
    scene->emplace<engine::Sprite>();
    // The pointer is taken before the move, after which the local one is empty.
    scene_ = scene.get();
    context_->unwindToScene(std::move(scene));
    game_->setDesignMapping(static_cast<float>(plimora::Main::scale),
                            {static_cast<float>(Consts::VIEWPORT_OFFSET_X), 0});
    plimora::Resources::init();
}

// Ends in an order where each part can still reach what it stands on: the world, the context, the
// view, then one frame, and only then the statics and the storage. It copes with a world that is
// already gone, and it does not save the document.
void GameBoot::shutdownCore() {
    if (worldEntity_) {
        worldEntity_->dispose();
        worldEntity_ = nullptr;
    }
    context_.reset();
    scene_ = nullptr;
    if (view_) {
        view_->dispose();
        view_ = nullptr;
    }
    game_->frames(1);
    resetCoreStatics();
    plimora::RaveloStorage::shutdown();
}

// A world already shown is saved and disposed first, so one world at most is tracked here. The
// frame run at the end means the caller gets a world that has been through one.
plimora::World& GameBoot::showWorld(int index) {
    if (worldEntity_) leaveWorld();
    auto entity = plimora::World::create(index);
    plimora::World* world = plimora::World::of(*entity);
    worldEntity_ = &scene_->addChild(std::move(entity), false);
    plimora::GameScene::setCurrentWorld(world);
    game_->frames(1);
    return *world;
}

// The shown world leaves before its scene is replaced, so worldEntity_ cannot point into a scene
// that has gone. From here on scene_ is the real play scene, and showWorld() would add its world
// there.
engine::Entity& GameBoot::startPlayScene() {
    if (worldEntity_) leaveWorld();
    plimora::GameScene::lifecycle = &game_->lifecycle();
    auto root = plimora::GameScene::create(*context_);
    scene_ = root.get();
    context_->unwindToScene(std::move(root));
    return *scene_;
}

// Changes the live configuration and document in place before init() is called. An id that matches
// nothing changes nothing and ends in the exception below.
void GameBoot::activateSuperCreature(const std::string& id, double modifier) {
    for (platform::Json& entry : plimora::GameContext::gSuperCreaturesConfig()) {
        if (entry.value("id", "") != id) continue;
        for (platform::Json& level : entry["levels"]) level["modifier"] = modifier;
    }
    for (platform::Json& record : document()["superCreatures"])
        if (record.value("id", "") == id) record["is_bought"] = true;
    plimora::SuperCreature::init();
    plimora::SuperCreature* creature = plimora::SuperCreature::get(id);
    if (!creature) throw std::runtime_error("no configured super creature " + id);
    creature->activate();
}

void GameBoot::leaveWorld() {
    if (!worldEntity_) return;
    // The state is saved while the entity still exists; after dispose() there is no world to read
    // it from.
    if (plimora::World* w = plimora::World::of(*worldEntity_)) w->saveState();
    worldEntity_->dispose();
    worldEntity_ = nullptr;
    plimora::GameScene::setCurrentWorld(nullptr);
}

plimora::World* GameBoot::shownWorld() { return worldEntity_ ? plimora::World::of(*worldEntity_) : nullptr; }

void GameBoot::restart() {
    leaveWorld();
    // The world has written its record by now, so the saved document includes it. A failed save
    // throws before the teardown, leaving the core booted.
    if (!GameContext::save()) throw std::runtime_error("GameBoot: the document was not saved");
    shutdownCore();
    bootCore();
}

void GameBoot::crashAndRestart() {
    // The storage goes first, so that nothing the teardown does is written.
    plimora::RaveloStorage::shutdown();
    // With the pointer cleared, shutdownCore() takes no separate step for the world, and its state
    // is not saved.
    worldEntity_ = nullptr;
    shutdownCore();
    bootCore();
}

// Reads the storage, not the live document, so changes that were not saved do not show.
platform::Json GameBoot::storedDocument() const { return plimora::RaveloStorage::storageGet("gameState"); }

}  // namespace support
