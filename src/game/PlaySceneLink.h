// What the worlds and their elements need of the play scene, its HUD, the super creatures and the
// rewarded-video offers, which are built later. Every hook has a safe default, so a world runs without
// them.
#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Entity;
}

namespace plimora {

class World;

class PlaySceneLink {
  public:
    // ---- Hooks (empty: the default below) ----
    // Slides to the world; default: the shown index moves there and the play scene's worldChanged fires.
    static inline std::function<void(int)> changeWorldHook;
    // Default: the record of the world holds at least MAX_WORLD_ELEMENTS super eggs, eggs, creatures
    // and presents; a world without a record is not full.
    static inline std::function<bool(int)> isWorldFullHook;
    // Default: the popup "world_full" over the popup stack (when one exists).
    static inline std::function<void()> showNextWorldIsFullHook;
    // Default: the popup "no_more_creatures" over the popup stack (when one exists).
    static inline std::function<void()> showNoMoreCreaturesPopupHook;
    // The encyclopedia's page and the new-creature toast; default: nothing.
    static inline std::function<void(int)> showCreatureHook;
    static inline std::function<void(int)> showNewCreatureHook;
    // Centre of the top bar's star icon / tip of the level bar's fill, in layout units; default: the
    // top right corner / the middle of the bottom bar.
    static inline std::function<engine::Vec2()> starTargetHook;
    static inline std::function<engine::Vec2()> experienceTargetHook;
    static inline std::function<void()> updateLevelBarHook;
    // Adds experience (the level stepper may level the player up; LevelStepper::init sets it); default:
    // the document's "experience" grows.
    static inline std::function<void(int)> addExperienceHook;
    // The super creature of that id runs now / its modifier (def when it does not); SuperCreature::init
    // sets both; default: none runs.
    static inline std::function<bool(const std::string&)> isSuperCreatureActiveHook;
    static inline std::function<double(const std::string&, double)> superCreatureModifierHook;
    // A rewarded video for the place is ready; default: none is.
    static inline std::function<bool(const std::string&)> isIncentivizedAvailableHook;
    // The creature store's faster-eggs item; default: never due.
    static inline std::function<bool()> shouldHasHalfTimeEggItemHook;
    static inline std::function<void()> checkHalfTimeEggItemHook;
    // The creature store's highest level on sale less four, the level whose gift coins a present pays;
    // default: the highest level reached less four, 0 up to a highest level of 4.
    static inline std::function<int()> maxCreatureLevelInStoreHook;
    // Asks the start-up to load a world's pack ahead; default: nothing.
    static inline std::function<void(int)> loadBufferWorldHook;

    // ---- Safe calls: the hook, or the default when it is empty ----
    static void changeWorld(int index);
    [[nodiscard]] static bool isWorldFull(int index);
    static void showNextWorldIsFull();
    static void showNoMoreCreaturesPopup();
    static void showCreature(int level);
    static void showNewCreature(int level);
    [[nodiscard]] static engine::Vec2 starTarget();
    // Where stars fly while no top bar tells: its top right corner.
    [[nodiscard]] static engine::Vec2 defaultStarTarget();
    [[nodiscard]] static engine::Vec2 experienceTarget();
    // Where experience flies while no level bar tells: the middle of the bottom bar.
    [[nodiscard]] static engine::Vec2 defaultExperienceTarget();
    static void updateLevelBar();
    static void addExperience(int amount);
    [[nodiscard]] static bool isSuperCreatureActive(const std::string& id);
    [[nodiscard]] static double superCreatureModifier(const std::string& id, double def);
    [[nodiscard]] static bool isIncentivizedAvailable(const std::string& place);
    [[nodiscard]] static bool shouldHasHalfTimeEggItem();
    static void checkHalfTimeEggItem();
    [[nodiscard]] static int maxCreatureLevelInStore();
    static void loadBufferWorld(int index);

    // Everything back to a new run (tests).
    static void reset();
};

}  // namespace plimora
