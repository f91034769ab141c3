// The play scene: builds the scene around the shown world (layers, bars, hooks, saves) and is its clock,
// which pays income, lays eggs, drops presents and merges automatically every frame. Nearly all its
// state is static because the rest of the game reaches the scene's parts through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Playback.h"
#include "engine/Timers.h"
#include "game/GameSceneHooks.h"
#include "game/PlaySceneCounters.h"
#include "game/PlaySceneLink.h"

namespace engine {
class Director;
}

namespace platform {
class AppLifecycle;
}

namespace plimora {

class GameContext;
class World;

class GameScene : public engine::Component {
  public:
    static constexpr std::string_view Key = "GameScene";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // ---- Static fields ----
    // True while the offline catch-up replays seconds through the clock.
    static inline bool isSimulate = false;
    // Top layer above the GUI, the GUI layer (bars, toasts) and the world layer (carries director).
    // Owned by the scene's root entity; null before create.
    static inline engine::Entity* effectLayer = nullptr;
    static inline engine::Entity* guiLayer = nullptr;
    static inline engine::Entity* gameLayer = nullptr;
    static inline GameContext* ctx = nullptr;
    static inline int currentWorldIndex = 0;
    // The bars, not owned (their entities are children of the GUI layer); null while absent.
    static inline TopBar* topBar = nullptr;
    static inline LevelBar* levelBar = nullptr;
    static inline EggsBar* eggsBar = nullptr;
    static inline Arrows* arrows = nullptr;
    static inline SuperCreaturesBar* superCreatureBar = nullptr;
    static inline engine::Entity* notificationsEntity = nullptr;
    // The four music loops, started by the start-up once the long sounds are in.
    static inline engine::PlaybackPtr bgMusig;
    static inline engine::PlaybackPtr bgSeaMusig;
    static inline engine::PlaybackPtr bgSpaceMusig;
    static inline engine::PlaybackPtr bgHouseMusig;
    static inline GameScene* instance = nullptr;
    // Shared with the game context, which resets the idle time and reads the interstitial counters.
    static inline double& delataTimeFromLastTouch = PlaySceneCounters::delataTimeFromLastTouch;
    static inline double sendNoActionEventEvery = 5;
    static inline double sendNoActionEventDT = 0;
    static inline double worldChangedDT = 0;
    static inline bool shouldShowAdForThisWorldChanged = false;
    static inline double& midrollDT = PlaySceneCounters::midrollDT;
    static inline int& midrollsShown = PlaySceneCounters::midrollsShown;
    static inline bool& isPreventMidroll = PlaySceneCounters::isPreventMidroll;
    static inline double sessionDT = 0;
    static inline engine::Director* director = nullptr;
    // (old index, new index)
    static inline core::Signal<int, int> worldChanging;
    static inline core::Signal<int, int> worldChanged;
    // (world index)
    static inline core::Signal<int> worldClosing;
    static inline core::Signal<int> worldClosed;
    static inline bool& isWorldChanging = PlaySceneLink::isWorldChanging;
    static inline bool& isClosingWorld = PlaySceneCounters::isClosingWorld;
    static inline std::shared_ptr<PurchasesController> purchasesController;

    // The parts built later, reached through hooks with safe defaults.
    static inline GameSceneHooks hooks;
    // The application's life cycle (not owned); the start-up sets it before create. Without it the
    // scene saves only on its timer.
    static inline platform::AppLifecycle* lifecycle = nullptr;

    // ---- Instance fields ----
    double setLocalNotificationsDealy = 500;
    // Starts past the delay so that the first full clock step schedules the notifications.
    double setLocalNotificationsDT = 501;

    // Normalises the game-state document for play.
    GameScene();

    // Built on first read (through the hooks), the same object afterwards; null while the hook is absent.
    [[nodiscard]] static CreaturesStore* creaturesStore();
    [[nodiscard]] static Wiki* wiki();
    [[nodiscard]] static AchievementsController* achievementsController();

    // Builds the play scene and answers its root entity. A second call in one run builds a new scene
    // and replaces every listener, timer and hook of the first, so none is ever doubled.
    static engine::EntityPtr create(GameContext& context);

    // The egg interval in seconds, always above 0.
    [[nodiscard]] static double getEggTimeSec(int worldIndex);
    // Lays an egg in that world (the shown one, or its record); answers whether one was laid.
    static bool generateNewEgg(int worldIndex, bool animated = true);

    // A new world for the index from its configuration entry, on its own entity, which the caller shows
    // (World::of gives the world); the shown world first writes its record. The new world becomes the
    // current world at once.
    static engine::EntityPtr createWorld(int index);
    static void setWorldMusic();

    // The world shown (null when none, or once it has gone).
    [[nodiscard]] static World* currentWorld();
    static void setCurrentWorld(World* world);

    static void changeWorld(int index, double duration = 0.4);
    static void closeWorld(int index);
    // Pointer input on or off for the whole game.
    static void toggleTouch(bool on);

    // The offline catch-up: pays the wall-clock time since the last income payment.
    static void getOfflineElements();

    static void addPresentToWorld(World& world);
    // Whether a stored world (not the shown one) has no room left.
    [[nodiscard]] static bool isWorldFull(int worldIndex);
    static void showNextWorldIsFull();
    // The game's last creature cannot merge: new worlds are on their way.
    static void showNoMoreCreatures();
    static bool autoMergeCreature();
    static void setLocalNotifications();

    static void showRichPopup(double offlineCoins);

    static void onBackClicked();

    // One clock step of dt seconds.
    void step(double dt);

    // Back to a new run (tests): every static field, hook and listener.
    static void reset();

  protected:
    void onUpdate(float dt) override;
    void onStart() override {}
    void onRemoved() override;
};

}  // namespace plimora
