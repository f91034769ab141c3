// The play scene's state for one run, each member with its initial value. This is the one place those
// values are written: GameScene::reset builds a fresh one in place of the old, and the scene's static
// names are references into it.
#pragma once

#include <memory>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Playback.h"
#include "engine/Timers.h"

namespace engine {
class Director;
}

namespace platform {
class AppLifecycle;
}

namespace plimora {

class AchievementsController;
class Arrows;
class CreaturesStore;
class EggsBar;
class GameContext;
class GameScene;
class LevelBar;
class PurchasesController;
class SuperCreaturesBar;
class TopBar;
class Wiki;

struct GameSceneValues {
    // ---- The scene and its layers ----
    GameScene* instance = nullptr;
    GameContext* ctx = nullptr;
    // Top layer above the GUI, the GUI layer (bars, toasts) and the world layer (carries director).
    // Owned by the scene's root entity; null before create. Stars and experience fly in the effect layer.
    engine::Entity* effectLayer = nullptr;
    engine::Entity* guiLayer = nullptr;
    engine::Entity* gameLayer = nullptr;
    engine::Director* director = nullptr;
    // The bars, not owned (their entities are children of the GUI layer); null while absent.
    TopBar* topBar = nullptr;
    LevelBar* levelBar = nullptr;
    EggsBar* eggsBar = nullptr;
    Arrows* arrows = nullptr;
    SuperCreaturesBar* superCreatureBar = nullptr;
    engine::Entity* notificationsEntity = nullptr;
    // Handles of the bars' entities, for the fades of a world close.
    struct BarEntities {
        core::Handle<engine::Entity> topBar, levelBar, eggsBar, arrows, superCreatureBar;
    } bars;
    // The toasts' holder while a world closes (taken out of the GUI layer).
    engine::EntityPtr detachedNotifications;

    // ---- The shown world ----
    // Index of the world shown, or about to be shown while a world is built.
    int currentWorldIndex = 0;
    // The shown world (resolves to nothing once it is gone).
    core::Handle<engine::Component> shownWorld;
    bool isWorldChanging = false;
    // True while a world closes; the game context then saves nothing.
    bool isClosingWorld = false;
    // (old index, new index)
    core::Signal<int, int> worldChanging;
    core::Signal<int, int> worldChanged;
    // (world index)
    core::Signal<int> worldClosing;
    core::Signal<int> worldClosed;

    // ---- The clock's counters ----
    // True while the offline catch-up replays seconds through the clock.
    bool isSimulate = false;
    // Seconds since the last pointer release anywhere; the game context resets it.
    double delataTimeFromLastTouch = 0;
    double sendNoActionEventEvery = 5;
    double sendNoActionEventDT = 0;
    double worldChangedDT = 0;
    bool shouldShowAdForThisWorldChanged = false;
    // Seconds of play-scene frames since the last interstitial or rewarded video.
    double midrollDT = 0;
    // Interstitials shown in this run.
    int midrollsShown = 0;
    // No interstitial while set (world closing, rewarded-video offers, the special present's offer).
    bool isPreventMidroll = false;
    double sessionDT = 0;

    // ---- The four music loops, started by the start-up once the long sounds are in ----
    engine::PlaybackPtr bgMusig;
    engine::PlaybackPtr bgSeaMusig;
    engine::PlaybackPtr bgSpaceMusig;
    engine::PlaybackPtr bgHouseMusig;

    // ---- Made once per run, whatever the number of scenes: each would start timers or listeners ----
    std::shared_ptr<PurchasesController> purchasesController;
    bool purchasesControllerMade = false;
    bool notificationsInitiated = false;
    bool achievementsActivated = false;
    // The lazily built popups' contents.
    std::shared_ptr<CreaturesStore> creaturesStore;
    std::shared_ptr<Wiki> wiki;
    std::shared_ptr<AchievementsController> achievementsController;

    // ---- What one create connects; a second create replaces each, so none is ever doubled ----
    struct Connections {
        core::ScopedConnection backKey;
        core::ScopedConnection worldClosing;
        core::ScopedConnection worldClosed;
        core::ScopedConnection exiting;
        core::ScopedConnection suspended;
        core::ScopedConnection deactivated;
        core::ScopedConnection widthChanged;
        engine::TimerHandle saveTimer;
    } connections;
    // The application's life cycle (not owned); the start-up sets it before create. Without it the
    // scene saves only on its timer.
    platform::AppLifecycle* lifecycle = nullptr;
};

}  // namespace plimora
