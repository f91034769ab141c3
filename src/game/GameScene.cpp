/*
 * Assembles the play scene and keeps the saved document, the shown world and the surrounding bars
 * in step. The constructor repairs the game-state document; create then pays offline income, picks
 * the start world, builds the layers and bars, and connects the listeners and the save timer.
 * Worlds are made through createWorld, which lets the shown world write its record before another
 * takes its place. Closing a world fades bars, blocks their input and holds the notifications
 * aside until the closed signal restores them. Nearly everything meets in the static values
 * struct, so listeners capture nothing and read the current scene when they fire.
 */
#include "game/GameScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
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
#include "game/AchievementManager.h"
#include "game/AchievementsController.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GuiHooks.h"
#include "game/IncentivizedAd.h"
#include "game/LevelStepper.h"
#include "game/Main.h"
#include "game/NotificationController.h"
#include "game/PopupsHooks.h"
#include "game/Resources.h"
#include "game/StoreHooks.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "game/Wiki.h"
#include "game/World.h"
#include "platform/AppLifecycle.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Keeps a stored number as it is and writes 0 only where storedNumber finds none, so running
// counters survive a new scene.
void zeroWhenMissing(Json& doc, const char* key) {
    if (!ConfigValue::storedNumber(doc, key, "GameScene")) doc[key] = 0;
}

// The index of the world that receives eggs; 0 when the document names none.
int eggWorldIndex() {
    return std::max(0, ConfigValue::integer(GameContext::gameState, "achievementsPacksClaimed", 0));
}

// A world index the configuration has; a stored index beyond it would build no world at all.
int clampToConfiguredWorld(int index, const char* source) {
    // With 12 worlds configured, 15 becomes 11 and -1 becomes 0, each with a logged error. With no
    // worlds configured the answer is 0 and nothing is logged.
    const int worlds = GameContext::get_maxWorld();
    if (worlds <= 0) return 0;
    if (index < 0 || index >= worlds) {
        core::Log::error(std::string("GameScene: ") + source + " names world " + std::to_string(index) +
                         ", beyond the " + std::to_string(worlds) + " configured; the nearest is shown");
        return std::clamp(index, 0, worlds - 1);
    }
    return index;
}

// Reaches the five bars through their handles, skipping any whose entity is gone or has no sprite,
// so it can run before the bars exist.
void forEachBarSprite(const std::function<void(engine::Sprite&)>& f) {
    auto& bars = GameScene::values.bars;
    for (auto* handle : {&bars.topBar, &bars.levelBar, &bars.eggsBar, &bars.arrows, &bars.superCreatureBar}) {
        if (auto* entity = handle->get())
            if (auto* sprite = entity->sprite()) f(*sprite);
    }
}

void fadeTo(engine::Sprite& sprite, float alpha) { sprite.alpha.animateTo(alpha, 0.25f); }

// Unlike fadeBars this covers all five bars, so a bar faded to 0 takes no taps either.
void setBarsPointer(bool on) {
    forEachBarSprite([on](engine::Sprite& s) { s.setPointerEnabled(on); });
}

void fadeBars(float alpha) {
    // The top bar keeps its alpha; only its input goes.
    auto& bars = GameScene::values.bars;
    for (auto* handle : {&bars.levelBar, &bars.eggsBar, &bars.arrows}) {
        if (auto* entity = handle->get())
            if (auto* sprite = entity->sprite()) fadeTo(*sprite, alpha);
    }
    // Super creatures fade through their indicators rather than through their bar, and the list
    // may hold null entries.
    for (auto* indicator : GuiHooks::installed.superCreatureIndicators())
        if (indicator) fadeTo(*indicator, alpha);
}

void onWorldClosing() {
    fadeBars(0);
    // Detaches only while the entity still hangs in the GUI layer. A second closing signal before
    // the closed one finds another parent and leaves the held entity alone.
    if (auto* n = GameScene::notificationsEntity;
        n && GameScene::guiLayer && n->parent() == GameScene::guiLayer) {
        // The values struct takes ownership here, which keeps notificationsEntity valid while the
        // entity is outside the tree.
        GameScene::values.detachedNotifications = GameScene::guiLayer->removeChild(*n);
    }
    setBarsPointer(false);
}

}  // namespace

namespace {

// Undoes onWorldClosing: alpha back to 1, the held notifications back into the GUI layer, then
// input on. With nothing held, the middle step does nothing.
void onWorldClosed() {
    fadeBars(1);
    if (GameScene::values.detachedNotifications && GameScene::guiLayer)
        GameScene::guiLayer->addChild(std::move(GameScene::values.detachedNotifications));
    GameScene::values.detachedNotifications.reset();
    setBarsPointer(true);
}

// The result of the save is dropped; whatever the outcome, the repeating timer saves again within
// ten seconds.
void saveDocument() { static_cast<void>(GameContext::save()); }

}  // namespace

// Runs inside create, when the component is emplaced, so the code after it can count on an object
// with usable timers. Each repair writes through a reference into the live document.
GameScene::GameScene() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) {
        core::Log::error("GameScene: the game-state document is no object; play starts from an empty one");
        doc = Json::object();
    }
    // Seconds since the last egg, per world.
    Json& eggs = doc["eggGotDT"];
    // A null entry is normal for a new game and starts over silently; any other non-list is logged
    // first.
    if (!eggs.is_array()) {
        if (!eggs.is_null())
            core::Log::error("GameScene: stored \"eggGotDT\" is no list (" + ConfigValue::describe(eggs) +
                             "), the egg timers restart");
        eggs = Json::array({0});
    }
    for (auto& entry : eggs) {
        auto n = ConfigValue::toNumber(entry);
        // Negative, infinite and NaN times are refused one by one, so [12, -3] becomes [12, 0] and
        // the good entry keeps its progress.
        if (!n || !std::isfinite(*n) || *n < 0) {
            core::Log::error("GameScene: an entry of \"eggGotDT\" is no time (" +
                             ConfigValue::describe(entry) + "), it restarts at 0");
            entry = 0;
        }
    }
    // The present timer starts over with every scene, whatever was stored.
    doc["presentGotDT"] = 0;
    const double configuredCap =
        ConfigValue::number(GameContext::gConfig(), "max_offline_counts_seconds", 43200);
    const auto storedCap = ConfigValue::storedNumber(doc, "maxOfflineCountsSeconds", "GameScene");
    // The cap can only rise here: with 43200 configured, a stored 3600 becomes 43200 while a
    // stored 50000 stays.
    if (!storedCap || *storedCap < configuredCap) doc["maxOfflineCountsSeconds"] = configuredCap;
    Json& cooking = doc["superCreatureCookingDT"];
    if (!cooking.is_array()) cooking = Json::array();
    const Json& supers = GameContext::gSuperCreaturesConfig();
    // The list is padded to one timer per configured super creature and never shortened: with
    // three configured, [5] becomes [5, 0, 0].
    const std::size_t superCount = supers.is_array() ? supers.size() : 0;
    while (cooking.size() < superCount) cooking.push_back(0);
    zeroWhenMissing(doc, "lastCoinsAddedDT");
    // This time is cleared for each scene, while the four in the list below carry over from the
    // save.
    doc["shorterPresentTimeSecLeft"] = 0;
    for (const char* key : {"multiplyCoinsSecLeft", "autoMergeCreaturesSecLeft", "shorterEggTimeSecLeft",
                            "higherCreaturesInEggsSecLeft"})
        zeroWhenMissing(doc, key);
    zeroWhenMissing(doc, "currentTimePlayed");
    setLocalNotificationsDealy = 500;
    setLocalNotificationsDT = 501;
}

// A null from the hook is not remembered, so the next call tries again. The wiki and achievements
// getters below work the same way.
CreaturesStore* GameScene::creaturesStore() {
    if (!values.creaturesStore) values.creaturesStore = StoreHooks::installed.makeCreaturesStore();
    return values.creaturesStore.get();
}

Wiki* GameScene::wiki() {
    if (!values.wiki) values.wiki = Wiki::make();
    return values.wiki.get();
}

AchievementsController* GameScene::achievementsController() {
    if (!values.achievementsController) values.achievementsController = AchievementsController::create();
    return values.achievementsController.get();
}

engine::EntityPtr GameScene::create(GameContext& context) {
    ctx = &context;
    auto root = engine::Entity::create("play_scene");
    root->emplace<engine::Sprite>();
    // Constructing the component normalises the document, so this has to come before the
    // initialisers and the offline payment below.
    instance = &root->emplace<GameScene>();

    // The super creatures first: the income rate and the top bar read them, and a level may reveal one.
    SuperCreature::init();
    LevelStepper::init();
    // The flag lives in values, so a second scene in the same run skips this and reset allows it
    // again.
    if (!values.notificationsInitiated) {
        values.notificationsInitiated = true;
        NotificationController::init();
    }
    // Re-reads the document, which a restored game may have replaced.
    Resources::init();

    getOfflineElements();

    Json& doc = GameContext::gameState;
    if (!ConfigValue::isTrue(ConfigValue::member(doc, "gotFirstEgg"))) {
        doc["gotFirstEgg"] = true;
        // Not bound to this scene: a second scene made within the second must not lose the first egg.
        engine::Engine::current().timers().delayedCall(core::Milliseconds(1000), [] { generateNewEgg(0); });
        // World 0 starts with half its interval already elapsed: at 20 seconds the list becomes
        // [10]. This replaces the whole list, other worlds included.
        doc["eggGotDT"] = Json::array({getEggTimeSec(0) / 2});
    }

    const int eggWorld = eggWorldIndex();
    const int crashedWorld = IncentivizedAd::getCrashedWorld();
    // The higher index wins: egg world 2 and crashed world 4 start in 4. The eggs bar below still
    // gets the egg world, not the start world.
    currentWorldIndex = clampToConfiguredWorld(std::max(eggWorld, crashedWorld), "the stored start world");

    if (!values.achievementsActivated) {
        values.achievementsActivated = true;
        if (auto* manager = GameContext::achievementManager.get()) manager->activate();
    }

    // One controller per run: a second would credit every purchase twice.
    if (!values.purchasesControllerMade) {
        values.purchasesControllerMade = true;
        purchasesController = StoreHooks::installed.makePurchasesController();
        // The lambda reads the static pointer when it fires and checks it, since a reset in the
        // meantime empties it.
        engine::Engine::current().timers().delayedCall(core::Milliseconds(200), [] {
            if (purchasesController) StoreHooks::installed.checkUnclaimedPurchases(*purchasesController);
        });
    }

    auto effect = engine::Entity::create("effect_layer");
    effect->emplace<engine::Sprite>();
    auto gui = engine::Entity::create("gui_layer");
    gui->emplace<engine::Sprite>();
    // Plain pointers are taken before the owning ones move into the root below; the move leaves
    // the entities at the same address.
    effectLayer = effect.get();
    guiLayer = gui.get();

    // Drops notifications held by an earlier scene; otherwise the next worldClosed would add them
    // to the new GUI layer beside the ones built below.
    values.detachedNotifications.reset();
    auto addBar = [&](const char* name) -> engine::Entity& {
        return guiLayer->addChild(engine::Entity::create(name));
    };
    engine::Entity& topEntity = addBar("top_bar");
    topBar = &TopBar::build(topEntity);
    GuiHooks& hud = GuiHooks::installed;
    engine::Entity& levelEntity = addBar("level_bar");
    levelBar = hud.makeLevelBar(levelEntity);
    engine::Entity& eggsEntity = addBar("eggs_bar");
    eggsBar = hud.makeEggsBar(eggsEntity, clampToConfiguredWorld(eggWorld, "the egg world"));
    engine::Entity& arrowsEntity = addBar("arrows");
    arrows = hud.makeArrows(arrowsEntity);
    engine::Entity& superEntity = addBar("super_creatures_bar");
    superCreatureBar = hud.makeSuperCreaturesBar(superEntity);
    // Handles rather than pointers, because the fade and input helpers may run after a bar has
    // gone.
    values.bars = {topEntity.handle(), levelEntity.handle(), eggsEntity.handle(), arrowsEntity.handle(),
                   superEntity.handle()};
    notificationsEntity = &guiLayer->addChild(engine::Entity::create("notifications"));

    values.connections.worldClosing = worldClosing.connect([](int) { onWorldClosing(); });
    values.connections.worldClosed = worldClosed.connect([](int) { onWorldClosed(); });

    auto layer = engine::Entity::create("game_layer");
    layer->emplace<engine::Sprite>();
    director = &layer->emplace<engine::Director>(static_cast<float>(Consts::WIDTH),
                                                 static_cast<float>(Consts::HEIGHT));
    gameLayer = layer.get();
    // The signal's argument is ignored; the size is read again from Consts.
    values.connections.widthChanged = Main::widthChanged.connect([](int) {
        if (director)
            director->setSize(static_cast<float>(Consts::WIDTH), static_cast<float>(Consts::HEIGHT));
    });
    director->unwindToScene(createWorld(currentWorldIndex));

    root->addChild(std::move(layer));
    root->addChild(std::move(gui));
    root->addChild(std::move(effect));

    engine::Engine& eng = engine::Engine::current();
    values.connections.backKey = eng.pointer().backPressed.connect([] { onBackClicked(); });
    // Stops the timer of an earlier scene before its handle is overwritten, so one repeating save
    // runs at a time.
    values.connections.saveTimer.cancel();
    values.connections.saveTimer = eng.timers().repeating(core::Milliseconds(10000), [] { saveDocument(); });
    // Without a lifecycle object, saving rests on the timer and the immediate save below.
    if (lifecycle) {
        values.connections.exiting = lifecycle->exiting.connect([] { saveDocument(); });
        values.connections.suspended = lifecycle->suspended.connect([] { saveDocument(); });
        values.connections.deactivated = lifecycle->deactivated.connect([] { saveDocument(); });
    }
    saveDocument();
    return root;
}

engine::EntityPtr GameScene::createWorld(int index) {
    // Writes before World::create runs, so a world rebuilt at the same index has an up-to-date
    // record to start from.
    if (World* shown = currentWorld()) shown->saveState();
    // Set ahead of construction, so code that reads the index while the world is being built sees
    // the new one. setCurrentWorld then sets it again from the world itself.
    currentWorldIndex = index;
    const Json& entry = ConfigValue::at(GameContext::gWorldsConfig(), index);
    const Json& type = ConfigValue::member(entry, "type");
    // The type is checked only to log a mismatch; whatever it says, the same kind of world is
    // built.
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
    // Tested from the highest bound down: worlds 0 to 2 play normal, 3 to 5 sea, 6 to 8 space, and
    // 9 upwards house. World 7 fails the first test and passes the second.
    const char* track = w >= 9 ? "house" : w >= 6 ? "space" : w >= 3 ? "sea" : "normal";
    TopBar::switchMusicTo(track);
}

// The cast holds because setCurrentWorld stores nothing but World objects in this handle.
World* GameScene::currentWorld() { return static_cast<World*>(values.shownWorld.get()); }

void GameScene::setCurrentWorld(World* world) {
    values.shownWorld = world;
    // Passing null clears the shown world but leaves the index at the last one.
    if (world) currentWorldIndex = world->index;
}

// Acts on the engine's root, not on the play scene, and gives that root a sprite if it has none to
// carry the switch.
void GameScene::toggleTouch(bool on) {
    engine::Entity& root = engine::Engine::current().root();
    engine::Sprite* sprite = root.sprite();
    if (!sprite) sprite = &root.emplace<engine::Sprite>();
    sprite->setPointerEnabled(on);
}

// One press closes at most the last open popup. An open dialog swallows the key, and the exit
// question appears only when nothing is open.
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
    PopupsHooks::installed.makeExitPopupContent(*entity);
    // The hook has to supply the sprite. Without one the entity is dropped here instead of being
    // pushed as a popup with nothing to see.
    if (!entity->sprite()) {
        core::Log::error("GameScene: the exit question has no picture; the back key opens nothing");
        return;
    }
    manager->push(std::move(entity));
}

void GameScene::onRemoved() {
    // A second create sets instance to the new scene, possibly before the old one is removed; the
    // test keeps the old one from clearing it.
    if (instance == this) instance = nullptr;
}

void GameScene::reset() {
    // Built in place: the static names are references into it. Listeners of its signals go with it.
    values.connections.saveTimer.cancel();
    // Between these two calls no static name may be read, since each refers into the destroyed
    // object. The once-per-run flags and lazily built objects go too, so the next create sets them
    // up afresh.
    std::destroy_at(&values);
    std::construct_at(&values);
}

}  // namespace plimora
