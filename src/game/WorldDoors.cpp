// World: the doors of a closed world with their peeks, and the closing animation.
#include <algorithm>
#include <exception>
#include <memory>

#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "core/Log.h"
#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateBy.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/EmitterSprite.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/ParticleMold.h"
#include "game/Present.h"
#include "game/Resources.h"
#include "game/World.h"
#include "game/WorldElement.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::call;
using engine::together;
using engine::wait;

using engine::ActionPtr;
using engine::Easing;

// A door picture of the main atlas on an entity of its own, anchored on the edge that meets the other
// door; null (logged) when the picture is missing.
engine::EntityPtr makeDoor(const char* name, bool hangsFromBottom, float y, engine::ImageSprite*& sprite) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
    if (!texture) {
        core::Log::error(std::string("World: the door picture \"") + name + "\" is missing");
        sprite = nullptr;
        return nullptr;
    }
    auto entity = engine::Entity::create(name);
    auto& door = entity->emplace<engine::ImageSprite>(texture);
    door.setAnchor(door.naturalWidth() / 2, hangsFromBottom ? door.naturalHeight() : 0);
    door.setXY(static_cast<float>(Consts::WIDTH_CENTER), y);
    sprite = &door;
    return entity;
}

// Where the doors of a closed world meet: the middle of the screen below the top bar's own picture
// (without the strip beneath it).
float restingSeam() {
    auto topBar = GameContext::atlas ? GameContext::atlas->getTexture("Top_bar", false) : nullptr;
    const float h = topBar ? static_cast<float>(topBar->height()) : static_cast<float>(Consts::TOPBAR_HEIGHT);
    return (static_cast<float>(Consts::HEIGHT) - h) / 2 + h;
}

// Where the closing doors meet: the middle below the whole top bar, the half cut to whole pixels first.
float closingSeam() {
    const int below = static_cast<int>(Consts::HEIGHT - Consts::TOPBAR_HEIGHT);
    const int half = below / 2;
    return static_cast<float>(half + Consts::TOPBAR_HEIGHT);
}

// The closing smoke: the bootstrap "leaf" definition blown up into a wall of puffs along the seam.
engine::ParticleDefinitionPtr smokeDefinition() {
    auto definition = ParticleMold::load("leaf", ParticleMold::mainPicture("smoke_particle"), "World: smoke");
    if (!definition) return nullptr;
    engine::ParticleDefinition& d = *definition;
    d.duration = 0.1f;
    d.sourcePositionVariance = {static_cast<float>(Consts::WIDTH), 0};
    d.maxParticles = 2000;
    d.angle = 0;
    d.angleVariance = 350;
    d.speed = 100;
    d.speedVariance = 30;
    d.gravity = {0, 0};
    d.radialAcceleration = d.radialAccelerationVariance = 0;
    d.tangentialAcceleration = d.tangentialAccelerationVariance = 0;
    d.lifespan = 1;
    d.lifespanVariance = 1;
    d.startSize = px(500);
    d.startSizeVariance = px(300);
    d.endSize = d.endSizeVariance = 0;
    d.rotationStart = d.rotationStartVariance = d.rotationEnd = d.rotationEndVariance = 0;
    d.startColor.a = 1;
    d.startColorVariance.a = 1;
    d.endColor.a = 1;
    d.endColorVariance.a = 1;
    d.blendMode = engine::BlendMode::Normal;
    return definition;
}

// The stars a closing world owes, one per element: each is handed to its element's fly-out (which
// credits it on landing, or when cut short) or, when the animation or the world goes first, credited
// here, so a world change or an app sent away mid-close never loses one.
class ClosingStars {
  public:
    explicit ClosingStars(int count) : owed_(count) {}
    ClosingStars(const ClosingStars&) = delete;
    ClosingStars& operator=(const ClosingStars&) = delete;
    ~ClosingStars() { settle(); }

    // One star leaves with a fly-out: from now on the fly-out owns it.
    bool handOver() {
        if (owed_ <= 0) return false;
        --owed_;
        return true;
    }
    void settle() {
        if (owed_ <= 0) return;
        Resources::credit(Resources::Currency::Stars, owed_);
        owed_ = 0;
    }

  private:
    int owed_;
};

}  // namespace

// ---- doors of a closed world

void World::addRestingDoors() {
    engine::Entity& self = *owner();
    const float seam = restingSeam();
    auto top = makeDoor("level_door_top", true, seam + px(4), _doorTop);
    auto bottom = makeDoor("level_door_bottom", false, seam - px(4), _doorBottom);
    if (!top || !bottom) {
        _doorTop = _doorBottom = nullptr;
        return;
    }
    _doorTop->setPointerEnabled(false);
    _doorBottom->setPointerEnabled(false);
    // The hints of the front layer stay over the doors.
    auto front = self.removeChild(*_frontEntity);
    self.addChild(std::move(top));
    self.addChild(std::move(bottom));
    self.addChild(std::move(front));

    auto peeks = engine::Entity::create("door_peeks");
    std::vector<ActionPtr> again;
    again.push_back(wait(8));
    again.push_back(call([this] { peek(); }));
    std::vector<ActionPtr> steps;
    steps.push_back(wait(3));
    steps.push_back(call([this] { peek(); }));
    steps.push_back(std::make_unique<engine::Repeat>(std::make_unique<engine::Sequence>(std::move(again))));
    peeks->emplace<engine::ActionRunner>().run(std::make_unique<engine::Sequence>(std::move(steps)));
    self.addChild(std::move(peeks));
}

void World::peek() {
    if (!owner() || !_doorTop || !_doorBottom) return;
    const float d = px(40) + static_cast<float>(Helpers::getRandRangeFloat(0, 1)) * px(30);
    const auto t = static_cast<float>(0.4 + Helpers::getRandRangeFloat(0, 1) * 0.5);
    const auto pause = static_cast<float>(1 + Helpers::getRandRangeFloat(0, 1) * 2);
    auto entity = engine::Entity::create("door_peek");
    engine::Entity& ref = owner()->addChild(std::move(entity));
    const core::Handle<engine::Entity> self = ref.handle();
    // Relative moves: the doors come back exactly to where they were.
    std::vector<ActionPtr> steps;
    steps.push_back(wait(pause));
    steps.push_back(together(std::make_unique<engine::AnimateBy>(_doorTop->y, -d, t, &Easing::quadOut),
                             std::make_unique<engine::AnimateBy>(_doorBottom->y, d, t, &Easing::quadOut)));
    steps.push_back(
        together(std::make_unique<engine::AnimateBy>(_doorTop->y, d, 0.75f, &Easing::bounceOut),
                 std::make_unique<engine::AnimateBy>(_doorBottom->y, -d, 0.75f, &Easing::bounceOut)));
    steps.push_back(call([self] {
        if (auto* e = self.get()) e->dispose();
    }));
    ref.emplace<engine::ActionRunner>().run(std::make_unique<engine::Sequence>(std::move(steps)));
}

// ---- the close

engine::ActionPtr World::closeWorld() {
    closing_ = true;
    for (const auto& h : hints_)
        if (engine::Entity* e = h.get()) e->dispose();
    hints_.clear();

    const std::vector<WorldElement*> order = elements;
    const float step = order.size() > 4 ? 0.3f : 0.5f;
    // Presents pay their own way; every other element owes its star.
    const auto owing = std::count_if(order.begin(), order.end(),
                                     [](const WorldElement* e) { return !dynamic_cast<const Present*>(e); });
    auto stars = std::make_shared<ClosingStars>(static_cast<int>(owing));
    if (engine::Entity* self = owner()) {
        const std::weak_ptr<ClosingStars> weak = stars;
        engine::Disposer::of(*self).add(std::function<void()>([weak] {
            if (auto s = weak.lock()) s->settle();
        }));
    }
    const core::Handle<engine::Component> world(this);

    std::vector<ActionPtr> parts;
    int coinSound = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        WorldElement* element = order[i];
        element->active = false;
        const core::Handle<engine::Component> target(element);
        std::vector<ActionPtr> part;
        if (i > 0) part.push_back(wait(static_cast<float>(i) * step));
        if (dynamic_cast<Present*>(element)) {
            // A present opens as if held: a plain one pays, a special one shows its offer.
            part.push_back(call([target] {
                if (auto* p = static_cast<Present*>(target.get())) p->open();
            }));
            part.push_back(wait(1));
            parts.push_back(std::make_unique<engine::Sequence>(std::move(part)));
            continue;
        }
        const std::string sound = "passive_coin" + std::to_string(coinSound % 4 + 1);
        ++coinSound;
        auto effect = std::make_shared<core::Handle<engine::Entity>>();
        part.push_back(call([world, target, effect, sound] {
            auto* w = static_cast<World*>(world.get());
            auto* e = static_cast<WorldElement*>(target.get());
            if (!w || !w->owner() || !e) return;
            try {
                auto fx = std::make_unique<PngSequenceImageSprite>("Merge_effect", 1, 24, GameContext::atlas);
                fx->centerAnchor();
                fx->setXY(e->x, e->y - e->naturalHeight() / 2);
                fx->setPointerEnabled(false);
                auto fxEntity = engine::Entity::create("close_effect");
                fxEntity->add(std::move(fx));
                *effect = w->owner()->addChild(std::move(fxEntity)).handle();
            } catch (const std::exception& ex) {
                core::Log::error(std::string("World: the closing effect is not shown: ") + ex.what());
            }
            if (auto* ctx = GameContext::current()) ctx->playSound(sound);
        }));
        part.push_back(wait(0.1f));
        part.push_back(
            together(std::make_unique<engine::AnimateTo>(element->scaleX, 0.0f, 0.3f, &Easing::backIn),
                     std::make_unique<engine::AnimateTo>(element->scaleY, 0.0f, 0.3f, &Easing::backIn)));
        part.push_back(call([target, effect, stars] {
            if (engine::Entity* fx = effect->get()) fx->dispose();
            auto* e = static_cast<WorldElement*>(target.get());
            // An element gone already leaves its star to the settlement.
            if (e && e->owner() && e->world() && stars->handOver()) e->addStarsAnimation(1);
        }));
        part.push_back(wait(1));
        parts.push_back(std::make_unique<engine::Sequence>(std::move(part)));
    }

    // The closing doors start just off the screen and keep their pointer input: touch is off for the
    // whole close anyway.
    engine::ImageSprite* top = nullptr;
    engine::ImageSprite* bottom = nullptr;
    auto doors = std::make_shared<std::vector<engine::EntityPtr>>();
    if (auto t = makeDoor("level_door_top", true, 0, top)) doors->push_back(std::move(t));
    if (auto b = makeDoor("level_door_bottom", false, static_cast<float>(Consts::HEIGHT), bottom))
        doors->push_back(std::move(b));
    _doorTop = top;
    _doorBottom = bottom;
    auto smoke = std::make_shared<engine::ParticleDefinitionPtr>(smokeDefinition());

    elements.clear();
    isClosed = true;
    saveState();

    const float seam = closingSeam();
    std::vector<ActionPtr> steps;
    steps.push_back(std::make_unique<engine::Parallel>(std::move(parts)));
    steps.push_back(call([world, doors] {
        auto* w = static_cast<World*>(world.get());
        if (!w || !w->owner()) return;
        for (auto& door : *doors) w->owner()->addChild(std::move(door));
        doors->clear();
    }));
    if (top && bottom)
        steps.push_back(
            together(std::make_unique<engine::AnimateTo>(top->y, seam + px(4), 1.0f, &Easing::cubeIn),
                     std::make_unique<engine::AnimateTo>(bottom->y, seam - px(4), 1.0f, &Easing::cubeIn)));
    steps.push_back(call([world] {
        if (world.get())
            if (auto* ctx = GameContext::current()) ctx->playSound("doors_closing");
    }));
    steps.push_back(call([world, smoke, seam] {
        auto* w = static_cast<World*>(world.get());
        if (!w || !w->owner() || !*smoke) return;
        auto emitter = std::make_unique<engine::EmitterSprite>(*smoke, engine::Engine::current().random());
        emitter->centerAnchor();
        emitter->setXY(static_cast<float>(Consts::WIDTH_CENTER), seam + px(30));
        emitter->setPointerEnabled(false);
        auto entity = engine::Entity::create("close_smoke");
        entity->add(std::move(emitter));
        w->owner()->addChild(std::move(entity));
    }));
    // The last step lets go of the owed stars: whatever has not been handed over by now never will be.
    steps.push_back(call([stars] { stars->settle(); }));
    return std::make_unique<engine::Sequence>(std::move(steps));
}

}  // namespace plimora
