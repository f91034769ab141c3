// One world of the game: restores its creatures and eggs from its record and writes them back, repairs
// the creature lists of all records, draws its background, overlays and layers, turns presses into
// presses of the element under the finger, sorts its elements by depth, and runs one automatic merge.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Time.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"
#include "platform/Json.h"

namespace engine {
class Disposer;
class ImageSprite;
}  // namespace engine

namespace plimora {

class Creature;
class CreatureEgg;
class ImageSpriteExtension;
class Present;
class PresentSpecial;
class WorldElement;

class World : public engine::Sprite {
  public:
    using Json = platform::Json;

    // Builds the world on a new entity of its own and hands the entity over. The index must be below
    // the number of configured worlds (std::out_of_range otherwise). A shown world's background needs
    // the world's pack; without it the world is drawn without a background (logged).
    [[nodiscard]] static engine::EntityPtr create(int index = 0, bool isFake = false);
    // The world on an entity made by create, or null.
    [[nodiscard]] static World* of(const engine::Entity& entity);

    World(int index, bool isFake);
    ~World() override;

    // Moves every creature record into the record of the world that owns its level; a missing record of
    // a configured world is made for it. Records with a level that is not a whole number of 0 or more
    // are dropped (logged); a level beyond the configured worlds stays where it is (logged).
    static void fixWorldData();
    // A world record with every list, as the world writes it (empty).
    [[nodiscard]] static Json emptyRecord();

    void saveState();
    [[nodiscard]] Json getState() const;

    // A press at a stage point: the world element under it is pressed. touchId: the touch that pressed.
    void onClick(float viewX, float viewY, std::optional<int> touchId = std::nullopt);

    [[nodiscard]] bool isElementsCapped() const;
    // Eggs and creatures of the record as last saved.
    [[nodiscard]] int elementsCount() const;

    // A delayed call (real elapsed time) that does nothing once the world has been removed.
    void delay(std::function<void()> f, int ms);
    // Function i runs after the sum of the first i delays (a missing delay counts as 0).
    void callFunctions(std::vector<std::function<void()>> fns, const std::vector<int>& delaysMs);
    // Now on the run's monotonic clock (the one delayed calls count on).
    [[nodiscard]] static core::MonotonicTime now();

    // One step of automatic merging: hatches one resting egg, or merges one idle pair below the highest
    // level reached.
    bool autoMergeCreature();

    // Restores a special present from its record: null (not restored) for an unopened one while no
    // rewarded video is ready. A fake world restores every record, since it shows none of them.
    PresentSpecial* addSpecialPresent(double x, double y, int perk, int creatureLevel, bool isOpened);
    // A new present, special or plain, at a random place of the presents layer.
    Present* addPresent(bool special = false);
    CreatureEgg* addEggRandomly(bool animated = true);
    CreatureEgg* addCreatureEgg(double x, double y, bool isRelative = false, bool quickEgg = false,
                                bool superEgg = false);
    Creature* addCreature(double x, double y, int level, bool isRelative = false, bool fromSuperEgg = false);

    // Takes the element out of the live list (an element does this itself when it is removed).
    void removeElement(const WorldElement* element);
    [[nodiscard]] bool isDisposed() const { return _isDisposed; }

    int index;
    bool isFake;
    Json config;
    int minCreatureLevel = 0;
    int maxCreatureLevel = -1;
    bool isCreaturesFlyingAnimation = false;
    std::optional<std::string> eggPlaceAsset;
    bool isClosed = false;
    int eggsOpened = 0;
    std::vector<WorldElement*> elements;
    double visibleTimeSec = 0;
    ImageSpriteExtension* bg = nullptr;
    std::optional<std::string> effectSpriteClassName;
    engine::ImageSprite* topLeftImage = nullptr;
    engine::ImageSprite* topRightImage = nullptr;
    engine::ImageSprite* topMiddleImage = nullptr;
    engine::ImageSprite* bottomLeftImage = nullptr;
    engine::ImageSprite* bottomRightImage = nullptr;
    engine::ImageSprite* bottomMiddleImage = nullptr;
    engine::Disposer* disposer = nullptr;

    engine::Entity* backEntity() const { return _backEntity; }
    engine::Entity* elementsEntity() const { return _elementsEntity; }
    engine::Entity* presentsEntity() const { return _presentsEntity; }
    engine::Entity* frontEntity() const { return _frontEntity; }

    bool _isShowingEggTutorial = false;
    bool _isShowingMergeTutorial = false;
    bool _isShowingPresentTutorial = false;

  protected:
    void onStart() override;
    void onUpdate(float dt) override;
    // Sets _isDisposed; a merge still under way is written into the record as its result.
    void onRemoved() override;

  private:
    void build();
    void restoreElements();
    void attachLayers();
    void connectSwipes();
    void addOverlays();
    void sortByDepth();
    [[nodiscard]] bool anyMergeUnderWay() const;

    engine::Entity* _backEntity = nullptr;
    engine::Entity* _elementsEntity = nullptr;
    engine::Entity* _presentsEntity = nullptr;
    engine::Entity* _frontEntity = nullptr;
    // The layers while they are not children of the world's entity (always, for a fake world).
    std::vector<engine::EntityPtr> detachedLayers_;
    engine::EntityPtr bgEntity_;
    bool _isDisposed = false;
    Json _initialState = Json::object();
};

}  // namespace plimora
