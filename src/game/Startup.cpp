#include "game/Startup.h"

#include "engine/Engine.h"
#include "engine/SoundSystem.h"
#include "game/AchievementManager.h"
#include "game/AchievementsController.h"
#include "game/AssetsLoader.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/HudPopups.h"
#include "game/IncentivizedAd.h"
#include "game/LevelStepper.h"
#include "game/LoadIntervalManager.h"
#include "game/PackSource.h"
#include "game/ParticleEffectSprite.h"
#include "game/PopUpComposer.h"
#include "game/PopupsHooks.h"
#include "game/PreloaderScene.h"
#include "game/Present.h"
#include "game/Resources.h"
#include "game/ServiceWrappers.h"
#include "game/SimulatedAdScreen.h"
#include "game/StoreHooks.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureStoreHooks.h"
#include "game/TopBar.h"
#include "game/WorldElement.h"
#include "game/gui/HudBars.h"
#include "game/gui/LevelBar.h"
#include "game/gui/SuperCreaturesHud.h"
#include "game/popups/ExitPopup.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreVideoOffer.h"
#include "game/store/StarPacks.h"
#include "game/superCreatureStore/SuperCreatureStore.h"
#include "liveops/Ravelo.h"

namespace plimora {

namespace {

Startup* registered_ = nullptr;

}  // namespace

Startup::Startup(MainEnvironment environment) : environment_(std::move(environment)) {
    if (!registered_) registered_ = this;
    start();
}

Startup::~Startup() {
    poll_.cancel();
    if (registered_ == this) registered_ = nullptr;
}

Startup* Startup::registered() { return registered_; }

void Startup::start() {
    if (initialised_) return;
    engine::Engine& engine = environment_.engine ? *environment_.engine : engine::Engine::current();
    const engine::Stage& stage = engine.stage();
    if (stage.width() == 0 || stage.height() == 0) {
        poll_ = engine.timers().delayedCall(core::Milliseconds(1), [this] { start(); });
        return;
    }
    init();
}

void Startup::staticPass() {
    // The live-ops SDK: status, records, signals and timers.
    Ravelo::resetStatics();
    // The engine's master volume.
    if (auto* sound = engine::SoundSystem::current()) sound->masterVolume = 1.0f;
    // The phone-service wrappers and their signals (cross-promotion, billing, game services, share).
    ServiceWrappers::reset();
    SimulatedAdScreen::reset();
    AssetsLoader::reset();
    PackSource::reset();
    // The layout values at the design size until the first layout sets them.
    Consts::reset();
    WorldElement::resetStatics();
    ParticleEffectSprite::resetStatics();
    GameContext::resetStatics();
    GameScene::reset();
    // The hooks into the feature folders, empty until their installers below fill them.
    GuiHooks::installed = {};
    StoreHooks::installed = {};
    PopupsHooks::installed = {};
    SuperCreatureStoreHooks::installed = {};
    AchievementManager::reset();
    LevelStepper::reset();
    Creature::creaturesMerged.clear();
    CreatureEgg::openedOnce = false;
    Present::presentsOpenedSinceAdAvailable = 0;
    // No rewarded video on; the play scene starts in the world of a pending claim.
    IncentivizedAd::reset();
    IncentivizedAd::installInto(GameScene::hooks);
    // The composed popup pictures: none drawn yet.
    PopUpComposer::reset();
    Resources::reset();
    SuperCreature::reset();
    LoadIntervalManager::reset();
    PreloaderScene::reset();
    Main::reset();
    // The music track, and the top bar's place in the preloader (music on) and in the play scene.
    TopBar::reset();
    TopBar::installInto(GameScene::hooks);
    // The back key's exit question.
    PopupsHooks::installed.makeExitPopupContent = [](engine::Entity& entity) { entity.emplace<ExitPopup>(); };
    // The level bar, the egg bar and the world arrows.
    LevelBar::reset();
    HudBars::installInto(GameScene::hooks, GuiHooks::installed);
    // The achievements: the registry's activation, the popup and the top bar's button.
    AchievementsController::installInto(GameScene::hooks);
    // The creature store, before the parts that plug into it.
    CreaturesStore::reset();
    CreaturesStore::installInto(GameScene::hooks, StoreHooks::installed);
    // The not-enough-stars popup and the star-pack purchases.
    StarPacks::installInto(GameScene::hooks, StoreHooks::installed);
    // The super-creature bar and the activation cut-scenes.
    SuperCreaturesHud::installInto(GameScene::hooks, GuiHooks::installed);
    // The super-creature store's spacings, and its openers in the root.
    SuperCreatureStore::resetStatics();
    SuperCreatureStore::installInto(SuperCreatureStoreHooks::installed);
    // Its faster-eggs and close-world rows.
    CreaturesStore::installSpecialItems();
    // Its rewarded-video item and first-buy tutorial.
    CreaturesStoreVideoOffer::reset();
    CreaturesStoreVideoOffer::installInto(CreaturesStore::hooks, GameScene::hooks);
    // The toasts, the encyclopedia and the rate question.
    HudPopups::reset();
    HudPopups::installInto(GameScene::hooks);
}

void Startup::init() {
    initialised_ = true;
    staticPass();
    Main::main(environment_);
}

}  // namespace plimora
