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

#include "core/Handle.h"
#include "core/Time.h"
#include "engine/Action.h"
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
class ParticleEffectSprite;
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
    // The most creatures and eggs a world restores from its record: the element limit, plus room for the
    // creatures that videos and presents put into a full world. Only damage or forgery stores more.
    [[nodiscard]] static int restoreCapacity();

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
    // A new present, special or plain, at a random place of the presents layer; the first in a world
    // brings the hold hint while the player has not opened one under it.
    Present* addPresent(bool special = false);
    CreatureEgg* addEggRandomly(bool animated = true);
    CreatureEgg* addCreatureEgg(double x, double y, bool isRelative = false, bool quickEgg = false,
                                bool superEgg = false);
    Creature* addCreature(double x, double y, int level, bool isRelative = false, bool fromSuperEgg = false);

    // ---- first-time hints, doors and the close

    // A looping tap hint over the sprite until its first press, which ends the hint and calls onTap. The
    // hint ends without calling onTap once the sprite is gone.
    void showTapTutorial(engine::Sprite& sprite, const std::function<void()>& onTap);
    // The tap hint for an egg; its press marks the egg hint done and reports it.
    void showTapEggTutorial(CreatureEgg& egg);
    // A hand dragging from c1 to c2 again and again while the first merge has not been made; no new cycle
    // starts once either creature is gone.
    void showMergeTutorial(Creature& c1, Creature& c2);
    // The hold hint on a present: a release that finds the present gone (opened by the hold) marks the
    // hint done; the hint ends unmarked once the present is gone without such a press.
    void showLongTapTutorial(WorldElement& present);
    // One peek of the doors of a closed world: they part a little and bang shut again.
    void peek();
    // Marks the world closed and empty in its record at once and answers the closing animation for the
    // caller to run: every element turns into a star, then the doors slide shut. The stars are credited
    // as they land; those that have not landed when the animation or the world's entity goes are
    // credited then, so none is lost to a world change.
    [[nodiscard]] engine::ActionPtr closeWorld();
    // The world is playing its closing animation (its delayed calls no longer run).
    [[nodiscard]] bool isClosing() const { return closing_; }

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
    // The ambient effect of a shown world (owned by its entity in a layer); null when there is none.
    ParticleEffectSprite* effectSprite = nullptr;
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

    // The doors of a closed or closing world (owned by their entities); null while there are none.
    engine::ImageSprite* _doorTop = nullptr;
    engine::ImageSprite* _doorBottom = nullptr;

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
    // A present on the presents layer, in the element list, without the hold hint.
    Present* makePresent(bool special);
    void maybeStartPresentTutorial(Present& present);
    void restoreElements();
    void attachLayers();
    void connectSwipes();
    void addOverlays();
    // Everything placed by the layout's width follows a new one (the old width given).
    void followWidth(int oldWidth);
    void placeBackground();
    void sortByDepth();
    [[nodiscard]] bool anyMergeUnderWay() const;
    void addEffect();
    // The doors at rest across a closed world, and the peeks every 8 s.
    void addRestingDoors();
    // Starts the merge hint on the first pair it finds, when it is due.
    void maybeStartMergeTutorial();
    void mergeTutorialCycle(const core::Handle<engine::Entity>& hint,
                            const core::Handle<engine::Component>& c1,
                            const core::Handle<engine::Component>& c2);
    // A hint's entity in the front layer; the world's close removes every hint.
    engine::Entity& addHint(engine::EntityPtr hint);

    engine::Entity* _backEntity = nullptr;
    engine::Entity* _elementsEntity = nullptr;
    engine::Entity* _presentsEntity = nullptr;
    engine::Entity* _frontEntity = nullptr;
    // The layers while they are not children of the world's entity (always, for a fake world).
    std::vector<engine::EntityPtr> detachedLayers_;
    engine::EntityPtr bgEntity_;
    bool _isDisposed = false;
    bool closing_ = false;
    bool restoring_ = false;
    std::vector<core::Handle<engine::Entity>> hints_;
    Json _initialState = Json::object();
};

}  // namespace plimora
