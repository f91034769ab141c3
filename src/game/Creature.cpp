/*
 * Turns presses, frame time and merges into coins, movement and the next creature level. A press
 * reaches clicked, which pays and sets the point that drag measures from; the release reaches
 * stopDragging, which looks for an overlapping creature of the same level. A merge then runs from
 * mergeWith through mergeAnimation to generateNext, which raises the level in place or hands the
 * result to the next world. While the animation runs, mergeResultPending_ and mergedAway_ make
 * getState describe the finished merge. Steps that run later hold handles and check them again,
 * because the creature may be gone by then.
 */
#include "game/Creature.h"

#include <algorithm>
#include <cmath>

#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/NotificationController.h"
#include "game/ParticleEffectSprite.h"
#include "game/StoreHooks.h"
#include "game/SuperCreature.h"
#include "game/Wiki.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::scaleTo;

using engine::ActionPtr;
using engine::Easing;

// An entry without a text image gives an empty name, which setBlinkImage takes as having no eye
// picture.
std::string imageOf(const platform::Json& entry) {
    const platform::Json& image = ConfigValue::member(entry, "image");
    return image.is_string() ? image.get<std::string>() : std::string();
}

// Returns -1 when there is no world or its creatures do not fly. Otherwise the speed is a random
// percentage of the current width: a draw of 5 at width 1080 gives 54.
float flyingSpeedFor(const World* world) {
    if (!world || !world->isCreaturesFlyingAnimation) return -1;
    return static_cast<float>(Consts::WIDTH) * static_cast<float>(Helpers::getRandRange(5, 12)) / 100.0f;
}

double tapIncome(const platform::Json& entry) { return ConfigValue::number(entry, "base_income_tap", 0); }

}  // namespace

// The base class is built before the config member exists, so the entry is looked up once for the
// image and again for the copy kept here. In a fake world or without one, both delays stay 0;
// onUpdate returns before it would use them.
Creature::Creature(World* world, float px, float py, int lvl, bool fromSuperEgg)
    : WorldElement(imageOf(configFor(lvl)), world, px, py, flyingSpeedFor(world), lvl),
      config(configFor(lvl)) {
    static_cast<void>(fromSuperEgg);  // a creature from a super egg is like any other
    if (world && !world->isFake) {
        lastX = px;
        lastY = py;
        // Both delays are drawn once per creature and kept, about 3 to 5 seconds for coins and 0.8
        // to 1.8 for the blink test, so creatures made together drift out of step.
        _coinsToShowDelay = static_cast<float>(Helpers::getRandRange(3000, 5000)) / 1000.0f;
        _blinkTestDelay = static_cast<float>(Helpers::getRandRange(800, 1800)) / 1000.0f;
        setBlinkImage();
    }
}

Creature::~Creature() = default;

// Levels count from 0, so 0 to 5 belong to world 0 and level 6 is the first of world 1.
int Creature::getWorldIndex(int lvl) { return lvl / kLevelsPerWorld; }

// Negative levels use the first entry. The result is a reference, so the null fallback is static
// and outlives the call.
const platform::Json& Creature::configFor(int lvl) {
    const Json& list = GameContext::gCreaturesConfig();
    static const Json none;
    if (!list.is_array() || list.empty()) return none;
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, lvl)), list.size() - 1);
    return list[i];
}

void Creature::showNoMoreCreaturesPopup() { GameScene::showNoMoreCreatures(); }

// Picks the power of ten applied to the base income; k, the levels above the world's lowest, is
// held to 0 to 5 and raises the odds of the high powers. At k = 0 a draw of 0 gives 2, 1 to 10
// give 1, 11 to 89 give 0 and 90 upwards gives -1. At k = 5 the first two limits move to 11 and
// 26, while the last stays at 90.
int Creature::tapRandomPow() const {
    const int r = Helpers::getRandRange(0, 100);
    const World* w = world();
    const int k = std::clamp(level - (w ? w->minCreatureLevel : 0), 0, 5);
    if (r < 1 + 2 * k) return 2;
    if (r < 11 + 3 * k) return 1;
    if (r < 90) return 0;
    return -1;
}

// ---- squeeze and blink

void Creature::stopLastSqueezeAnimation() {
    // The handle is cleared before the entity is disposed, so nothing finds a dying squeeze
    // through it. The scale is snapped back only if a squeeze was running; the sign of scaleX is
    // the facing direction and has to survive.
    engine::Entity* running = currentSqueezeScript.get();
    currentSqueezeScript.reset();
    if (!running) return;
    running->dispose();
    scaleX = scaleX < 0 ? -1.0f : 1.0f;
    scaleY = 1.0f;
}

void Creature::playSqueezeAnimation() {
    if (!owner()) return;
    stopLastSqueezeAnimation();
    const float sign = scaleX < 0 ? -1.0f : 1.0f;
    auto entity = engine::Entity::create("squeeze");
    auto& runner = entity->emplace<engine::ActionRunner>();
    std::vector<ActionPtr> steps;
    steps.push_back(scaleTo(*this, 1.2f * sign, 0.8f, 0.1f, &Easing::backInOut));
    steps.push_back(scaleTo(*this, sign, 1.0f, 0.1f, &Easing::backInOut));
    engine::Entity* self = entity.get();
    steps.push_back(std::make_unique<engine::CallFunction>([this, self] {
        // Clears the handle only if it still points at this squeeze, so a newer one stays
        // reachable.
        if (currentSqueezeScript.get() == self) currentSqueezeScript.reset();
        self->dispose();
    }));
    runner.run(std::make_unique<engine::Sequence>(std::move(steps)));
    currentSqueezeScript = owner()->addChild(std::move(entity)).handle();
}

// Has to run again whenever level or config changes, since both choose the texture. The old
// texture is dropped first; if the name or the world's pack is missing it stays null and blink
// does nothing.
void Creature::setBlinkImage() {
    removeBlink();
    blinkTexture_.reset();
    const auto worldIndex = static_cast<std::size_t>(getWorldIndex(level));
    const auto& packs = GameContext::worlds;
    const std::string image = imageOf(config);
    if (image.empty() || worldIndex >= packs.size() || !packs[worldIndex]) return;
    blinkTexture_ = packs[worldIndex]->getTexture(image + "_eye", false);
}

void Creature::removeBlink() {
    if (auto* e = _blinkImage.get()) e->dispose();
    _blinkImage.reset();
}

void Creature::blink() {
    World* w = world();
    if (!blinkTexture_ || !owner() || !w) return;
    // The world runs these steps, so they can come due after the creature has gone; each checks
    // the handle before touching a member.
    const core::Handle<engine::Component> self(this);
    w->callFunctions({[this, self] {
                          if (!self.get() || !owner()) return;
                          // Clears an eye left by an earlier blink, so blinks that overlap never
                          // stack two images.
                          removeBlink();
                          auto eye = engine::Entity::create("eye");
                          eye->emplace<engine::ImageSprite>(blinkTexture_).setPointerEnabled(false);
                          _blinkImage = owner()->addChild(std::move(eye)).handle();
                      },
                      [this, self] {
                          if (self.get()) removeBlink();
                      }},
                     {75});
}

// ---- press, drag and drop

engine::Vec2 Creature::pressPosition() const {
    // Falls back to the pointer also when the pressing touch is no longer among the touch points.
    const auto& pointer = engine::Engine::current().pointer();
    if (touch) {
        for (const auto& p : pointer.touchPoints())
            if (p.id == *touch) return {p.viewX, p.viewY};
    }
    return {pointer.x(), pointer.y()};
}

void Creature::onStart() {
    WorldElement::onStart();
    // Creatures in a fake world get no press handling, no trail start and no record check.
    if (isInFakeOrNoWorld() || !disposer) return;
    disposer->connect(isMouseDownOnMe.changed, [this](bool pressed, bool) {
        if (pressed) {
            const engine::Vec2 p = pressPosition();
            clicked(p.x, p.y);
        } else {
            stopDragging();
        }
    });
    // The trail starts where the creature stands once placed (a restored one is placed after it is made).
    lastX = x;
    lastY = y;
    checkMaxCreatureLevel();
}

void Creature::onUpdate(float dt) {
    WorldElement::onUpdate(dt);
    // Creatures in a fake world neither drag, pay, blink nor leave trails.
    if (!active || isInFakeOrNoWorld()) return;
    if (isMouseDownOnMe.get()) drag();
    passiveCoins(dt);
    if (y.isAnimating()) setDepthToBottom();
    leaveTrail();
    _blinkDT += dt;
    if (_blinkDT > _blinkTestDelay) {
        _blinkDT = 0;
        if (Helpers::chanceTest(20)) blink();
    }
}

void Creature::leaveTrail() {
    World* w = world();
    if (!w || !w->effectSprite || !w->effectSprite->hasCreatureMovingEffect || !w->effectSpriteClassName ||
        !w->bg || !w->bg->owner())
        return;
    // Moving far enough on either axis is enough: at 1080 by 1920 that is more than 21.6 across or
    // 38.4 down.
    if (std::abs(x - lastX) <= 0.02f * static_cast<float>(Consts::WIDTH) &&
        std::abs(y - lastY) <= 0.02f * static_cast<float>(Consts::HEIGHT))
        return;
    if (auto piece =
            ParticleEffectSprite::create(*w->effectSpriteClassName, "world " + std::to_string(w->index))) {
        ParticleEffectSprite* trail = piece->creatureMoving(*this);
        // The piece is added only if creatureMoving hands back that same piece; otherwise it is
        // destroyed at the end of this block.
        if (trail == piece.get()) {
            // The background is drawn scaled about its centre; the piece undoes that, so its bubbles
            // stand where the creature was and keep their size.
            const ImageSpriteExtension& b = *w->bg;
            // A zero scale counts as 1 to avoid dividing by it. With scale 2, background x 540 and
            // anchorX 540, a piece at 740 goes to (740 - 540) / 2 + 540 = 640 and is drawn at half
            // scale.
            const float sx = b.scaleX == 0 ? 1.0f : b.scaleX.get();
            const float sy = b.scaleY == 0 ? 1.0f : b.scaleY.get();
            piece->setXY((piece->x - b.x) / sx + b.anchorX, (piece->y - b.y) / sy + b.anchorY);
            piece->setScaleXY(1 / sx, 1 / sy);
            piece->setPointerEnabled(false);
            auto entity = engine::Entity::create("trail_piece");
            entity->add(std::move(piece));
            w->bg->owner()->addChild(std::move(entity));
        }
    }
    // Moved on even when no piece was added, so the next attempt waits for another full distance.
    lastX = x;
    lastY = y;
}

// Moves by the pointer's step since the last frame, divided by the view scale: 30 view pixels at
// scale 0.5 are 60 units. The reference point follows the pointer even when the position is
// clamped, so the creature leaves an edge as soon as the pointer turns back.
void Creature::drag() {
    const engine::Vec2 p = pressPosition();
    const PlayArea a = playArea();
    const auto scale = static_cast<float>(Main::scale);
    // std::clamp needs its low bound not to exceed its high one; the max ensures that when the
    // play area is narrower than the creature needs.
    x = std::clamp(x + (p.x - _downX) / scale, a.left, std::max(a.left, a.right));
    y = std::clamp(y + (p.y - _downY) / scale, a.top, a.bottom);
    setDepthToBottom();
    _downX = p.x;
    _downY = p.y;
}

void Creature::passiveCoins(float dt) {
    _coinsToShowDT += dt;
    if (_coinsToShowDT < _coinsToShowDelay) return;
    _coinsToShowDT = 0;
    // Rounding up comes before the modifier: an income of 5 with power -1 is 0.5 and becomes 1, so
    // any positive income yields at least one coin here.
    const double amount = std::ceil(tapIncome(config) * std::pow(10.0, tapRandomPow()));
    static const char* const sounds[] = {"passive_coin1", "passive_coin2", "passive_coin3"};
    // The drawn index has to stay within the three entries of the table above.
    if (auto* ctx = GameContext::current()) ctx->playSound(sounds[Helpers::getRandRange(0, 3)]);
    playSqueezeAnimation();
    const double modifier = SuperCreature::isActive(Consts::SUPER_CREATURE_MULTIPLY_COINS)
                                ? SuperCreature::getModifier(Consts::SUPER_CREATURE_MULTIPLY_COINS, 1)
                                : 1;
    addCoinsAnimation(amount * modifier, false);
}

void Creature::startDragging(float px, float py) {
    _downX = px;
    _downY = py;
}

// Sets the drag point first, because onUpdate calls drag while the press is held.
void Creature::clicked(float px, float py) {
    startDragging(px, py);
    if (auto* ctx = GameContext::current()) ctx->playSound("active_coin_click");
    double amount = std::ceil(tapIncome(config) * std::pow(10.0, tapRandomPow()));
    if (SuperCreature::isActive(Consts::SUPER_CREATURE_MULTIPLY_COINS))
        amount *= SuperCreature::getModifier(Consts::SUPER_CREATURE_MULTIPLY_COINS, 1);
    const core::MonotonicTime now = World::now();
    // The row grows only if the gap is under 250 ms; a gap of exactly 250, or a first press,
    // starts again at 1.
    _clicksInRow = _lastMouseDownAt && now - *_lastMouseDownAt < kQuickRowGap ? _clicksInRow + 1 : 1;
    _lastMouseDownAt = now;
    // Integer division adds one to the multiplier every 15 quick presses: presses 1 to 15 give 1,
    // 16 to 30 give 2, and 31 gives 3. The last argument below then grows by halves: 1, 1.5, 2.
    const int m = (_clicksInRow + 14) / 15;
    amount *= m;
    playSqueezeAnimation();
    addCoinsAnimation(amount, true, 0.5f, static_cast<float>(1 + m) / 2);
}

void Creature::stopDragging() {
    World* w = world();
    if (!w || !pointerEnabled()) return;
    // Searches a copy, since a merge can change the world's list. Creatures with the pointer
    // disabled, such as those already merging, are passed over, and the first hit ends the search
    // even if mergeWith refuses.
    for (WorldElement* e : std::vector<WorldElement*>(w->elements)) {
        auto* other = dynamic_cast<Creature*>(e);
        if (!other || other == this || other->level != level || !other->pointerEnabled()) continue;
        if (!isHit(*other)) continue;
        mergeWith(*other);
        return;
    }
}

// The record only ever rises and is reported once per rise, while the event parameter is refreshed
// on every call. levelUp must therefore read the old record before calling this.
void Creature::checkMaxCreatureLevel() {
    if (GameContext::maxCreatureLevelReached.get() < level) {
        GameContext::maxCreatureLevelReached.set(level);
        if (GameContext::gameState.is_object()) GameContext::gameState["maxCreatureLevelReached"] = level;
        GameContext::services.report("new_creature", Json{{"creature_level", level}});
    }
    GameContext::services.setEventParam(
        "current_max_creature", ConfigValue::member(GameContext::gameState, "maxCreatureLevelReached"));
}

// Does nothing while an earlier step is still running or the pointer is disabled, which keeps
// wandering from disturbing a merge. Both axes take the same time, so they arrive together.
void Creature::animate() {
    if (x.isAnimating() || y.isAnimating() || !pointerEnabled()) return;
    const PlayArea a = playArea();
    const float tx = stepTarget(x, a.left, a.right, Consts::MIN_WANDER_DISTANCE, Consts::MAX_WANDER_DISTANCE);
    const float ty = stepTarget(y, a.top, a.bottom, Consts::MIN_WANDER_DISTANCE, Consts::MAX_WANDER_DISTANCE);
    faceTowards(tx);
    const auto seconds = static_cast<float>(Consts::WANDER_DURATION);
    x.animateTo(tx, seconds, &Easing::sineOut);
    y.animateTo(ty, seconds, &Easing::sineOut);
}

// ---- merging

bool Creature::isLastLevelOfGame() const {
    // With 6 worlds only level 35 matches: 35 / 6 is 5, the last world's index, and 35 % 6 is 5.
    return getWorldIndex(level) == GameContext::get_maxWorld() - 1 && level % kLevelsPerWorld == 5;
}

bool Creature::isNextLevelInNextWorld() const {
    const World* w = world();
    // A negative maxCreatureLevel means the world has no upper level, so its creatures never move
    // on by merging.
    if (!w || w->maxCreatureLevel < 0) return false;
    return level + 1 > w->maxCreatureLevel;
}

// Every refusal comes before the first change, so a refused merge leaves both creatures and the
// saved state as they were. An automatic merge skips the full-world message but not the one for
// the last level.
bool Creature::mergeWith(Creature& other, bool isAuto) {
    World* w = world();
    if (!w || &other == this || other.level != level) return false;
    if (isLastLevelOfGame()) {
        showNoMoreCreaturesPopup();
        return false;
    }
    if (isNextLevelInNextWorld() && GameScene::isWorldFull(w->index + 1)) {
        if (!isAuto) GameScene::showNextWorldIsFull();
        return false;
    }
    engine::DisposalScope keepAlive;  // a result that passes on is disposed before this returns
    Json& doc = GameContext::gameState;
    if (doc.is_object()) doc["isFirstMergeTutorialDone"] = true;
    // A fake world merges at once, without the animation.
    if (w->isFake) {
        if (engine::Entity* e = other.owner()) e->dispose();
        generateNext();
    } else {
        mergeAnimation(other);
    }
    if (doc.is_object()) doc["mergeCount"] = ConfigValue::integer(doc, "mergeCount", 0) + 1;
    addExperienceAnimation(1);
    return true;
}

void Creature::mergeAnimation(Creature& other) {
    World* w = world();
    if (!w) return;
    // Disabling the pointer takes both out of wandering and drop searches until levelUp enables
    // the survivor again.
    setPointerEnabled(false);
    other.setPointerEnabled(false);
    stopLastSqueezeAnimation();
    other.stopLastSqueezeAnimation();
    // Until the level-up has run the record holds the result: this creature one level up, the other gone.
    mergeResultPending_ = true;
    other.mergedAway_ = true;
    // Moves the anchor from the foot to the centre without shifting the picture: a foot at y 500
    // with height 100 becomes a centre at 450. Both can then shrink towards their own middle.
    for (Creature* c : {this, &other}) {
        c->centerAnchor();
        c->y = c->y - c->naturalHeight() / 2;
    }
    const float mx = (x + other.x) / 2;
    const float my = (y + other.y) / 2;
    const core::Handle<engine::Component> self(this);
    const core::Handle<engine::Component> partner(&other);
    w->callFunctions(
        {[self, partner, mx, my] {
             for (const auto& h : {self, partner}) {
                 auto* c = static_cast<Creature*>(h.get());
                 if (!c) continue;
                 c->x.animateTo(mx, 0.2f, &Easing::sineInOut);
                 c->y.animateTo(my, 0.2f, &Easing::sineInOut);
                 c->scaleX.animateTo(0, 0.4f, &Easing::sineInOut);
                 c->scaleY.animateTo(0, 0.4f, &Easing::sineInOut);
             }
         },
         [this, self, partner, mx, my] {
             if (!self.get()) return;
             if (auto* p = static_cast<Creature*>(partner.get()); p && p->owner()) p->owner()->dispose();
             World* world = this->world();
             if (!world || !world->owner()) return;
             // Compared before the level rises: if the record is 7, merging two creatures of level
             // 7 makes a new level and plays the other sound.
             const bool isNewLevel =
                 level == ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
             if (auto* ctx = GameContext::current())
                 ctx->playSound(isNewLevel ? "merge_final" : "merge_vedoro");
             std::unique_ptr<PngSequenceImageSprite> effect;
             try {
                 effect = std::make_unique<PngSequenceImageSprite>("Merge_effect", 1, 24, GameContext::atlas);
             } catch (const std::exception& e) {
                 core::Log::error(std::string("Creature: merge effect not shown: ") + e.what());
             }
             // Without the effect no frame event would come to trigger the level-up, so it runs
             // here.
             if (!effect) {
                 generateNext();
                 return;
             }
             effect->centerAnchor();
             effect->setXY(mx, my);
             effect->setPointerEnabled(false);
             PngSequenceImageSprite* fx = effect.get();
             auto entity = engine::Entity::create("merge_effect");
             entity->add(std::move(effect));
             engine::Entity& ref = world->owner()->addChild(std::move(entity));
             const core::Handle<engine::Entity> fxEntity = ref.handle();
             fx->onPlaysFinish.connect([fxEntity] {
                 if (auto* e = fxEntity.get()) e->dispose();
             });
             fx->onFrameChanged.connect([this, self](int frame) {
                 // generateNext clears the pending flag, so a repeated frame 6 cannot raise the
                 // level twice. It may also dispose this creature, hence the second check before
                 // the scale grows back.
                 if (frame != 6 || !self.get() || !mergeResultPending_) return;
                 generateNext();
                 if (!self.get() || !owner()) return;
                 centerAnchor();
                 scaleX.animateTo(1, 0.2f, &Easing::sineInOut);
                 scaleY.animateTo(1, 0.2f, &Easing::sineInOut);
             });
         },
         [this, self] {
             // The pointer is still disabled if the level-up has not run; otherwise this returns
             // the anchor to the foot, undoing the shift made before the animation.
             if (!self.get() || !owner() || !pointerEnabled()) return;
             setAnchorBottomCenter();
             y = y + naturalHeight() / 2;
             setDepthToBottom();
         }},
        {200, 500});
}

void Creature::generateNext() {
    World* w = world();
    if (!w) return;
    engine::DisposalScope keepAlive;
    // Cleared before the level rises; otherwise getState would add one on top of the new level and
    // save 6 instead of 5.
    mergeResultPending_ = false;
    if (isNextLevelInNextWorld()) {
        const Json& nextConfig = ConfigValue::at(GameContext::gWorldsConfig(), w->index + 1);
        if (ConfigValue::isTrue(ConfigValue::member(nextConfig, "is_receiving_eggs"))) {
            // Position is read before the disposal. A centred anchor adds half the height and a
            // foot anchor adds nothing, so y 450 or y 500 with height 100 both put the egg at 500.
            const float ex = x, ey = y + (anchorY < naturalHeight() ? naturalHeight() / 2 : 0);
            if (owner()) owner()->dispose();
            CreatureEgg* egg = w->addCreatureEgg(ex, ey);
            const Json& eggImage = ConfigValue::member(nextConfig, "egg_image");
            if (GameContext::atlas && eggImage.is_string())
                if (auto t = GameContext::atlas->getTexture(eggImage.get<std::string>(), false))
                    egg->setTexture(t);
            egg->passToNextWorld();
            return;
        }
        // Taken before levelUp changes the texture and anchor, so the new picture stands on the
        // same foot line whatever its height.
        const float footY = y - anchorY + naturalHeight();
        levelUp(true);
        y = footY;
        passToNextWorld();
        return;
    }
    levelUp(false);
}

// Level and config change first, because the texture, eye image and record check below depend on
// them.
void Creature::levelUp(bool viaNextWorld) {
    ++level;
    config = configFor(level);
    const Json& name = ConfigValue::member(config, "name");
    if (name.is_string() && creaturesMerged.insert(name.get<std::string>()).second) {
        const Json& cardId = ConfigValue::member(config, "card_id");
        if (!cardId.is_null()) core::Log::debug("Creature: host portal event \"achieved\" (no effect here)");
    }
    const World* w = world();
    // Read before checkMaxCreatureLevel raises it; afterwards no level would count as new.
    const int reached = ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
    const int newLevel = level;
    if (level > reached) {
        if (Wiki* wiki = GameScene::wiki()) wiki->showCreature(level);
        if (viaNextWorld) {
            // On the way to the next world the notice waits for the world change. It captures the
            // number rather than the creature, which may no longer exist then.
            GameScene::worldChanged.connectOnce(
                [newLevel](int, int) { NotificationController::showNewCreature(newLevel); });
        } else if (World* world = this->world()) {
            world->delay([newLevel] { NotificationController::showNewCreature(newLevel); }, 500);
        }
    }
    checkMaxCreatureLevel();
    if (!w || w->isFake) {
        setPointerEnabled(true);
        return;
    }
    setTexture(levelTexture(imageOf(config), level));
    setAnchorBottomCenter();
    setBlinkImage();
    if (StoreHooks::installed.shouldHasHalfTimeEggItem()) {
        if (viaNextWorld) {
            GameScene::worldChanged.connectOnce([](int, int) {
                engine::Engine::current().timers().delayedCall(
                    core::Milliseconds(2000), [] { StoreHooks::installed.checkHalfTimeEggItem(); });
            });
        } else if (World* world = this->world()) {
            world->delay([] { StoreHooks::installed.checkHalfTimeEggItem(); }, 500);
        }
    }
    setPointerEnabled(true);
}

// Saving in mid-merge neither loses nor doubles a creature: of two at level 3, the absorbed one
// gives null and the survivor gives level 4.
platform::Json Creature::getState() const {
    if (mergedAway_) return nullptr;
    const int written = mergeResultPending_ ? level + 1 : level;
    return Json{{"pos_x", getRelativeX()}, {"pos_y", getRelativeY()}, {"level", written}};
}

void Creature::addDataToNextWorld() {
    const World* w = world();
    if (!w) return;
    const int next = w->index + 1;
    World* shown = GameScene::currentWorld();
    // If the next world is already on screen the creature is added to it live; otherwise it is
    // appended to that world's saved record. The level must already be raised here, as it is after
    // generateNext.
    if (shown && shown != w && shown->index == next && !shown->isDisposed()) {
        shown->addCreature(x, y, level);
        return;
    }
    Json& records = GameContext::gameState["worlds"];
    Json& record = records[static_cast<std::size_t>(next)];
    if (!record["creatures"].is_array()) record["creatures"] = Json::array();
    record["creatures"].push_back(getState());
}

}  // namespace plimora
