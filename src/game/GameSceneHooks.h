// What the play scene needs of its HUD, the stores, the achievements, the purchase controller and the
// rate and exit popups, which are built later. Every hook has a safe default: what play does while that
// part is absent, so the play scene runs without any of them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Entity;
class Sprite;
}  // namespace engine

namespace plimora {

class AchievementsController;
class World;
class Arrows;
class CreaturesStore;
class EggsBar;
class LevelBar;
class PurchasesController;
class SuperCreaturesBar;
class TopBar;
class Wiki;

struct GameSceneHooks {
    // Each bar is built onto the new entity the scene hands it (already a child of the GUI layer) and
    // answers the bar, not owned; default: the entity stays empty and the field stays null. The top
    // bar's construction reads GameScene::creaturesStore(), which builds the store.
    std::function<TopBar*(engine::Entity&)> makeTopBar;
    std::function<LevelBar*(engine::Entity&)> makeLevelBar;
    // The egg bar of the world that receives eggs.
    std::function<EggsBar*(engine::Entity&, int worldIndex)> makeEggsBar;
    std::function<Arrows*(engine::Entity&)> makeArrows;
    std::function<SuperCreaturesBar*(engine::Entity&)> makeSuperCreaturesBar;
    // The super-creature indicators of the bar, which fade while a world closes; default: none.
    std::function<std::vector<engine::Sprite*>()> superCreatureIndicators;

    // The lazily built popups' contents, each built once on first read; default: none (null).
    std::function<std::shared_ptr<CreaturesStore>()> makeCreaturesStore;
    std::function<std::shared_ptr<Wiki>()> makeWiki;
    std::function<std::shared_ptr<AchievementsController>()> makeAchievementsController;

    // The purchase controller, made once per run (its billing listeners are never doubled), and its
    // check of purchases left unclaimed; default: none.
    std::function<std::shared_ptr<PurchasesController>()> makePurchasesController;
    std::function<void(PurchasesController&)> checkUnclaimedPurchases;

    // The in-game toasts; default: none.
    std::function<void()> initNotificationController;
    // Starts testing the achievements; default: nothing.
    std::function<void()> activateAchievementManager;
    // The world of the first pending rewarded-video claim; default: 0.
    std::function<int()> getCrashedWorld;
    // The top bar's texts after an income tick, and its music track; default: nothing.
    std::function<void()> updateTopBarText;
    std::function<void(const std::string& track)> switchMusicTo;
    // The creature store's first-buy tutorial and the rate popup, asked every frame; default: never due.
    std::function<bool()> isShowStoreTutorial;
    std::function<void()> showStoreTutorial;
    std::function<bool()> isShowRatePopup;
    std::function<void()> showRatePopup;
};

}  // namespace plimora
