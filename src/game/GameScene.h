// The play scene: builds the scene around the shown world (layers, bars, saves) and is its clock,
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
#include "game/GameSceneValues.h"

namespace plimora {

class GameContext;
class World;

class GameScene : public engine::Component {
  public:
    static constexpr std::string_view Key = "GameScene";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // ---- Static fields: the names the game uses, references into one values struct ----
    static inline GameSceneValues values;
    static inline bool& isSimulate = values.isSimulate;
    static inline engine::Entity*& effectLayer = values.effectLayer;
    static inline engine::Entity*& guiLayer = values.guiLayer;
    static inline engine::Entity*& gameLayer = values.gameLayer;
    static inline GameContext*& ctx = values.ctx;
    static inline int& currentWorldIndex = values.currentWorldIndex;
    static inline TopBar*& topBar = values.topBar;
    static inline LevelBar*& levelBar = values.levelBar;
    static inline EggsBar*& eggsBar = values.eggsBar;
    static inline Arrows*& arrows = values.arrows;
    static inline SuperCreaturesBar*& superCreatureBar = values.superCreatureBar;
    static inline engine::Entity*& notificationsEntity = values.notificationsEntity;
    static inline engine::PlaybackPtr& bgMusig = values.bgMusig;
    static inline engine::PlaybackPtr& bgSeaMusig = values.bgSeaMusig;
    static inline engine::PlaybackPtr& bgSpaceMusig = values.bgSpaceMusig;
    static inline engine::PlaybackPtr& bgHouseMusig = values.bgHouseMusig;
    static inline GameScene*& instance = values.instance;
    static inline double& delataTimeFromLastTouch = values.delataTimeFromLastTouch;
    static inline double& sendNoActionEventEvery = values.sendNoActionEventEvery;
    static inline double& sendNoActionEventDT = values.sendNoActionEventDT;
    static inline double& worldChangedDT = values.worldChangedDT;
    static inline bool& shouldShowAdForThisWorldChanged = values.shouldShowAdForThisWorldChanged;
    static inline double& midrollDT = values.midrollDT;
    static inline int& midrollsShown = values.midrollsShown;
    static inline bool& isPreventMidroll = values.isPreventMidroll;
    static inline double& sessionDT = values.sessionDT;
    static inline engine::Director*& director = values.director;
    static inline core::Signal<int, int>& worldChanging = values.worldChanging;
    static inline core::Signal<int, int>& worldChanged = values.worldChanged;
    static inline core::Signal<int>& worldClosing = values.worldClosing;
    static inline core::Signal<int>& worldClosed = values.worldClosed;
    static inline bool& isWorldChanging = values.isWorldChanging;
    static inline bool& isClosingWorld = values.isClosingWorld;
    static inline std::shared_ptr<PurchasesController>& purchasesController = values.purchasesController;
    static inline platform::AppLifecycle*& lifecycle = values.lifecycle;

    // ---- Instance fields ----
    double setLocalNotificationsDealy = 500;
    // Starts past the delay so that the first full clock step schedules the notifications.
    double setLocalNotificationsDT = 501;

    // Normalises the game-state document for play.
    GameScene();

    // Built on first read, the same object afterwards (the store through StoreHooks); null when it cannot
    // be built.
    [[nodiscard]] static CreaturesStore* creaturesStore();
    [[nodiscard]] static Wiki* wiki();
    [[nodiscard]] static AchievementsController* achievementsController();

    // Builds the play scene and answers its root entity. A second call in one run builds a new scene
    // and replaces every listener and timer of the first, so none is ever doubled.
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

    // The world shown (null when none, or once it has gone); setting one moves currentWorldIndex to it.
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

    // Back to a new run: every static field and listener.
    static void reset();

  protected:
    void onUpdate(float dt) override;
    void onStart() override {}
    void onRemoved() override;
};

}  // namespace plimora
