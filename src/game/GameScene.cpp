#include "game/GameScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "additions/FontPlus.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Sprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/LevelStepper.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "platform/AppLifecycle.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// What one create connects for the rest of the run. A second create replaces each of them, so that a
// late attribution answer or a restored game never leaves two sets behind.
struct SceneHooks {
    core::ScopedConnection backKey;
    core::ScopedConnection worldClosing;
    core::ScopedConnection worldClosed;
    core::ScopedConnection exiting;
    core::ScopedConnection suspended;
    core::ScopedConnection deactivated;
    core::ScopedConnection worldChangedLink;
    engine::TimerHandle saveTimer;
};
SceneHooks sceneHooks;

// Made once per run whatever the number of scenes: each would start timers or listeners of its own.
bool notificationsInitiated = false;
bool achievementsActivated = false;
bool purchasesControllerMade = false;

// The lazily built popups' contents.
std::shared_ptr<CreaturesStore> creaturesStore_;
std::shared_ptr<Wiki> wiki_;
std::shared_ptr<AchievementsController> achievementsController_;

// Handles of the bars' entities (children of the GUI layer), for the fades of a world close.
struct BarEntities {
    core::Handle<engine::Entity> topBar, levelBar, eggsBar, arrows, superCreatureBar;
};
BarEntities bars;
// The toasts' holder while a world closes (taken out of the GUI layer).
engine::EntityPtr detachedNotifications;

engine::Engine* engineOrNull() { return engine::Engine::instance(); }

// A number member of the document, or nothing when it is missing, null or no number (logged).
std::optional<double> storedNumber(const Json& doc, const char* key) {
    const Json& value = ConfigValue::member(doc, key);
    if (value.is_null()) return std::nullopt;
    auto n = ConfigValue::toNumber(value);
    if (!n || !std::isfinite(*n)) {
        core::Log::error(std::string("GameScene: stored \"") + key + "\" is no number (" +
                         ConfigValue::describe(value) + "), reset");
        return std::nullopt;
    }
    return n;
}

void zeroWhenMissing(Json& doc, const char* key) {
    if (!storedNumber(doc, key)) doc[key] = 0;
}

// The index of the world that receives eggs; 0 when the document names none.
int eggWorldIndex() {
    return std::max(0, ConfigValue::integer(GameContext::gameState, "achievementsPacksClaimed", 0));
}

// A world index the configuration has; a stored index beyond it would build no world at all.
int clampToConfiguredWorld(int index, const char* source) {
    const int worlds = GameContext::get_maxWorld();
    if (worlds <= 0) return 0;
    if (index < 0 || index >= worlds) {
        core::Log::error(std::string("GameScene: ") + source + " names world " + std::to_string(index) +
                         ", beyond the " + std::to_string(worlds) + " configured; the nearest is shown");
        return std::clamp(index, 0, worlds - 1);
    }
    return index;
}

void forEachBarSprite(const std::function<void(engine::Sprite&)>& f) {
    for (auto* handle : {&bars.topBar, &bars.levelBar, &bars.eggsBar, &bars.arrows, &bars.superCreatureBar}) {
        if (auto* entity = handle->get())
            if (auto* sprite = entity->sprite()) f(*sprite);
    }
}

void fadeTo(engine::Sprite& sprite, float alpha) { sprite.alpha.animateTo(alpha, 0.25f); }

void setBarsPointer(bool on) {
    forEachBarSprite([on](engine::Sprite& s) { s.setPointerEnabled(on); });
}

void fadeBars(float alpha) {
    // The top bar keeps its alpha; only its input goes.
    for (auto* handle : {&bars.levelBar, &bars.eggsBar, &bars.arrows}) {
        if (auto* entity = handle->get())
            if (auto* sprite = entity->sprite()) fadeTo(*sprite, alpha);
    }
    if (GameScene::hooks.superCreatureIndicators)
        for (auto* indicator : GameScene::hooks.superCreatureIndicators())
            if (indicator) fadeTo(*indicator, alpha);
}

void onWorldClosing() {
    fadeBars(0);
    if (auto* n = GameScene::notificationsEntity;
        n && GameScene::guiLayer && n->parent() == GameScene::guiLayer) {
        detachedNotifications = GameScene::guiLayer->removeChild(*n);
    }
    setBarsPointer(false);
}

}  // namespace

namespace {

void onWorldClosed() {
    fadeBars(1);
    if (detachedNotifications && GameScene::guiLayer)
        GameScene::guiLayer->addChild(std::move(detachedNotifications));
    detachedNotifications.reset();
    setBarsPointer(true);
}

// The exit question while the HUD's own is absent: a title, a cancel and a confirm button on a panel.
void makeDefaultExitQuestion(engine::Entity& popupEntity) {
    auto* atlas = GameContext::atlas;
    if (!atlas) return;
    auto background = atlas->getTexture("exit_popup_bg", false);
    if (!background) return;
    auto& panel = popupEntity.emplace<engine::ImageSprite>(background);
    panel.centerAnchor();
    const float w = panel.naturalWidth();
    const float h = panel.naturalHeight();
    if (GameContext::newFontLuckiestGuyTitle) {
        auto title = engine::Entity::create("exit_title");
        auto& text = title->emplace<engine::TextSprite>(GameContext::newFontLuckiestGuyTitle, "EXIT?");
        text.setAlign(engine::TextAlign::Center);
        text.x = (w - text.naturalWidth()) / 2;
        text.y = h * 0.18f;
        popupEntity.addChild(std::move(title));
    }
    core::Handle<engine::Entity> self = popupEntity.handle();
    auto addButton = [&](const char* name, const char* picture, float centreX,
                         std::function<void()> onClick) {
        auto texture = atlas->getTexture(picture, false);
        if (!texture) return;
        auto entity = engine::Entity::create(name);
        auto& button = entity->emplace<Button>(texture);
        button.setSounds("button_click");
        button.setXY(centreX - button.naturalWidth() / 2, h * 0.58f);
        button.clicked.connect([f = std::move(onClick)](engine::Entity*) { f(); });
        popupEntity.addChild(std::move(entity));
    };
    auto closePopup = [self] {
        if (auto* e = self.get())
            if (auto* popup = e->get<Popup>()) popup->close();
    };
    addButton("exit_cancel", "cancel_new_game", w * 0.28f, closePopup);
    addButton("exit_confirm", "Game_end_ok", w * 0.72f, [] {
        // Exiting is announced first, so the document is saved before the application ends.
        if (GameScene::lifecycle) GameScene::lifecycle->exit();
    });
    if (auto close = atlas->getTexture("close_button", false)) {
        auto entity = engine::Entity::create("exit_close");
        auto& button = entity->emplace<Button>(close);
        button.setSounds("button_click");
        button.setXY(w * 0.82f - button.naturalWidth() / 2, h * 0.04f);
        button.clicked.connect([closePopup](engine::Entity*) { closePopup(); });
        popupEntity.addChild(std::move(entity));
    }
}

void saveDocument() { static_cast<void>(GameContext::save()); }

}  // namespace

GameScene::GameScene() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) {
        core::Log::error("GameScene: the game-state document is no object; play starts from an empty one");
        doc = Json::object();
    }
    // Seconds since the last egg, per world.
    Json& eggs = doc["eggGotDT"];
    if (!eggs.is_array()) {
        if (!eggs.is_null())
            core::Log::error("GameScene: stored \"eggGotDT\" is no list (" + ConfigValue::describe(eggs) +
                             "), the egg timers restart");
        eggs = Json::array({0});
    }
    for (auto& entry : eggs) {
        auto n = ConfigValue::toNumber(entry);
        if (!n || !std::isfinite(*n) || *n < 0) {
            core::Log::error("GameScene: an entry of \"eggGotDT\" is no time (" +
                             ConfigValue::describe(entry) + "), it restarts at 0");
            entry = 0;
        }
    }
    doc["presentGotDT"] = 0;
    const double configuredCap =
        ConfigValue::number(GameContext::gConfig(), "max_offline_counts_seconds", 43200);
    const auto storedCap = storedNumber(doc, "maxOfflineCountsSeconds");
    if (!storedCap || *storedCap < configuredCap) doc["maxOfflineCountsSeconds"] = configuredCap;
    Json& cooking = doc["superCreatureCookingDT"];
    if (!cooking.is_array()) cooking = Json::array();
    const Json& supers = GameContext::gSuperCreaturesConfig();
    const std::size_t superCount = supers.is_array() ? supers.size() : 0;
    while (cooking.size() < superCount) cooking.push_back(0);
    zeroWhenMissing(doc, "lastCoinsAddedDT");
    doc["shorterPresentTimeSecLeft"] = 0;
    for (const char* key : {"multiplyCoinsSecLeft", "autoMergeCreaturesSecLeft", "shorterEggTimeSecLeft",
                            "higherCreaturesInEggsSecLeft"})
        zeroWhenMissing(doc, key);
    zeroWhenMissing(doc, "currentTimePlayed");
    setLocalNotificationsDealy = 500;
    setLocalNotificationsDT = 501;
}

CreaturesStore* GameScene::creaturesStore() {
    if (!creaturesStore_ && hooks.makeCreaturesStore) creaturesStore_ = hooks.makeCreaturesStore();
    return creaturesStore_.get();
}

Wiki* GameScene::wiki() {
    if (!wiki_ && hooks.makeWiki) wiki_ = hooks.makeWiki();
    return wiki_.get();
}

AchievementsController* GameScene::achievementsController() {
    if (!achievementsController_ && hooks.makeAchievementsController)
        achievementsController_ = hooks.makeAchievementsController();
    return achievementsController_.get();
}

engine::EntityPtr GameScene::create(GameContext& context) {
    ctx = &context;
    auto root = engine::Entity::create("play_scene");
    root->emplace<engine::Sprite>();
    instance = &root->emplace<GameScene>();

    // The super creatures first: the income rate and the top bar read them, and a level may reveal one.
    SuperCreature::init();
    LevelStepper::init();
    if (!notificationsInitiated && hooks.initNotificationController) {
        notificationsInitiated = true;
        hooks.initNotificationController();
    }
    // Re-reads the document, which a restored game may have replaced.
    Resources::init();

    getOfflineElements();

    Json& doc = GameContext::gameState;
    if (!ConfigValue::isTrue(ConfigValue::member(doc, "gotFirstEgg"))) {
        doc["gotFirstEgg"] = true;
        // Not bound to this scene: a second scene made within the second must not lose the first egg.
        if (auto* eng = engineOrNull())
            eng->timers().delayedCall(core::Milliseconds(1000), [] { generateNewEgg(0); });
        doc["eggGotDT"] = Json::array({getEggTimeSec(0) / 2});
    }

    const int eggWorld = eggWorldIndex();
    const int crashedWorld = hooks.getCrashedWorld ? hooks.getCrashedWorld() : 0;
    currentWorldIndex = clampToConfiguredWorld(std::max(eggWorld, crashedWorld), "the stored start world");

    if (!achievementsActivated && hooks.activateAchievementManager) {
        achievementsActivated = true;
        hooks.activateAchievementManager();
    }

    // One controller per run: a second would credit every purchase twice.
    if (!purchasesControllerMade && hooks.makePurchasesController) {
        purchasesControllerMade = true;
        purchasesController = hooks.makePurchasesController();
        if (auto* eng = engineOrNull())
            eng->timers().delayedCall(core::Milliseconds(200), [] {
                if (purchasesController && hooks.checkUnclaimedPurchases)
                    hooks.checkUnclaimedPurchases(*purchasesController);
            });
    }

    auto effect = engine::Entity::create("effect_layer");
    effect->emplace<engine::Sprite>();
    auto gui = engine::Entity::create("gui_layer");
    gui->emplace<engine::Sprite>();
    effectLayer = effect.get();
    guiLayer = gui.get();
    PlaySceneLink::effectLayer = effectLayer;

    detachedNotifications.reset();
    auto addBar = [&](const char* name) -> engine::Entity& {
        return guiLayer->addChild(engine::Entity::create(name));
    };
    engine::Entity& topEntity = addBar("top_bar");
    topBar = hooks.makeTopBar ? hooks.makeTopBar(topEntity) : nullptr;
    engine::Entity& levelEntity = addBar("level_bar");
    levelBar = hooks.makeLevelBar ? hooks.makeLevelBar(levelEntity) : nullptr;
    engine::Entity& eggsEntity = addBar("eggs_bar");
    eggsBar = hooks.makeEggsBar
                  ? hooks.makeEggsBar(eggsEntity, clampToConfiguredWorld(eggWorld, "the egg world"))
                  : nullptr;
    engine::Entity& arrowsEntity = addBar("arrows");
    arrows = hooks.makeArrows ? hooks.makeArrows(arrowsEntity) : nullptr;
    engine::Entity& superEntity = addBar("super_creatures_bar");
    superCreatureBar = hooks.makeSuperCreaturesBar ? hooks.makeSuperCreaturesBar(superEntity) : nullptr;
    bars = {topEntity.handle(), levelEntity.handle(), eggsEntity.handle(), arrowsEntity.handle(),
            superEntity.handle()};
    notificationsEntity = &guiLayer->addChild(engine::Entity::create("notifications"));

    sceneHooks.worldClosing = worldClosing.connect([](int) { onWorldClosing(); });
    sceneHooks.worldClosed = worldClosed.connect([](int) { onWorldClosed(); });
    sceneHooks.worldChangedLink = worldChanged.connect([](int, int) { PlaySceneLink::worldChanged.emit(); });

    auto layer = engine::Entity::create("game_layer");
    layer->emplace<engine::Sprite>();
    director = &layer->emplace<engine::Director>(static_cast<float>(Consts::WIDTH),
                                                 static_cast<float>(Consts::HEIGHT));
    gameLayer = layer.get();
    director->unwindToScene(createWorld(currentWorldIndex));

    root->addChild(std::move(layer));
    root->addChild(std::move(gui));
    root->addChild(std::move(effect));

    PlaySceneLink::changeWorldHook = [](int index) { changeWorld(index); };
    PlaySceneLink::isWorldFullHook = [](int index) { return isWorldFull(index); };
    PlaySceneLink::showNextWorldIsFullHook = [] { showNextWorldIsFull(); };
    PlaySceneLink::showNoMoreCreaturesPopupHook = [] { showNoMoreCreatures(); };

    if (auto* eng = engineOrNull()) {
        sceneHooks.backKey = eng->pointer().backPressed.connect([] { onBackClicked(); });
        sceneHooks.saveTimer.cancel();
        sceneHooks.saveTimer = eng->timers().repeating(core::Milliseconds(10000), [] { saveDocument(); });
    }
    if (lifecycle) {
        sceneHooks.exiting = lifecycle->exiting.connect([] { saveDocument(); });
        sceneHooks.suspended = lifecycle->suspended.connect([] { saveDocument(); });
        sceneHooks.deactivated = lifecycle->deactivated.connect([] { saveDocument(); });
    }
    saveDocument();
    return root;
}

engine::EntityPtr GameScene::createWorld(int index) {
    if (World* shown = currentWorld()) shown->saveState();
    currentWorldIndex = index;
    const Json& entry = ConfigValue::at(GameContext::gWorldsConfig(), index);
    const Json& type = ConfigValue::member(entry, "type");
    if (!(type.is_string() && type.get<std::string>() == "World")) {
        core::Log::error("GameScene: configuration of world " + std::to_string(index) +
                         " names the world type " + ConfigValue::describe(type) +
                         ", which does not exist; a plain World is built");
    }
    auto entity = World::create(index);
    setCurrentWorld(World::of(*entity));
    return entity;
}

void GameScene::setWorldMusic() {
    const int w = currentWorldIndex;
    const char* track = w >= 9 ? "house" : w >= 6 ? "space" : w >= 3 ? "sea" : "normal";
    if (hooks.switchMusicTo) hooks.switchMusicTo(track);
}

World* GameScene::currentWorld() { return PlaySceneLink::shownWorld(); }

void GameScene::setCurrentWorld(World* world) { PlaySceneLink::setShownWorld(world); }

void GameScene::toggleTouch(bool on) {
    auto* eng = engineOrNull();
    if (!eng) return;
    engine::Entity& root = eng->root();
    engine::Sprite* sprite = root.sprite();
    if (!sprite) sprite = &root.emplace<engine::Sprite>();
    sprite->setPointerEnabled(on);
}

void GameScene::onBackClicked() {
    const auto open = PopupManager::current();
    if (!open.empty()) {
        Popup* top = open.back();
        if (top && !top->isDialog) top->close();
        return;
    }
    auto* manager = PopupManager::instance();
    if (!manager) return;
    auto entity = engine::Entity::create("exit_popup");
    entity->emplace<Popup>("exit_popup", &PopupAnimation::fadeIn, &PopupAnimation::none);
    if (hooks.makeExitPopupContent) {
        hooks.makeExitPopupContent(*entity);
    } else {
        makeDefaultExitQuestion(*entity);
    }
    if (!entity->sprite()) {
        core::Log::error("GameScene: the exit question has no picture; the back key opens nothing");
        return;
    }
    manager->push(std::move(entity));
}

void GameScene::onRemoved() {
    if (instance == this) instance = nullptr;
}

void GameScene::reset() {
    sceneHooks.saveTimer.cancel();
    sceneHooks = {};
    notificationsInitiated = false;
    achievementsActivated = false;
    purchasesControllerMade = false;
    creaturesStore_.reset();
    wiki_.reset();
    achievementsController_.reset();
    bars = {};
    detachedNotifications.reset();
    isSimulate = false;
    effectLayer = guiLayer = gameLayer = nullptr;
    ctx = nullptr;
    currentWorldIndex = 0;
    topBar = nullptr;
    levelBar = nullptr;
    eggsBar = nullptr;
    arrows = nullptr;
    superCreatureBar = nullptr;
    notificationsEntity = nullptr;
    bgMusig.reset();
    bgSeaMusig.reset();
    bgSpaceMusig.reset();
    bgHouseMusig.reset();
    instance = nullptr;
    sendNoActionEventEvery = 5;
    sendNoActionEventDT = 0;
    worldChangedDT = 0;
    shouldShowAdForThisWorldChanged = false;
    sessionDT = 0;
    director = nullptr;
    worldChanging.disconnectAll();
    worldChanged.disconnectAll();
    worldClosing.disconnectAll();
    worldClosed.disconnectAll();
    purchasesController.reset();
    hooks = {};
    lifecycle = nullptr;
}

}  // namespace plimora
