#include "game/Startup.h"

#include "common/Popup.h"
#include "engine/Engine.h"
#include "engine/SoundSystem.h"
#include "game/Achievement.h"
#include "game/AchievementManager.h"
#include "game/AchievementsController.h"
#include "game/AssetsLoader.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/IncentivizedAd.h"
#include "game/LevelStepper.h"
#include "game/LoadIntervalManager.h"
#include "game/NotificationController.h"
#include "game/PackSource.h"
#include "game/ParticleEffectSprite.h"
#include "game/PopUpComposer.h"
#include "game/PopupsHooks.h"
#include "game/PreloaderScene.h"
#include "game/Present.h"
#include "game/RateMe.h"
#include "game/Resources.h"
#include "game/ServiceWrappers.h"
#include "game/SimulatedAdScreen.h"
#include "game/StoreHooks.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureStoreHooks.h"
#include "game/TopBar.h"
#include "game/Wiki.h"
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
    engine::SoundSystem::current().masterVolume = 1.0f;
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
    // No rewarded video on, no claim in hand.
    IncentivizedAd::reset();
    // The composed popup pictures: none drawn yet.
    PopUpComposer::reset();
    Resources::reset();
    SuperCreature::reset();
    LoadIntervalManager::reset();
    PreloaderScene::reset();
    Main::reset();
    // The music track.
    TopBar::reset();
    // The back key's exit question.
    PopupsHooks::installed.makeExitPopupContent = [](engine::Entity& entity) { entity.emplace<ExitPopup>(); };
    // The level bar, the egg bar and the world arrows.
    LevelBar::reset();
    HudBars::installInto(GuiHooks::installed);
    // The creature store, before the parts that plug into it.
    CreaturesStore::reset();
    CreaturesStore::installInto(StoreHooks::installed);
    // The not-enough-stars popup and the star-pack purchases.
    StarPacks::installInto(StoreHooks::installed);
    // The super-creature bar and the activation cut-scenes.
    SuperCreaturesHud::installInto(GuiHooks::installed);
    // The super-creature store's spacings, and its openers in the root.
    SuperCreatureStore::resetStatics();
    SuperCreatureStore::installInto(SuperCreatureStoreHooks::installed);
    // Its rewarded-video item and first-buy tutorial.
    CreaturesStoreVideoOffer::reset();
    CreaturesStoreVideoOffer::installInto(StoreHooks::installed);
    // The toasts' queue and a waiting rate question.
    NotificationController::reset();
    RateMe::reset();
}

void Startup::init() {
    initialised_ = true;
    staticPass();
    Main::main(environment_);
}

}  // namespace plimora
