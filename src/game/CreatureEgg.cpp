/*
 * Carries an egg from its fall into a world to its hatching. The target fields hold the resting
 * place while x and y may still be animating, so code that places an egg sets both, and a save
 * reads the vertical target instead of the moving y. Idle hops run on a temporary child entity
 * whose presence also marks the egg as busy. A press leads to onPointerDownAction, which adds a
 * creature to the world and then disposes the egg's own entity, so that disposal has to come last.
 */
#include "game/CreatureEgg.h"

#include <algorithm>
#include <cmath>

#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateBy.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/NotificationController.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::scaleTo;

using engine::ActionPtr;
using engine::Easing;

// Name of the child entity that carries a hop; animate and isResting look it up to learn whether a
// hop is under way.
constexpr const char* kHopName = "egg_hop";

}  // namespace

CreatureEgg::CreatureEgg(World* world, float px, float py, bool quick, bool super)
    : WorldElement("egg_red", world, px, py, -1, -1),
      quickEgg(quick),
      superEgg(super),
      _targetY(py),
      _targetX(px) {
    isClampPosition = false;
    // Without a world, or in a fake one, the egg keeps the "egg_red" image given to the base, and
    // no depth is set here.
    if (!world || world->isFake) return;
    const Json& eggImage = ConfigValue::member(world->config, "egg_image");
    if (GameContext::atlas && eggImage.is_string()) {
        if (auto t = GameContext::atlas->getTexture(eggImage.get<std::string>(), false)) {
            setTexture(t);
        } else {
            core::Log::error("CreatureEgg: main atlas lacks the egg image \"" + eggImage.get<std::string>() +
                             "\"");
        }
    }
    setDepthToBottom();
}

std::unique_ptr<CreatureEgg> CreatureEgg::newInRandomX(World* world) {
    auto egg = std::make_unique<CreatureEgg>(world, -150.0f, -150.0f);
    const PlayArea a = egg->playArea();
    egg->x = static_cast<float>(Helpers::getRandRangeFloat(a.left, a.right));
    // Without this the target would stay at the constructor's -150 and animateToRandomY would pull
    // the egg back there. The y keeps its -150 until that drop.
    egg->_targetX = egg->x;
    return egg;
}

void CreatureEgg::setRelativeXY(double fx, double fy) {
    WorldElement::setRelativeXY(fx, fy);
    // The base works out x and y first; copying them keeps a later save in step with the new
    // place.
    _targetY = y;
    _targetX = x;
}

void CreatureEgg::setRandomPos() {
    const PlayArea a = playArea();
    _targetY = static_cast<float>(Helpers::getRandRangeFloat(a.top, a.bottom));
    x = static_cast<float>(Helpers::getRandRangeFloat(a.left, a.right));
    y = _targetY;
    _targetX = x;
    setDepthToBottom();
}

void CreatureEgg::onStart() {
    WorldElement::onStart();
    if (isInFakeOrNoWorld() || !disposer) return;
    if (World* w = world(); w && w->eggPlaceAsset && GameContext::atlas && owner()) {
        if (auto t = GameContext::atlas->getTexture(*w->eggPlaceAsset, false)) {
            auto place = engine::Entity::create("egg_place");
            auto& image = place->emplace<engine::ImageSprite>(t);
            image.centerAnchor();
            image.setXY(naturalWidth() / 2, naturalHeight() / 2);
            image.setPointerEnabled(false);
            owner()->addChild(std::move(place));
        }
    }
    // One change is enough, as an egg hatches once. The handler captures this, so the connection
    // is handed to disposer to end along with the egg.
    disposer->add(isMouseDownOnMe.changed.connectOnce([this](bool pressed, bool) {
        if (pressed) onPointerDownAction(true);
    }));
}

bool CreatureEgg::isResting() const {
    if (y.isAnimating() || scaleY.isAnimating()) return false;
    // The hop entity exists from the squash to the landing, so the answer stays false even between
    // two steps, when neither y nor scaleY is animating.
    return !(owner() && owner()->findChild(kHopName));
}

void CreatureEgg::animateToRandomY() {
    const PlayArea a = playArea();
    _targetY = static_cast<float>(Helpers::getRandRangeFloat(a.top, a.bottom));
    // Depth comes from the landing place at once, not from the moving y: target 400, anchorY 50
    // and height 100 give 450, the egg's lower edge at rest.
    depth = _targetY - anchorY + naturalHeight();
    y.animateTo(_targetY, 0.5f, &Easing::elasticOut);
    x.animateTo(_targetX, 0.5f, &Easing::elasticOut);
    // These two tests can only switch a flag on; an egg already quick or super stays so.
    if (SuperCreature::isActive(Consts::SUPER_CREATURE_SHORTER_EGG_TIME)) quickEgg = true;
    if (SuperCreature::isActive(Consts::SUPER_CREATURE_HIGHER_CREATURES_IN_EGGS)) superEgg = true;
}

void CreatureEgg::animate() {
    if (y.isAnimating() || scaleY.isAnimating() || !owner() || owner()->findChild(kHopName)) return;
    auto hop = engine::Entity::create(kHopName);
    auto& runner = hop->emplace<engine::ActionRunner>();
    std::vector<ActionPtr> steps;
    steps.push_back(scaleTo(*this, 1.2f, 0.8f, 0.2f));
    steps.push_back(scaleTo(*this, 1.0f, 1.0f, 0.2f));
    // The two moves cancel out, -15 and then +15, so the hop ends at the y it started from.
    steps.push_back(std::make_unique<engine::AnimateBy>(y, -15.0f, 0.2f, &Easing::sineOut));
    steps.push_back(std::make_unique<engine::AnimateBy>(y, 15.0f, 0.3f, &Easing::sineOut));
    engine::Entity* self = hop.get();
    // Disposing the hop entity as the last step lets the next animate call start a new hop.
    steps.push_back(std::make_unique<engine::CallFunction>([self] { self->dispose(); }));
    runner.run(std::make_unique<engine::Sequence>(std::move(steps)));
    owner()->addChild(std::move(hop));
}

void CreatureEgg::onPointerDownAction(bool reported) {
    World* w = world();
    if (!w || hatched_) return;
    // Raised before any other work, so a second press or a nested call adds no second creature.
    hatched_ = true;
    engine::DisposalScope keepAlive;
    if (reported && !openedOnce) {
        openedOnce = true;
        GameContext::services.report("open_egg");
    }
    if (auto* ctx = GameContext::current()) ctx->playSound("hatch_egg");
    if (!w->isFake && w->owner()) {
        try {
            auto fx = std::make_unique<PngSequenceImageSprite>("egg_fx", 1, 12, GameContext::atlas);
            fx->centerAnchor();
            const engine::Vec2 c = imageCentre();
            fx->setXY(c.x, c.y);
            fx->setPointerEnabled(false);
            PngSequenceImageSprite* sprite = fx.get();
            auto entity = engine::Entity::create("egg_fx");
            entity->add(std::move(fx));
            // The effect hangs on the world's entity because the egg's own is disposed below. The
            // finish handler keeps a handle, so it does nothing if the effect entity has gone by
            // then.
            const core::Handle<engine::Entity> handle = w->owner()->addChild(std::move(entity)).handle();
            sprite->onPlaysFinish.connect([handle] {
                if (auto* e = handle.get()) e->dispose();
            });
        } catch (const std::exception& e) {
            core::Log::error(std::string("CreatureEgg: break effect not shown: ") + e.what());
        }
    }
    const double modifier = SuperCreature::getModifier(Consts::SUPER_CREATURE_HIGHER_CREATURES_IN_EGGS, 0);
    // The fraction is cut off: lowest level 3 and modifier 2.7 give 3 + 2 = 5, which a highest
    // level of 4 brings down to 4. A negative maxCreatureLevel sets no upper limit.
    int hatchLevel = w->minCreatureLevel + Helpers::truncToInt32(modifier);
    // A modifier never lifts a hatch out of its world.
    if (w->maxCreatureLevel >= 0) hatchLevel = std::min(hatchLevel, w->maxCreatureLevel);
    // Applied last, so the lowest level wins over a negative modifier.
    hatchLevel = std::max(hatchLevel, w->minCreatureLevel);
    Creature* creature = w->addCreature(x, y, hatchLevel, false, superEgg);
    if (Helpers::chanceTest(Consts::CHANCE_FOR_STAR_IN_EGG)) creature->addStarsAnimation(1);
    creature->addExperienceAnimation(1);
    // Tested before the count goes up, so the first egg opened in world 0 schedules the notice and
    // later ones do not.
    if (w->index == 0 && w->eggsOpened == 0)
        w->delay([] { NotificationController::showNewCreature(0); }, 500);
    ++w->eggsOpened;
    if (owner()) owner()->dispose();
}

platform::Json CreatureEgg::getState() const {
    return Json{{"pos_x", getRelativeX()},
                {"pos_y", getRelativeY()},
                {"quick_egg", quickEgg},
                {"super_egg", superEgg}};
}

double CreatureEgg::getRelativeY() const {
    const PlayArea a = playArea();
    // Built on the target, so an egg saved in mid-fall is stored where it will land. With HEIGHT
    // 1000 and a bottom of 800, a target of 900 gives 0.8.
    return std::clamp(static_cast<double>(_targetY) / Consts::HEIGHT,
                      a.top / static_cast<double>(Consts::HEIGHT),
                      a.bottom / static_cast<double>(Consts::HEIGHT));
}

void CreatureEgg::addDataToNextWorld() {
    const World* w = world();
    if (!w) return;
    const auto next = static_cast<std::size_t>(w->index) + 1;
    Json& record = GameContext::gameState["worlds"][next];
    // A missing or wrongly typed list is replaced by an empty array, so there is something to
    // append to.
    if (!record["eggs"].is_array()) record["eggs"] = Json::array();
    record["eggs"].push_back(getState());
}

}  // namespace plimora
