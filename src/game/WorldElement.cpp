/*
 * Gives a world's element its picture, its wandering flight, its response to being held, and the
 * fly-outs that carry its rewards. A flight is a child entity whose last step starts the next one,
 * so wandering goes on until a press, a removal of animations or the loss of the owner breaks the
 * chain. Coin and star fly-outs share a credit record between a timed step and the entity's
 * disposer, and whichever comes first pays. Passing on writes the element out of its own world's
 * state before adding it to the next world's. Fake worlds get no flights and no idle animation,
 * and the particle definitions are shared by the elements until they are reset.
 */
#include "game/WorldElement.h"

#include <algorithm>
#include <cmath>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateBy.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/EmitterSprite.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/LevelStepper.h"
#include "game/ParticleMold.h"
#include "game/PreloaderScene.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::act;
using engine::call;
using engine::inTurn;
using engine::together;

using engine::ActionPtr;
using engine::Easing;

// A reward carried by a fly-out: paid once, at its credit step or when the fly-out is cut short
// (a world change disposes it), so what was earned is never lost with the animation.
struct PendingCredit {
    Resources::Currency currency;
    double amount;
    // Starts out true when the caller wants the animation without the money. pay() then does
    // nothing, both at the credit step and on disposal.
    bool paid = false;

    void pay() {
        if (paid) return;
        // Marked before the credit is made, so a second call reached through the crediting itself
        // finds it paid already.
        paid = true;
        Resources::credit(currency, amount);
    }
};

// The disposer holds a share of the record, so the record outlives the sequence that holds the
// other share. After a normal run the disposal calls pay() a second time, which has no effect.
void payWhenDisposed(engine::Entity& entity, const std::shared_ptr<PendingCredit>& credit) {
    engine::Disposer::of(entity).add(std::function<void()>([credit] { credit->pay(); }));
}

// Reuses the runner the entity already has. The fly-outs depend on this: a step of their running
// sequence starts further actions on the same runner, next to the sequence itself.
engine::ActionRunner& runnerOf(engine::Entity& entity) {
    if (auto* r = entity.get<engine::ActionRunner>()) return *r;
    return entity.emplace<engine::ActionRunner>();
}

// A kept particle definition from a bootstrap file, its texture a tinted main-atlas picture.
engine::ParticleDefinitionPtr buildMold(const std::string& file, const std::string& picture,
                                        std::uint32_t tint,
                                        const std::function<void(engine::ParticleDefinition&)>& tune) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(picture, false) : nullptr;
    // A missing atlas or picture goes on as a null texture. The definition may come back null as
    // well, so tune runs only on a loaded one and the callers check the result.
    auto definition = ParticleMold::load(file, texture ? Helpers::getTintedTexture(*texture, tint) : nullptr,
                                         "WorldElement");
    if (definition) tune(*definition);
    return definition;
}

}  // namespace

// The margins are 5 percent of the width plus ax on both sides. With a width of 1000 and ax 50, x
// runs from 100 to 900. An ax above 45 percent of the width puts left beyond right, which is why
// the x clamps use the larger of the two as their upper bound.
WorldElement::PlayArea WorldElement::playAreaFor(float ax) {
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    return {0.05f * w + ax, 0.95f * w - ax, static_cast<float>(Consts::TOPBAR_HEIGHT) + px(400),
            h - static_cast<float>(Consts::BOTTOMBAR_HEIGHT) - px(165)};
}

engine::TexturePtr WorldElement::levelTexture(const std::string& name, int level) {
    // Six levels belong to one world, counted from 0: level 5 is looked up in pack 0, level 6 in
    // pack 1 and level 13 in pack 2.
    const auto worldIndex = static_cast<std::size_t>(level / 6);
    const auto& packs = GameContext::worlds;
    engine::TexturePtr texture;
    if (worldIndex < packs.size() && packs[worldIndex]) texture = packs[worldIndex]->getTexture(name, false);
    if (texture) return texture;
    // A level past the table wears the last entry's picture, which lives in that entry's own world.
    for (const auto& pack : packs) {
        // The assignment inside the condition is intended: the first pack that has the name ends
        // the search.
        if (pack && (texture = pack->getTexture(name, false))) return texture;
    }
    core::Log::error("WorldElement: level " + std::to_string(level) + " has no picture \"" + name +
                     "\" in the pack of world " + std::to_string(worldIndex) + "; drawn with a placeholder");
    return GameContext::atlas ? GameContext::atlas->getTexture("egg_red", false) : nullptr;
}

// The picture comes from one of three places: an empty name takes the bootstrap pixel, a level of
// 0 or more takes the world packs, and a negative level takes the main atlas. The flying speed is
// stored only for a real world. The anchor has to be set before the depth, which is computed from
// it.
WorldElement::WorldElement(const std::string& textureName, World* world, float px, float py,
                           float flyingSpeed, int lvl)
    : level(lvl), _world(world) {
    engine::TexturePtr texture;
    if (textureName.empty()) {
        if (GameContext::bootstrapPack) texture = GameContext::bootstrapPack->texture("empty_pixel", false);
    } else if (level >= 0) {
        texture = levelTexture(textureName, level);
    } else if (GameContext::atlas) {
        texture = GameContext::atlas->getTexture(textureName);
    } else {
        core::Log::error("WorldElement: no main atlas for \"" + textureName + "\"");
    }
    setTexture(std::move(texture));
    x = px;
    y = py;
    setAnchorBottomCenter();
    if (world && !world->isFake) {
        setDepthToBottom();
        _flyingAnimationSpeed = flyingSpeed;
    }
}

WorldElement::~WorldElement() = default;

// Ownership of the element moves into the new entity; the caller then owns the entity.
engine::EntityPtr WorldElement::wrap(std::unique_ptr<WorldElement> element) {
    auto entity = engine::Entity::create("world_element");
    entity->add(std::move(element));
    return entity;
}

bool WorldElement::isInFakeOrNoWorld() const {
    const World* w = world();
    return !w || w->isFake;
}

// Takes fractions of the screen, so 0.5 is the middle. They are not clamped here. A wandering
// element starts a new flight from the new place, which also replaces a flight aimed from the old
// one; before it has an owner, that call does nothing.
void WorldElement::setRelativeXY(double fx, double fy) {
    x = static_cast<float>(fx * Consts::WIDTH);
    y = static_cast<float>(fy * Consts::HEIGHT);
    setDepthToBottom();
    if (_flyingAnimationSpeed > 0) flyToNextPosition();
}

void WorldElement::followWidth(float ratio) {
    // A held element is left where it is; its release starts a new flight from there anyway.
    if (isMouseDownOnMe.get()) return;
    // The old flight has to go before x is scaled, since it would pull the element to a target
    // computed for the old width. With a ratio of 1.5, x goes from 300 to 450.
    stopFlight();
    x = x.get() * ratio;  // also ends a wander step aimed at the old width
    if (_flyingAnimationSpeed > 0) flyToNextPosition();
}

// The depth is the y of the picture's lower edge, so it grows down the screen. With the bottom
// anchor and scale 1 it equals y: y 500, anchor 80 and height 80 give 500.
void WorldElement::setDepthToBottom() { depth = y - anchorY + naturalHeight() * scaleY; }

void WorldElement::setAnchorBottomCenter() { setAnchor(naturalWidth() / 2, naturalHeight()); }

void WorldElement::removeAnimations() {
    // Cleared first, since both flyToNextPosition and the idle test in onUpdate check it: no new
    // flight or idle animation starts afterwards. Writing x and y back to themselves ends an
    // animation still running on them.
    _animate = false;
    stopFlight();
    x = x.get();
    y = y.get();
}

double WorldElement::getRelativeX() const {
    const PlayArea a = playArea();
    // The result is a fraction that setRelativeXY can take back, held inside the play area even
    // when the element is outside it. The larger of left and right is the upper bound because
    // std::clamp needs its bounds in order.
    return std::clamp(static_cast<double>(x) / Consts::WIDTH, static_cast<double>(a.left) / Consts::WIDTH,
                      std::max(a.left, a.right) / static_cast<double>(Consts::WIDTH));
}

double WorldElement::getRelativeY() const {
    const PlayArea a = playArea();
    return std::clamp(static_cast<double>(y) / Consts::HEIGHT, a.top / static_cast<double>(Consts::HEIGHT),
                      a.bottom / static_cast<double>(Consts::HEIGHT));
}

// Uses the natural size and ignores the scale. For an 80 by 100 picture anchored at its bottom
// centre (40, 100) and standing at (200, 500), the centre is (200, 450).
engine::Vec2 WorldElement::imageCentre() const {
    return {x - anchorX + naturalWidth() / 2, y - anchorY + naturalHeight() / 2};
}

// ---- start and frames

void WorldElement::onStart() {
    ImageSpriteExtension::onStart();
    if (isInFakeOrNoWorld() || !owner()) return;
    disposer = &engine::Disposer::of(*owner());
    const PlayArea a = playArea();
    // An element whose y is being animated may be outside the area on purpose and is left alone.
    // One at rest above or below it gets a random height inside.
    if (!y.isAnimating() && (y < a.top || y > a.bottom))
        y = static_cast<float>(Helpers::getRandRangeFloat(a.top, a.bottom));
    if (_flyingAnimationSpeed > 0) {
        // A press ends the flight and pins the element where it is; the release, which releaseTest
        // reports, starts a new flight from wherever it was left.
        disposer->connect(isMouseDownOnMe.changed, [this](bool pressed, bool) {
            if (pressed) {
                stopFlight();
                x = x.get();
                y = y.get();
            } else {
                flyToNextPosition();
            }
        });
        // Zero switches off the idle test in onUpdate, so wandering elements don't play idle
        // animations through it. The others draw a delay of 0.4 to 0.6 seconds, which keeps them
        // from moving in step.
        _animateTestDelay = 0;
    } else {
        _animateTestDelay = static_cast<float>(Helpers::getRandRange(400, 600)) / 1000.0f;
    }
    _animateDT = 0;
    if (isClampPosition) {
        x = std::clamp(x.get(), a.left, std::max(a.left, a.right));
        y = std::clamp(y.get(), a.top, a.bottom);
    }
    // Comes after the clamping, so the first flight starts from the corrected position.
    if (_flyingAnimationSpeed > 0) flyToNextPosition();
}

void WorldElement::onUpdate(float dt) {
    ImageSpriteExtension::onUpdate(dt);
    // An inactive element skips the release test too: its pressed state doesn't change here until
    // it is active again.
    if (!active || isInFakeOrNoWorld()) return;
    if (_animate && _animateTestDelay > 0) {
        _animateDT += dt;
        // The timer restarts whether or not the draw succeeds, so there is one draw per delay
        // rather than one per frame.
        if (_animateDT > _animateTestDelay) {
            _animateDT = 0;
            if (Helpers::chanceTest(30)) animate();
        }
    }
    if (isMouseDownOnMe.get()) releaseTest();
}

// Polls for the end of a press. When the press came from a touch, only that finger's id counts, so
// other fingers on the screen don't keep the element held. Without a touch id, the pointer's own
// down state decides.
void WorldElement::releaseTest() {
    const engine::Pointer& pointer = engine::Engine::current().pointer();
    if (touch) {
        const auto& points = pointer.touchPoints();
        const bool held =
            std::any_of(points.begin(), points.end(), [&](const auto& p) { return p.id == *touch; });
        if (held) return;
        touch.reset();
    } else if (pointer.isDown()) {
        return;
    }
    isMouseDownOnMe.set(false);
}

void WorldElement::onRemoved() {
    ImageSpriteExtension::onRemoved();
    // Only the handle is dropped. The flight entity is a child of the owner and is not disposed
    // from here.
    _currentFlyingScript.reset();
    if (World* w = world()) w->removeElement(this);
}

// ---- wander and flight

float WorldElement::stepTarget(float position, float lo, float hi, int minDistance, int maxDistance) {
    auto d = static_cast<float>(Helpers::getRandRange(minDistance, maxDistance));
    // Near the far bound it always turns back; at the near bound exactly it always goes on.
    const bool turn = position + px(5) >= hi || (position != lo && Helpers::chanceTest(50));
    // With bounds 100 to 900 and px(5) equal to 5, a position of 896 must turn back, since 901
    // reaches the bound. At 500 a draw decides: a distance of 200 leads to 300 or 700.
    if (turn) d = -d;
    // A step that would leave the area is cut at the bound: from 150, a step of -200 with a lower
    // bound of 100 ends at 100.
    return std::clamp(position + d, lo, std::max(lo, hi));
}

// Scale 1 is used for moving left and -1, the mirrored picture, for moving right. A target
// straight above or below keeps the present direction.
void WorldElement::faceTowards(float targetX) {
    if (targetX > x && scaleX != -1) scaleX = -1;
    if (targetX < x && scaleX != 1) scaleX = 1;
}

void WorldElement::stopFlight() {
    engine::Entity* running = _currentFlyingScript.get();
    // The handle is cleared before the disposal, so code run by the disposal already sees no
    // current flight. This is also reached from a flight's own last step, through
    // flyToNextPosition.
    _currentFlyingScript.reset();
    if (running) running->dispose();
}

void WorldElement::flyToNextPosition() {
    if (!owner() || !_animate || isMouseDownOnMe.get() || _flyingAnimationSpeed <= 0) return;
    stopFlight();
    const PlayArea a = playArea();
    const float tx =
        stepTarget(x, a.left, a.right, Consts::MIN_WANDER_FLY_DISTANCE, Consts::MAX_WANDER_FLY_DISTANCE);
    const float ty =
        stepTarget(y, a.top, a.bottom, Consts::MIN_WANDER_FLY_DISTANCE, Consts::MAX_WANDER_FLY_DISTANCE);
    const float distance = std::hypot(tx - x, ty - y);
    const double u = Helpers::getRandRangeFloat(0, 1);
    // The speed varies by up to 10 percent upwards. At speed 100 and u 0.5, a distance of 300
    // takes 300 / 105, about 2.9 seconds.
    const auto seconds = static_cast<float>(distance / (_flyingAnimationSpeed * (1 + 0.1 * u)));
    faceTowards(tx);
    auto flight = engine::Entity::create("flight");
    std::vector<ActionPtr> steps;
    steps.push_back(together(act<engine::AnimateTo>(x, tx, seconds), act<engine::AnimateTo>(y, ty, seconds)));
    steps.push_back(call([this] { flyToNextPosition(); }));
    runnerOf(*flight).run(inTurn(std::move(steps)));
    // As a child of the owner the flight shares its life, which matters because its last step
    // holds a bare pointer to this element.
    _currentFlyingScript = owner()->addChild(std::move(flight)).handle();
}

// ---- fly-outs

std::unique_ptr<engine::EmitterSprite> WorldElement::getSuperCoinsEmitter() {
    // Built on first use and kept for later bursts. If building fails the mold stays null, so the
    // next call tries again.
    if (!superCoinsMold) {
        superCoinsMold = buildMold("coin", "coin", 0xFFC966, [](engine::ParticleDefinition& d) {
            d.duration = 0.25f;
            d.maxParticles = 8;
            d.lifespan = 0.5f;
            d.lifespanVariance = 0.5f;
            d.startSize = px(95);
            d.startSizeVariance = d.startSize / 2;
            d.startColor.a = 1;
            d.startColorVariance.a = 1;
            d.endColor.a = 1;
            d.endColorVariance.a = 1;
            d.gravity = {0, -1000};
            d.speed = 100;
            d.speedVariance = 150;
            d.angle = 0;
            d.angleVariance = 360;
            d.sourcePositionVariance = {0, 0};
        });
    }
    return superCoinsMold
               ? std::make_unique<engine::EmitterSprite>(superCoinsMold, engine::Engine::current().random())
               : nullptr;
}

std::unique_ptr<engine::EmitterSprite> WorldElement::getExperienceEmitter(std::uint32_t colour) {
    // One definition is kept per colour, since the tint is baked into its texture. The lookup
    // creates a null entry for a new colour, which the reference then fills.
    auto& mold = experienceMold[colour];
    if (!mold) {
        mold = buildMold("stars", "egg_break_particle", colour, [](engine::ParticleDefinition& d) {
            d.duration = 1;
            d.maxParticles = 25;
            d.lifespan = 0.2f;
            d.lifespanVariance = 0.3f;
            d.startSize = px(30);
            d.startSizeVariance = px(10);
            d.startColor.a = 0.75f;
            d.startColorVariance.a = 0.25f;
            d.endColor.a = 0;
            d.endColorVariance.a = 0;
            d.sourcePositionVariance = {px(10), px(10)};
        });
    }
    return mold ? std::make_unique<engine::EmitterSprite>(mold, engine::Engine::current().random()) : nullptr;
}

void WorldElement::addCoinsAnimation(double amount, bool addToStorage, float duration, float scale) {
    World* w = world();
    // Without a real world nothing is shown and nothing is credited, even with addToStorage set.
    // addStarsAnimation differs here: it still credits.
    if (!w || w->isFake) return;
    auto credit =
        std::make_shared<PendingCredit>(PendingCredit{Resources::Currency::Coins, amount, !addToStorage});
    engine::Entity* worldEntity = w->owner();
    auto coinTexture = GameContext::atlas ? GameContext::atlas->getTexture("coin", false) : nullptr;
    // With no place or picture for the fly-out, the reward is paid at once instead of being
    // dropped.
    if (!worldEntity || !coinTexture) {
        credit->pay();
        return;
    }
    auto entity = engine::Entity::create("coin_flyout");
    auto& coin = entity->emplace<engine::ImageSprite>(coinTexture);
    coin.centerAnchor();
    const engine::Vec2 centre = imageCentre();
    coin.setXY(centre.x, centre.y);
    coin.setScale(scale);
    coin.setPointerEnabled(false);
    if (GameContext::fontRobotoBold) {
        const std::string text = amount < 1'000'000 ? Helpers::floatToRoundedCommasString(amount)
                                                    : Helpers::formatNumber(amount, 0);
        auto labelEntity = engine::Entity::create("coin_label");
        auto& label = labelEntity->emplace<engine::TextSprite>(GameContext::fontRobotoBold, "+" + text);
        label.setXY(coin.naturalWidth(), static_cast<float>(GameContext::fontRobotoBold->lineHeight()) / 2);
        label.setPointerEnabled(false);
        entity->addChild(std::move(labelEntity));
    }
    core::Handle<engine::Entity> emitter;
    if (SuperCreature::isActive(Consts::SUPER_CREATURE_MULTIPLY_COINS)) {
        coin.setTexture(Helpers::getTintedTexture(*coinTexture, 0xFFC966));
        if (auto burst = getSuperCoinsEmitter()) {
            burst->setXY(centre.x, centre.y);
            burst->setScale(scale);
            burst->setPointerEnabled(false);
            auto burstEntity = engine::Entity::create("super_coins");
            burstEntity->add(std::move(burst));
            emitter = worldEntity->addChild(std::move(burstEntity)).handle();
            // The burst is a sibling of the coin, not its child, so it needs this hook to go when
            // the coin goes.
            engine::Disposer::of(*entity).add(std::function<void()>([emitter] {
                if (auto* e = emitter.get()) e->dispose();
            }));
        }
    }
    payWhenDisposed(*entity, credit);
    engine::Entity& coinEntity = worldEntity->addChild(std::move(entity));
    const core::Handle<engine::Entity> self = coinEntity.handle();
    engine::ImageSprite* coinSprite = &coin;
    std::vector<ActionPtr> steps;
    steps.push_back(together(act<engine::AnimateTo>(coin.scaleY, 0.6f * scale, 0.2f),
                             act<engine::AnimateTo>(coin.scaleX, 1.4f * scale, 0.2f)));
    steps.push_back(together(act<engine::AnimateTo>(coin.scaleY, scale, 0.2f),
                             act<engine::AnimateTo>(coin.scaleX, scale, 0.2f)));
    steps.push_back(call([self, coinSprite, emitter, duration] {
        engine::Entity* e = self.get();
        if (!e) return;
        // The rise and the fades run beside the sequence, which moves on to its delays at once. As
        // steps of the sequence they would hold back the credit until they had finished.
        auto& runner = runnerOf(*e);
        runner.run(act<engine::AnimateBy>(coinSprite->y, -150.0f, duration, &Easing::sineOut));
        runner.run(act<engine::AnimateTo>(coinSprite->alpha, 0.0f, duration, &Easing::sineIn));
        if (engine::Entity* em = emitter.get())
            runner.run(act<engine::AnimateTo>(em->sprite()->alpha, 0.0f, duration, &Easing::sineIn));
    }));
    // With a duration of 3 seconds the credit falls 0.6 seconds into the rise, 1 second after the
    // start counting the 0.4 seconds of squashing. The coin is disposed 2 seconds later, shortly
    // before its fade would end.
    steps.push_back(act<engine::Delay>(0.2f * duration));
    steps.push_back(call([credit] { credit->pay(); }));
    steps.push_back(act<engine::Delay>(duration * 2 / 3));
    steps.push_back(call([self] {
        if (auto* e = self.get()) e->dispose();
    }));
    runnerOf(coinEntity).run(inTurn(std::move(steps)));
}

void WorldElement::addStarsAnimation(int count, bool add) {
    if (count <= 0) return;
    World* w = world();
    auto starTexture = GameContext::atlas ? GameContext::atlas->getTexture("star", false) : nullptr;
    engine::Entity* layer = GameScene::effectLayer ? GameScene::effectLayer : (w ? w->owner() : nullptr);
    // Whatever prevents the drawing, the stars are credited directly unless the caller asked for
    // the animation alone.
    if (!w || w->isFake || !starTexture || !layer || !owner()) {
        if (add) Resources::credit(Resources::Currency::Stars, count);
        return;
    }
    // The images share the count without losing the remainder. If the limit were 5, 12 stars would
    // give a share of 2 and an extra of 2, so the images carry 3, 3, 2, 2 and 2.
    const int images = std::min(count, kMaxStarImages);
    const int share = count / images;
    const int extra = count % images;
    const engine::Vec2 target = TopBar::starTarget();
    const engine::Vec2 centre = imageCentre();
    const auto starWidth = static_cast<float>(starTexture->width());
    // The longer of the two axes sets the time, at 0.7 screen widths per second: 1.4 widths take 2
    // seconds.
    const float seconds =
        std::max(std::abs(target.x - x), std::abs(target.y - y)) / (0.7f * static_cast<float>(Consts::WIDTH));
    for (int i = 0; i < images; ++i) {
        auto entity = engine::Entity::create("star_flyout");
        auto& star = entity->emplace<engine::ImageSprite>(starTexture);
        star.centerAnchor();
        star.setPointerEnabled(false);
        // Lays the images out in a row centred on the element: three stars 40 wide sit at -40, 0
        // and 40 from its centre.
        star.setXY(
            centre.x - static_cast<float>(images - 1) / 2 * starWidth + static_cast<float>(i) * starWidth,
            centre.y);
        auto credit = std::make_shared<PendingCredit>(PendingCredit{
            Resources::Currency::Stars, static_cast<double>(share + (i < extra ? 1 : 0)), !add});
        payWhenDisposed(*entity, credit);
        engine::Entity& starEntity = layer->addChild(std::move(entity));
        const core::Handle<engine::Entity> self = starEntity.handle();
        engine::ImageSprite* s = &star;
        std::vector<ActionPtr> steps;
        // Each star sets off 0.2 seconds after the one before it, so the fourth waits 0.6 seconds.
        steps.push_back(act<engine::Delay>(0.2f * static_cast<float>(i)));
        steps.push_back(act<engine::AnimateTo>(star.scaleX, -1.0f, 0.3f));
        steps.push_back(act<engine::AnimateTo>(star.scaleX, 1.0f, 0.3f));
        steps.push_back(together(act<engine::AnimateTo>(star.scaleY, 0.6f, 0.2f),
                                 act<engine::AnimateTo>(star.scaleX, 1.4f, 0.2f)));
        steps.push_back(together(act<engine::AnimateTo>(star.scaleY, 1.0f, 0.2f),
                                 act<engine::AnimateTo>(star.scaleX, 1.0f, 0.2f)));
        steps.push_back(call([self, s, target, seconds] {
            engine::Entity* e = self.get();
            if (!e) return;
            auto& runner = runnerOf(*e);
            runner.run(act<engine::AnimateTo>(s->x, target.x, seconds, &Easing::sineOut));
            runner.run(act<engine::AnimateTo>(s->y, target.y, seconds, &Easing::sineOut));
            runner.run(act<engine::AnimateTo>(s->alpha, 0.0f, seconds, &Easing::sineIn));
        }));
        // The credit comes at 60 percent of the flight and the disposal at 110 percent, so the
        // star has arrived and faded before it goes. For a flight of 2 seconds that is 1.2 and 2.2
        // seconds.
        steps.push_back(act<engine::Delay>(0.6f * seconds));
        steps.push_back(call([credit] { credit->pay(); }));
        steps.push_back(act<engine::Delay>(seconds / 2));
        steps.push_back(call([self] {
            if (auto* e = self.get()) e->dispose();
        }));
        runnerOf(starEntity).run(inTurn(std::move(steps)));
    }
}

void WorldElement::addExperienceAnimation(int amount, bool add) {
    World* w = world();
    if (!w || w->isFake) return;
    // Read before the experience is added, so the particles head for the target as it was before
    // any level change.
    const engine::Vec2 target = GuiHooks::installed.experienceTarget();
    // Added up front and not tied to the fly-out, so cutting the animation short can't lose it.
    // Only the refresh of the level bar waits for the particles, or happens at once when there is
    // no emitter.
    if (add) LevelStepper::addExperience(amount);
    engine::Entity* layer = GameScene::effectLayer ? GameScene::effectLayer : w->owner();
    auto emitter = layer && owner() ? getExperienceEmitter(0xAF2FA0) : nullptr;
    if (!emitter) {
        GuiHooks::installed.updateLevelBar();
        return;
    }
    emitter->setPointerEnabled(false);
    const engine::Vec2 centre = imageCentre();
    emitter->emitX = centre.x;
    emitter->emitY = centre.y;
    engine::EmitterSprite* e = emitter.get();
    auto entity = engine::Entity::create("experience_flyout");
    entity->add(std::move(emitter));
    engine::Entity& ref = layer->addChild(std::move(entity));
    const core::Handle<engine::Entity> self = ref.handle();
    // Only one axis gets the easing, which bends the path; this flag chooses the axis. Easing y
    // instead of x is possible only for a target more than px(100) to the right, and then by a
    // draw.
    const bool curveX = target.x > x + px(100) && Helpers::chanceTest(50);
    std::vector<ActionPtr> steps;
    steps.push_back(
        together(act<engine::AnimateTo>(e->emitX, target.x, 1.0f, curveX ? nullptr : &Easing::sineOut),
                 act<engine::AnimateTo>(e->emitY, target.y, 1.0f, curveX ? &Easing::sineOut : nullptr)));
    steps.push_back(call([] { GuiHooks::installed.updateLevelBar(); }));
    steps.push_back(act<engine::Delay>(0.75f));
    steps.push_back(call([self] {
        if (auto* en = self.get()) en->dispose();
    }));
    runnerOf(ref).run(inTurn(std::move(steps)));
}

// ---- passing on

void WorldElement::passToNextWorld() {
    World* w = world();
    if (!w || !owner()) return;
    const int next = w->index + 1;
    if (next >= GameContext::get_maxWorld()) {
        core::Log::error("WorldElement: world " + std::to_string(w->index) +
                         " is the last world; nothing passes on from it");
        return;
    }
    engine::DisposalScope keepAlive;  // this element stays readable after its disposal below
    // The next world is about to be used, so the one after it is loaded ahead: from world 3 this
    // asks for world 5.
    PreloaderScene::loadBufferWorld(w->index + 2);
    ensureNextWorldRecord(next);
    // Copied, because the closure that reads it runs a second later, when this element has been
    // disposed.
    const bool isNew = isNextWorldNew_;
    if (!w->isFake && w->owner() && texture()) {
        // The growing picture is a separate entity under the world, since the element's own entity
        // is disposed below without waiting for it. The world changes at the end of the growth,
        // and only if the next one had no record before.
        auto entity = engine::Entity::create("pass_flyout");
        auto& picture = entity->emplace<engine::ImageSprite>(texture());
        picture.setPointerEnabled(false);
        picture.centerAnchor();
        picture.setXY(x, y);
        engine::Entity& ref = w->owner()->addChild(std::move(entity));
        const core::Handle<engine::Entity> self = ref.handle();
        std::vector<ActionPtr> grow;
        grow.push_back(act<engine::AnimateTo>(picture.scaleX, 10.0f, 1.0f));
        grow.push_back(act<engine::AnimateTo>(picture.scaleY, 10.0f, 1.0f));
        grow.push_back(act<engine::AnimateTo>(picture.alpha, 0.0f, 1.0f));
        std::vector<ActionPtr> steps;
        steps.push_back(together(std::move(grow)));
        steps.push_back(call([self, isNew, next] {
            if (auto* e = self.get()) e->dispose();
            if (isNew) GameScene::changeWorld(next);
        }));
        runnerOf(ref).run(inTurn(std::move(steps)));
    }
    // The order matters. Disposal takes the element out of the world's list through onRemoved, the
    // save then writes the world without it, and only after that is it added to the next world.
    // Saving first would leave it recorded in both.
    owner()->dispose();
    w->saveState();
    addDataToNextWorld();
}

void WorldElement::ensureNextWorldRecord(int nextIndex) {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    Json& records = doc["worlds"];
    if (!records.is_array()) records = Json::array();
    // An entry that exists but is not an object, such as null, counts as missing.
    isNextWorldNew_ = records.size() <= static_cast<std::size_t>(nextIndex) ||
                      !records[static_cast<std::size_t>(nextIndex)].is_object();
    if (!isNextWorldNew_) return;
    // What a new world writes when it is first built: every list empty, no faster-eggs mark.
    while (records.size() <= static_cast<std::size_t>(nextIndex)) records.push_back(World::emptyRecord());
    // Needed for an entry that was there but unusable; after padding it just repeats the empty
    // record. With two records and index 3, the loop adds entries 2 and 3, so worlds in between
    // get a record too.
    records[static_cast<std::size_t>(nextIndex)] = World::emptyRecord();
}

// Drops the kept definitions together with their hold on the tinted textures; the next fly-out
// that needs one builds it again.
void WorldElement::resetStatics() {
    experienceMold.clear();
    superCoinsMold.reset();
}

}  // namespace plimora
