/*
 * Builds and runs one game world: it repairs and restores the world's saved record, turns it into
 * creatures, eggs and presents, and writes the live state back. create() places the sprite on an
 * entity before build() runs, and build() fills four layers and hangs them on that entity unless
 * the world is fake. The elements list holds plain pointers to everything living in the layers,
 * and saving, depth sorting, resizing and automatic merging all walk it. The record in
 * GameContext::gameState is separate from that list and changes when saveState() runs. Presses go
 * from the pointer through onClick() to the element hit, and delayed steps go through delay(),
 * which drops them once the world closes or is disposed.
 */
#include "game/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "additions/Helpers.h"
#include "additions/ImageSpriteExtension.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/Main.h"
#include "game/ParticleEffectSprite.h"
#include "game/Present.h"
#include "game/PresentSpecial.h"
#include "game/SuperCreature.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// A whole level of 0 or more from a record; none (logged) for anything else.
std::optional<int> recordLevel(const Json& creature, std::size_t worldIndex) {
    const Json& value = ConfigValue::member(creature, "level");
    const std::optional<double> n =
        value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
    // NaN fails the comparison with its own floor and infinity fails the upper bound, so what
    // passes is a whole number from 0 to 1000000 and the cast to int below cannot overflow. 3
    // passes, 2.5 and -1 do not.
    if (!n || *n < 0 || *n != std::floor(*n) || *n > 1e6) {
        core::Log::error("World: the record of world " + std::to_string(worldIndex) +
                         " holds a creature with level " + ConfigValue::describe(value) + "; it is skipped");
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// More plain presents than this in one record are not believed (a damaged count); the rest are dropped.
constexpr int kMaxRestoredPresents = 100;
// Creatures won into a full world (videos and special presents, a day's worth and more) that a record
// may hold beyond the element limit.
constexpr int kWonBeyondLimit = 20;

// Reads a number that may be missing or of another type in a saved record; def then stands in, so
// one bad field does not cost the whole element.
double recordNumber(const Json& record, const char* key, double def) {
    const Json& v = ConfigValue::member(record, key);
    return v.is_number() ? v.get<double>() : def;
}

}  // namespace

// The shape getState() writes, minus the faster-eggs mark, which is left out until something else
// has put it in the record.
Json World::emptyRecord() {
    return Json{{"creatures", Json::array()},
                {"superEggs", Json::array()},
                {"eggs", Json::array()},
                {"presents", 0},
                {"specialPresents", Json::array()},
                {"eggsOpened", 0},
                {"isClosed", false}};
}

engine::EntityPtr World::create(int index, bool isFake) {
    if (index < 0 || index >= GameContext::get_maxWorld())
        throw std::out_of_range("World: index " + std::to_string(index) + " is not a configured world");
    auto entity = engine::Entity::create("world_" + std::to_string(index));
    // The sprite must sit on its entity before build(), because attachLayers() reaches the entity
    // through owner().
    World& world = entity->emplace<World>(index, isFake);
    world.build();
    return entity;
}

// Null when the entity has no sprite or its sprite is of another type.
World* World::of(const engine::Entity& entity) { return dynamic_cast<World*>(entity.sprite()); }

World::World(int worldIndex, bool fake) : index(worldIndex), isFake(fake) {}

World::~World() = default;

// ---- records

void World::fixWorldData() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    Json& records = doc["worlds"];
    if (!records.is_array()) return;
    // Worlds at or past this count have no configuration, so no creature is moved to them.
    const auto configured = static_cast<std::size_t>(std::max(0, GameContext::get_maxWorld()));
    std::vector<Json> carry;
    // One ascending pass is enough: a creature of a later world waits in carry until the loop gets
    // there, and one of an earlier world is appended to a record already put right. With creatures
    // still carried, the loop runs past the stored records up to the configured worlds. For
    // example, with one record and a creature belonging to world 2, records 1 and 2 are made and
    // the creature lands in record 2.
    for (std::size_t w = 0; w < records.size() || (!carry.empty() && w < configured); ++w) {
        if (w == records.size())
            records.push_back(emptyRecord());  // a carried creature's world gets its record
        // Taken after the push above, since growing the array may move its records and leave an
        // older reference dangling.
        Json& record = records[w];
        if (!record.is_object()) record = emptyRecord();
        Json& creatures = record["creatures"];
        if (!creatures.is_array()) creatures = Json::array();
        Json kept = Json::array();
        for (Json& c : creatures) {
            const std::optional<int> level = recordLevel(c, w);
            if (!level) continue;
            // A negative world index would turn into a huge unsigned value here and so fall into
            // the branch for worlds that are not configured.
            const auto owner = static_cast<std::size_t>(Creature::getWorldIndex(*level));
            if (owner == w) {
                kept.push_back(std::move(c));
            } else if (owner >= configured) {
                core::Log::error("World: level " + std::to_string(*level) + " in world " + std::to_string(w) +
                                 " belongs to no configured world; it stays where it is");
                kept.push_back(std::move(c));
            } else if (owner > w) {
                carry.push_back(std::move(c));
            } else {
                // The owner comes before w, so its record was visited earlier in this pass and is
                // known to be an object.
                Json& target = records[owner]["creatures"];
                if (!target.is_array()) target = Json::array();
                target.push_back(std::move(c));
            }
        }
        // Carried creatures are added after the world's own, in the order they were found. Their
        // levels went through recordLevel() before, so the default of 0 is not needed in practice.
        for (auto it = carry.begin(); it != carry.end();) {
            if (static_cast<std::size_t>(Creature::getWorldIndex(ConfigValue::integer(*it, "level", 0))) ==
                w) {
                kept.push_back(std::move(*it));
                // erase() gives the next element, so the iterator moves on by hand only when
                // nothing was taken out.
                it = carry.erase(it);
            } else {
                ++it;
            }
        }
        // Replaces the list as a whole, because the old one now holds moved-out values as well as
        // entries with an unreadable level, which are dropped here.
        creatures = std::move(kept);
    }
}

// Builds the record from the live elements and leaves gameState untouched; saveState() does the
// writing. Plain presents are stored as a bare count, so their positions are not kept.
Json World::getState() const {
    Json state = Json::object();
    Json creatures = Json::array();
    Json eggs = Json::array();
    Json specialPresents = Json::array();
    int presents = 0;
    for (const WorldElement* e : elements) {
        if (const auto* c = dynamic_cast<const Creature*>(e)) {
            // A creature may answer null, which keeps it out of the record.
            Json s = c->getState();
            if (!s.is_null()) creatures.push_back(std::move(s));
        } else if (const auto* egg = dynamic_cast<const CreatureEgg*>(e)) {
            eggs.push_back(egg->getState());
        } else if (const auto* special = dynamic_cast<const PresentSpecial*>(e)) {
            // A special present is also a Present, so this test has to come before the plain one,
            // or it would be counted there and lose its perk, level and position.
            specialPresents.push_back(special->getState());
        } else if (dynamic_cast<const Present*>(e)) {
            ++presents;
        }
    }
    state["creatures"] = std::move(creatures);
    state["superEggs"] = Json::array();
    state["eggs"] = std::move(eggs);
    state["presents"] = presents;
    state["specialPresents"] = std::move(specialPresents);
    state["eggsOpened"] = eggsOpened;
    state["isClosed"] = isClosed;
    // The faster-eggs mark belongs to the creature store: it passes through from the record replaced.
    const Json& current = ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), index);
    if (current.is_object()) state["halfEggTime"] = ConfigValue::member(current, "halfEggTime");
    return state;
}

// Writes into the game state in memory and does nothing when that is not an object. Whoever adds
// an element through addCreature(), addCreatureEgg() or a present method must call this for the
// record to show it.
void World::saveState() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    Json state = getState();  // before any record is made here: a new world writes no faster-eggs mark
    Json& records = doc["worlds"];
    if (!records.is_array()) records = Json::array();
    while (records.size() <= static_cast<std::size_t>(index)) records.push_back(emptyRecord());
    records[static_cast<std::size_t>(index)] = std::move(state);
}

// Counts from the record, not from the elements list, so an element added since the last save is
// not counted yet. Presents do not count towards the limit.
int World::elementsCount() const {
    const Json& record = ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), index);
    int count = 0;
    for (const char* key : {"eggs", "creatures"}) {
        const Json& list = ConfigValue::member(record, key);
        if (list.is_array()) count += static_cast<int>(list.size());
    }
    return count;
}

bool World::isElementsCapped() const { return elementsCount() >= Consts::MAX_WORLD_ELEMENTS; }

// ---- construction

void World::build() {
    // Must come before the record is read below, so that this world receives creatures stored
    // under another one and gives up those that are not its own.
    fixWorldData();
    config = ConfigValue::at(GameContext::gWorldsConfig(), index);
    auto makeLayer = [this](const char* name) {
        // The layers are owned here until attachLayers() moves them under the world's entity. The
        // raw pointers stay good across that move, as only the ownership changes hands. A fake
        // world keeps its layers in this list until it is removed.
        detachedLayers_.push_back(engine::Entity::create(name));
        return detachedLayers_.back().get();
    };
    _backEntity = makeLayer("back");
    _elementsEntity = makeLayer("elements");
    _presentsEntity = makeLayer("presents");
    _frontEntity = makeLayer("front");
    if (!isFake) {
        // Without a loaded pack the world is still built, with a background sprite that has no
        // texture.
        const auto pack = static_cast<std::size_t>(index) < GameContext::worlds.size()
                              ? GameContext::worlds[static_cast<std::size_t>(index)]
                              : nullptr;
        const Json& bgName = ConfigValue::member(config, "background_image");
        engine::TexturePtr bgTexture;
        if (pack && bgName.is_string()) bgTexture = pack->getTexture(bgName.get<std::string>(), false);
        if (!bgTexture)
            core::Log::error("World: world " + std::to_string(index) +
                             " has no background (pack not loaded?)");
        bgEntity_ = engine::Entity::create("bg");
        bg = &bgEntity_->emplace<ImageSpriteExtension>(bgTexture);
        placeBackground();
    }
    const Json& maxLevel = ConfigValue::member(config, "max_creature_level");
    // Rounded to the nearest whole level; -1 means that the configuration gives no usable maximum.
    maxCreatureLevel = ConfigValue::toNumber(maxLevel)
                           ? static_cast<int>(std::lround(*ConfigValue::toNumber(maxLevel)))
                           : -1;
    if (index > 0) {
        const Json& previous = ConfigValue::member(ConfigValue::at(GameContext::gWorldsConfig(), index - 1),
                                                   "max_creature_level");
        const auto n = ConfigValue::toNumber(previous);
        // Worlds follow each other without a gap: a previous maximum of 9 makes this one start at
        // 10. Without that number the fixed count of levels per world decides.
        minCreatureLevel = n ? static_cast<int>(std::lround(*n)) + 1 : index * Creature::kLevelsPerWorld;
    }
    isCreaturesFlyingAnimation =
        ConfigValue::isTrue(ConfigValue::member(config, "is_creatures_flying_animation"));
    const Json& place = ConfigValue::member(config, "egg_place_image");
    if (place.is_string()) eggPlaceAsset = place.get<std::string>();
    const Json& effect = ConfigValue::member(config, "effect_class");
    if (effect.is_string()) effectSpriteClassName = effect.get<std::string>();

    const Json& record = ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), index);
    // A copy, since saveState() below replaces the record while the restore reads from the state
    // as it was.
    _initialState = record.is_object() ? record : Json::object();
    // The merge hint picks its pair among all the restored creatures, not the first two.
    restoring_ = true;
    restoreElements();
    restoring_ = false;
    maybeStartMergeTutorial();
    // A missing or negative count becomes 0.
    eggsOpened = std::max(0, Helpers::truncToInt32(recordNumber(_initialState, "eggsOpened", 0)));
    const Json& closed = ConfigValue::member(_initialState, "isClosed");
    isClosed = closed.is_boolean() && closed.get<bool>();
    // Comes after the elements, eggsOpened and isClosed are restored, because getState() reads
    // them from the members; saving sooner would overwrite the stored values with unrestored ones.
    saveState();
    if (!isFake) {
        attachLayers();
        addEffect();
        connectSwipes();
        if (isClosed) addRestingDoors();
    }
}

void World::placeBackground() {
    if (!bg) return;
    // Middle of the picture on the middle of the screen, so whatever the larger of the two scales
    // cuts off is shared by both sides. A 1000 by 2000 screen and an 800 by 1000 picture give
    // max(1.25, 2) = 2, drawn 1600 wide with 300 cut at each side.
    bg->setXY(static_cast<float>(Consts::WIDTH_CENTER), static_cast<float>(Consts::HEIGHT_CENTER));
    bg->centerAnchor();
    // The backgrounds are drawn at the layout's full size: cover the screen, whatever the step.
    if (bg->naturalWidth() > 0 && bg->naturalHeight() > 0)
        bg->setScale(std::max(static_cast<float>(Consts::WIDTH) / bg->naturalWidth(),
                              static_cast<float>(Consts::HEIGHT) / bg->naturalHeight()));
}

// Runs after Consts::WIDTH has taken its new value; the old one comes as the argument, and 0 or
// less is refused because it is the divisor.
void World::followWidth(int oldWidth) {
    if (oldWidth <= 0 || _isDisposed) return;
    // From 1000 to 1200 the ratio is 1.2, so an overlay at x 500 moves to 600 and one at the right
    // edge stays on that edge.
    const float ratio = static_cast<float>(Consts::WIDTH) / static_cast<float>(oldWidth);
    placeBackground();
    // The overlays hang from the edges and the middle: their x is a share of the width.
    for (engine::ImageSprite* overlay :
         {topLeftImage, topRightImage, topMiddleImage, bottomLeftImage, bottomRightImage, bottomMiddleImage})
        if (overlay) overlay->x = overlay->x.get() * ratio;
    for (engine::ImageSprite* door : {_doorTop, _doorBottom})
        if (door) door->x = static_cast<float>(Consts::WIDTH_CENTER);
    // Walks a copy, so an element that changes the list while it adjusts does not upset the loop.
    for (WorldElement* element : std::vector<WorldElement*>(elements)) element->followWidth(ratio);
    // The effect's spread and its particles' lives are made for one width: a new one for the new width.
    if (effectSprite) {
        if (engine::Entity* shown = effectSprite->owner()) shown->dispose();
        effectSprite = nullptr;
        // Must come before the new effect is created, or it would start from values shared with
        // the old width.
        ParticleEffectSprite::resetStatics();
        addEffect();
    }
}

void World::addEffect() {
    if (!effectSpriteClassName) return;
    auto effect =
        ParticleEffectSprite::create(*effectSpriteClassName, "World: world " + std::to_string(index));
    if (!effect) return;
    effect->setPointerEnabled(false);
    // The raw pointer is taken before ownership goes to the entity; it is still needed to choose
    // the layer below.
    effectSprite = effect.get();
    auto entity = engine::Entity::create("effect");
    entity->add(std::move(effect));
    (effectSprite->isFront ? _frontEntity : _backEntity)->addChild(std::move(entity));
}

void World::connectSwipes() {
    if (!bg) return;
    const Json& records = ConfigValue::member(GameContext::gameState, "worlds");
    // Makes a handler for one target world. A slide counts from more than 5% of the screen height,
    // so on a height of 2000 it has to pass 100. Sliding down leads to the next world, sliding up
    // to the previous one.
    auto slideTo = [this](int target) {
        return [this, target](float distance) {
            if (distance > static_cast<float>(Consts::HEIGHT) * 0.05f && !_isDisposed)
                GameScene::changeWorld(target);
        };
    };
    // Only towards worlds that have a record now; a record made later offers its swipe at the next build.
    if (index < GameContext::get_maxWorld() - 1 && ConfigValue::at(records, index + 1).is_object())
        bg->pointerSlideDown.connect(slideTo(index + 1));
    if (index > 0 && ConfigValue::at(records, index - 1).is_object())
        bg->pointerSlideUp.connect(slideTo(index - 1));
}

int World::restoreCapacity() { return std::max(0, Consts::MAX_WORLD_ELEMENTS) + kWonBeyondLimit; }

void World::restoreElements() {
    // Creatures go before eggs, and of the creatures the highest levels, so that a record holding more
    // than a world can take keeps what is worth most; the kept ones come back in record order.
    struct Stored {
        // Points into _initialState, which must stay unchanged until the creatures have been
        // added.
        const Json* record;
        int level;
        std::size_t order;
    };
    std::vector<Stored> kept;
    const Json& creatures = ConfigValue::member(_initialState, "creatures");
    if (creatures.is_array()) {
        for (const Json& c : creatures) {
            const std::optional<int> level = recordLevel(c, static_cast<std::size_t>(index));
            // The order is the position among the readable creatures, taken before the push, and
            // serves to undo the sort by level.
            if (level) kept.push_back({&c, *level, kept.size()});
        }
    }
    const std::size_t storedCreatures = kept.size();
    const auto capacity = static_cast<std::size_t>(restoreCapacity());
    if (kept.size() > capacity) {
        // Stable, so among creatures of equal level the ones stored first survive the cut.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Stored& a, const Stored& b) { return a.level > b.level; });
        kept.resize(capacity);
        std::sort(kept.begin(), kept.end(),
                  [](const Stored& a, const Stored& b) { return a.order < b.order; });
    }
    for (const Stored& c : kept)
        addCreature(recordNumber(*c.record, "pos_x", 0.5), recordNumber(*c.record, "pos_y", 0.5), c.level,
                    true);
    const Json& eggs = ConfigValue::member(_initialState, "eggs");
    const std::size_t storedEggs = eggs.is_array() ? eggs.size() : 0;
    // Creatures were cut to the capacity above, so the subtraction cannot go below zero. With room
    // for 36, 30 creatures and 10 stored eggs, 6 eggs come back and 4 are dropped.
    const std::size_t keptEggs = std::min(storedEggs, capacity - kept.size());
    for (std::size_t i = 0; i < keptEggs; ++i) {
        const Json& e = ConfigValue::at(eggs, static_cast<long long>(i));
        addCreatureEgg(recordNumber(e, "pos_x", 0.5), recordNumber(e, "pos_y", 0.5), true,
                       ConfigValue::isTrue(ConfigValue::member(e, "quick_egg")),
                       ConfigValue::isTrue(ConfigValue::member(e, "super_egg")));
    }
    if (kept.size() < storedCreatures || keptEggs < storedEggs)
        core::Log::error("World: the record of world " + std::to_string(index) + " holds " +
                         std::to_string(storedCreatures) + " creatures and " + std::to_string(storedEggs) +
                         " eggs, more than the " + std::to_string(capacity) + " a world holds; " +
                         std::to_string(storedCreatures - kept.size()) + " creatures and " +
                         std::to_string(storedEggs - keptEggs) + " eggs are dropped");
    const int stored = ConfigValue::integer(_initialState, "presents", 0);
    if (stored > kMaxRestoredPresents)
        core::Log::error("World: the record of world " + std::to_string(index) + " holds " +
                         std::to_string(stored) + " presents; " + std::to_string(kMaxRestoredPresents) +
                         " are restored");
    // A negative count gives no presents, and a damaged huge one stops at the limit instead of
    // flooding the world.
    const int presents = std::clamp(stored, 0, kMaxRestoredPresents);
    for (int i = 0; i < presents; ++i) addPresent();
    const Json& specials = ConfigValue::member(_initialState, "specialPresents");
    if (specials.is_array())
        for (const Json& s : specials) {
            if (!s.is_object()) continue;
            addSpecialPresent(recordNumber(s, "pos_x", 0.5), recordNumber(s, "pos_y", 0.5),
                              ConfigValue::integer(s, "perk", 0),
                              ConfigValue::integer(s, "creature_level", 0),
                              ConfigValue::isTrue(ConfigValue::member(s, "is_opened")));
        }
}

PresentSpecial* World::addSpecialPresent(double px, double py, int perk, int creatureLevel, bool isOpened) {
    // A real world gets no unopened special present while its ad cannot be shown, so callers must
    // expect null. Opened ones and those in fake worlds are made regardless.
    if (!isFake && !IncentivizedAd::isAvailable(PresentSpecial::kAdPlace) && !isOpened) return nullptr;
    // The cast holds because makePresent(true) creates a PresentSpecial.
    auto* present = static_cast<PresentSpecial*>(makePresent(true));
    present->setRelativeXY(px, py);
    present->setPerk(perk);
    present->creatureLevel = creatureLevel;
    maybeStartPresentTutorial(*present);
    return present;
}

Present* World::addPresent(bool special) {
    Present* present = makePresent(special);
    maybeStartPresentTutorial(*present);
    return present;
}

Present* World::makePresent(bool special) {
    // Read once per present: a super creature that becomes active later does not change the flag
    // handed to presents already made.
    const bool shorter = SuperCreature::isActive(Consts::SUPER_CREATURE_SHORTER_PRESENT_TIME);
    std::unique_ptr<Present> present =
        special ? std::make_unique<PresentSpecial>(this, shorter) : std::make_unique<Present>(this, shorter);
    Present* ref = present.get();
    // The entity in the layer owns the present from here on; elements merely points to it, so the
    // pointer has to be taken out with removeElement() before the present is gone.
    _presentsEntity->addChild(WorldElement::wrap(std::move(present)));
    elements.push_back(ref);
    return ref;
}

// Shows the long-tap hint for one present at a time, until the game state marks it as done. Fake
// worlds give no hints.
void World::maybeStartPresentTutorial(Present& present) {
    if (!isFake && !_isShowingPresentTutorial &&
        !ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, "isFirstPresentTutorialDone")))
        showLongTapTutorial(present);
}

void World::attachLayers() {
    engine::Entity& self = *owner();
    // The background goes in first and the layers follow in the order build() made them: back,
    // elements, presents, front.
    self.addChild(std::move(bgEntity_));
    for (auto& layer : detachedLayers_) self.addChild(std::move(layer));
    // The moves leave empty pointers behind, which are cleared away here.
    detachedLayers_.clear();
}

void World::addOverlays() {
    const auto pack = static_cast<std::size_t>(index) < GameContext::worlds.size()
                          ? GameContext::worlds[static_cast<std::size_t>(index)]
                          : nullptr;
    if (!pack) return;
    // One row per picture: its configuration key, the member that receives it, and where it hangs.
    // An anchor of 1, 0 at x = w puts the picture's top right corner on the right edge, whatever
    // its size.
    struct Overlay {
        const char* key;
        engine::ImageSprite** field;
        float ax, ay;  // anchor as a fraction of the picture
        float x, y;
    };
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    const auto top = static_cast<float>(Consts::TOPBAR_HEIGHT);
    const float bottom = h - static_cast<float>(Consts::BOTTOMBAR_HEIGHT);
    const Overlay overlays[] = {
        {"top_left_image", &topLeftImage, 0, 0, 0, top},
        {"top_right_image", &topRightImage, 1, 0, w, top},
        {"top_middle_image", &topMiddleImage, 0.5f, 0, w / 2,
         static_cast<float>(400 * Consts::SIZE_MULTIPLIER)},
        {"bottom_left_image", &bottomLeftImage, 0, 1, 0, bottom},
        {"bottom_right_image", &bottomRightImage, 1, 1, w, bottom},
        {"bottom_middle_image", &bottomMiddleImage, 0.5f, 1, w * 0.52f, bottom},
    };
    // A world without a given key simply has no such overlay and its member is left as it was; a
    // name that the pack lacks is logged and skipped.
    for (const Overlay& o : overlays) {
        const Json& name = ConfigValue::member(config, o.key);
        if (!name.is_string()) continue;
        auto texture = pack->getTexture(name.get<std::string>(), false);
        if (!texture) {
            core::Log::error("World: world " + std::to_string(index) + " lacks its overlay \"" +
                             name.get<std::string>() + "\"");
            continue;
        }
        auto entity = engine::Entity::create(o.key);
        auto& image = entity->emplace<engine::ImageSprite>(texture);
        image.setPointerEnabled(false);
        // The anchor is in the picture's own pixels: a fraction of 0.5 on a picture 300 wide gives
        // 150.
        image.setAnchor(o.ax * image.naturalWidth(), o.ay * image.naturalHeight());
        image.setXY(o.x, o.y);
        *o.field = &image;
        _backEntity->addChild(std::move(entity));
    }
}

void World::onStart() {
    Sprite::onStart();
    if (isFake) return;
    addOverlays();
    disposer = &engine::Disposer::of(*owner());
    disposer->connect(Main::widthChanged, [this](int oldWidth) { followWidth(oldWidth); });
    // Touches come through the engine's pointer with their id, so several fingers can each hold an
    // element of their own.
    disposer->connect(engine::Engine::current().pointer().touchDown,
                      [this](const engine::Pointer::TouchPoint& p) { onClick(p.viewX, p.viewY, p.id); });
    // Restricted to the mouse, because a touch is already handled by the connection above and
    // would otherwise press twice.
    disposer->connect(pointerDown, [this](const engine::PointerEvent& e) {
        if (e.source == engine::PointerSource::Mouse) onClick(e.viewX, e.viewY);
    });
}

void World::onClick(float viewX, float viewY, std::optional<int> touchId) {
    if (_isDisposed || isFake || !owner()) return;
    if (!PopupManager::current().empty() || GameScene::isWorldChanging || GameScene::isClosingWorld) return;
    engine::DisposalScope keepAlive;  // an egg pressed here hatches and is disposed at once
    // Searches the world's own entity tree. A hit on the background or another sprite that is no
    // element fails the cast below and the press is ignored.
    engine::Sprite* hit = engine::Sprite::hitTest(*owner(), {viewX, viewY});
    auto* element = dynamic_cast<WorldElement*>(hit);
    if (!element) return;
    // The touch id goes in before the flag, since setting the flag can set things off at once and
    // the element may be finished when it returns.
    element->touch = touchId;
    element->isMouseDownOnMe.set(true);
}

void World::onUpdate(float dt) {
    Sprite::onUpdate(dt);
    if (isFake) return;
    visibleTimeSec += dt;
    sortByDepth();
}

void World::sortByDepth() {
    // Deepest first. Stable, so that elements of equal depth do not trade places from one frame to
    // the next.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const WorldElement* a, const WorldElement* b) { return a->depth > b->depth; });
    for (WorldElement* e : elements) {
        engine::Entity* entity = e->owner();
        engine::Entity* parent = entity ? entity->parent() : nullptr;
        // Each entity in turn is moved to the front of its parent's children, so the last one
        // moved, with the smallest depth, ends up first. Depths 3, 2, 1 grow the child list as 3,
        // then 2 3, then 1 2 3. Elements and presents have different parents and are ordered
        // separately.
        if (!parent || parent->childAt(0) == entity) continue;
        // removeChild() hands over ownership, which is held here until the entity is put back.
        auto detached = parent->removeChild(*entity);
        parent->addChild(std::move(detached), false);
    }
}

// True while a creature awaits the result of a merge or has been merged away but is still in the
// list.
bool World::anyMergeUnderWay() const {
    return std::any_of(elements.begin(), elements.end(), [](const WorldElement* e) {
        const auto* c = dynamic_cast<const Creature*>(e);
        return c && (c->isMergeResultPending() || c->isMergedAway());
    });
}

void World::onRemoved() {
    // A merge cut short by the world's end is written as its result, never as one creature of the old level.
    if (anyMergeUnderWay()) saveState();
    // Set after the save, which still needs the elements; from here on delayed calls and presses
    // do nothing.
    _isDisposed = true;
    elements.clear();
    detachedLayers_.clear();
    // Frees a background that was not handed to the entity; after attachLayers() this is already
    // empty.
    bgEntity_.reset();
    Sprite::onRemoved();
}

// Forgets the pointer without disposing the element. It changes the list, so code that may trigger
// it has to loop over a copy.
void World::removeElement(const WorldElement* element) { std::erase(elements, element); }

// ---- delayed calls

core::MonotonicTime World::now() { return engine::Engine::current().monotonicClock().now(); }

void World::delay(std::function<void()> f, int ms) {
    if (_isDisposed || closing_) return;
    // A handle rather than the bare pointer, because the timer can outlast the world; the state is
    // checked again when it fires.
    const core::Handle<engine::Component> self(this);
    engine::Engine::current().timers().delayedCall(core::Milliseconds(std::max(0, ms)),
                                                   [self, f = std::move(f)] {
                                                       auto* w = static_cast<World*>(self.get());
                                                       // A closing world's elements are turning into stars: a
                                                       // merge step must not level them on.
                                                       if (w && !w->_isDisposed && !w->closing_) f();
                                                   });
}

void World::callFunctions(std::vector<std::function<void()>> fns, const std::vector<int>& delaysMs) {
    // Each delay is the gap before the next function, not a time from the start: three functions
    // with gaps 200 and 300 run at 0, 200 and 500 ms. Missing gaps count as 0, surplus ones are
    // ignored.
    int at = 0;
    for (std::size_t i = 0; i < fns.size(); ++i) {
        if (i > 0) at += i - 1 < delaysMs.size() ? delaysMs[i - 1] : 0;
        delay(std::move(fns[i]), at);
    }
}

// ---- automatic merge

bool World::autoMergeCreature() {
    // Does at most one thing per call, hatching a resting egg or starting one merge, and answers
    // whether it did. The scope keeps elements disposed on the way alive until the end, as the
    // copied list still points to them.
    engine::DisposalScope keepAlive;
    const int reached = ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
    // A copy, since hatching or merging can change elements during the loops.
    const std::vector<WorldElement*> order = elements;
    for (WorldElement* e : order) {
        if (auto* egg = dynamic_cast<CreatureEgg*>(e)) {
            if (egg->isResting()) {
                egg->onPointerDownAction(false);
                return true;
            }
            continue;
        }
        auto* c = dynamic_cast<Creature*>(e);
        // Creatures that are held or not accepting input are passed over, and so is the highest
        // level reached: with 5 reached, pairs up to level 4 merge and two of level 5 are left for
        // the player.
        if (!c || !c->pointerEnabled() || c->isMouseDownOnMe.get() || c->level >= reached) continue;
        for (WorldElement* pe : order) {
            auto* p = dynamic_cast<Creature*>(pe);
            if (!p || p == c || !p->pointerEnabled() || p->isMouseDownOnMe.get() || p->level != c->level)
                continue;
            // A refused merge is no end; the search goes on with the next partner.
            if (c->mergeWith(*p, true)) return true;
        }
    }
    return false;
}

// ---- adding elements

CreatureEgg* World::addEggRandomly(bool animated) {
    // Null when the world is full, which callers have to handle.
    if (isElementsCapped()) return nullptr;
    auto egg = CreatureEgg::newInRandomX(this);
    CreatureEgg* ref = egg.get();
    if (animated) {
        if (auto* ctx = GameContext::current(); ctx && !isFake) ctx->playSound("egg_appear");
        ref->animateToRandomY();
    } else {
        ref->setRandomPos();
    }
    _elementsEntity->addChild(WorldElement::wrap(std::move(egg)));
    elements.push_back(ref);
    // Saved at once, so that the next isElementsCapped() counts this egg.
    saveState();
    if (!isFake && !_isShowingEggTutorial &&
        !ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, "isFirstEggTutorialDone"))) {
        // Set now rather than when the hint appears, or a second egg within the 700 ms would
        // schedule another one.
        _isShowingEggTutorial = true;
        // Once it has dropped in a little; an egg hatched or gone by then gets no hint.
        const core::Handle<engine::Component> target(ref);
        delay(
            [this, target] {
                if (auto* dropped = static_cast<CreatureEgg*>(target.get())) showTapEggTutorial(*dropped);
            },
            700);
    }
    return ref;
}

CreatureEgg* World::addCreatureEgg(double px, double py, bool isRelative, bool quickEgg, bool superEgg) {
    // Neither checks the limit nor saves: the restore applies its own capacity and build() saves
    // once at the end.
    auto egg = std::make_unique<CreatureEgg>(this, static_cast<float>(px), static_cast<float>(py), quickEgg,
                                             superEgg);
    // With isRelative the coordinates are shares of the world's area, as records store them, and
    // replace the position given to the constructor.
    if (isRelative) egg->setRelativeXY(px, py);
    CreatureEgg* ref = egg.get();
    _elementsEntity->addChild(WorldElement::wrap(std::move(egg)));
    elements.push_back(ref);
    if (!isFake && !_isShowingEggTutorial &&
        !ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, "isFirstEggTutorialDone")))
        showTapEggTutorial(*ref);
    return ref;
}

Creature* World::addCreature(double px, double py, int level, bool isRelative, bool fromSuperEgg) {
    auto creature =
        std::make_unique<Creature>(this, static_cast<float>(px), static_cast<float>(py), level, fromSuperEgg);
    if (isRelative) creature->setRelativeXY(px, py);
    Creature* ref = creature.get();
    _elementsEntity->addChild(WorldElement::wrap(std::move(creature)));
    elements.push_back(ref);
    // Has no effect of its own during the restore, where restoring_ holds the hint back until all
    // creatures are in place and build() asks again.
    maybeStartMergeTutorial();
    return ref;
}

}  // namespace plimora
