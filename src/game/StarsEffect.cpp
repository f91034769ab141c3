/*
 * Splits an amount of stars over up to MAX_STARS pictures and sends them along bent paths to the
 * top bar. onStart builds one script: the flights run side by side, then a last step emits
 * finished and disposes the owner. The landing steps and onRemoved both pay through credit, which
 * counts in credited_, so a run that ends early and one that ends normally both give the same
 * total.
 */
#include "game/StarsEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ActionBuilders.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "game/GameContext.h"
#include "game/Resources.h"
#include "game/TopBar.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::animateTo;

using engine::Easing;

float random01() { return engine::Engine::current().random().nextFloat(); }

}  // namespace

StarsEffect::StarsEffect(int starsToGive, float fromX, float fromY)
    : amount(starsToGive), startX(fromX), startY(fromY) {}

// Sine goes to x and cosine to y, so angle 0 points along y, not along x. onStart relies on this
// swap to step sideways from the flight line.
engine::Vec2 StarsEffect::getPointOnLine(engine::Vec2 p, float angle, float distance) {
    return {p.x + std::sin(angle) * distance, p.y + std::cos(angle) * distance};
}

// With 10 stars over 4 pictures the shares are 3, 3, 2, 2. With 2500 over 1000, the first 500
// carry 3 and the rest 2, which gives 1500 + 1000.
int StarsEffect::creditOf(int i, int n, int amount) {
    if (n <= 0 || amount <= 0) return 0;
    // The remainder goes one apiece to the first stars, so no star carries more than one above another.
    return amount / n + (i < amount % n ? 1 : 0);
}

void StarsEffect::credit(int stars) {
    // Caps the request at what is still owed, so the total cannot pass amount whichever steps run.
    stars = std::min(stars, amount - credited_);
    if (stars <= 0) return;
    // Counted before Resources is told, so a call that comes back in here meanwhile sees these
    // stars as given.
    credited_ += stars;
    Resources::credit(Resources::Currency::Stars, stars);
}

// After a full run nothing is owed and credit returns at once.
void StarsEffect::onRemoved() { credit(amount - credited_); }

void StarsEffect::onStart() {
    engine::Entity* self = owner();
    const int n = std::clamp(amount, 0, MAX_STARS);
    auto picture = GameContext::atlas ? GameContext::atlas->getTexture("star", false) : nullptr;

    const engine::Vec2 target = TopBar::starTarget();
    const float dx = target.x - startX, dy = target.y - startY;
    // With y negated, getPointOnLine moves at a right angle to the flight. For dx 300 and dy -400
    // its direction is (0.8, 0.6), and 0.8 * 300 - 0.6 * 400 is 0.
    const float angle = std::atan2(-dy, dx);
    const float d = std::sqrt(dx * dx + dy * dy);
    const engine::Vec2 middle{(startX + target.x) / 2, (startY + target.y) / 2};

    auto all = std::make_unique<engine::Parallel>();
    // The steps run later than this method, so they reach the effect through a handle and do
    // nothing once it is gone.
    const core::Handle<engine::Component> alive(this);
    for (int i = 0; i < n; ++i) {
        const int share = creditOf(i, n, amount);
        auto creditStep = std::make_unique<engine::CallFunction>([alive, share] {
            if (auto* c = alive.get()) static_cast<StarsEffect*>(c)->credit(share);
        });
        if (!picture) {
            // Without the picture the stars still arrive, only unseen.
            all->add(std::move(creditStep));
            // These credit steps stand in the parallel with no wait or flight before them.
            continue;
        }
        auto entity = engine::Entity::create("star");
        auto& star = entity->emplace<engine::ImageSprite>(picture);
        star.centerAnchor();
        star.setPointerEnabled(false);
        star.setXY(startX, startY);
        star.setScale(0.5f + 1.5f * random01());
        // Unseen until its wait is over; the zero-length step to alpha 1 in the flight then shows
        // it at once.
        star.setAlpha(0);
        engine::Entity& starEntity = self->addChild(std::move(entity));
        const core::Handle<engine::Entity> starHandle = starEntity.handle();

        const float seconds = 0.6f + 0.6f * random01();
        // Between -0.35 and 0.35 of the distance, so a flight of 500 bends at most 175 to either
        // side.
        const float bend = 0.7f * (d / 2 - random01() * d);
        const engine::Vec2 control = getPointOnLine(middle, angle, bend);
        // At most two thirds of the flight time: a flight of 1.2 seconds waits up to 0.8.
        const float wait = random01() * seconds / 1.5f;
        const float spin = 750 - random01() * 1500;

        auto path = std::make_unique<engine::Parallel>();
        path->add(animateTo(star.scaleX, 1, seconds));
        path->add(animateTo(star.scaleY, 1, seconds));
        path->add(animateTo(star.alpha, 0, seconds));
        path->add(animateTo(star.rotation, spin, seconds, &Easing::cubeIn));
        // The star passes through the control point at half time, since both axes reach it after
        // seconds / 2. Only y is given easings, in and then out, which rounds the two straight
        // legs into a curve.
        auto xPath = std::make_unique<engine::Sequence>();
        xPath->add(animateTo(star.x, control.x, seconds / 2)).add(animateTo(star.x, target.x, seconds / 2));
        auto yPath = std::make_unique<engine::Sequence>();
        yPath->add(animateTo(star.y, control.y, seconds / 2, &Easing::cubeIn))
            .add(animateTo(star.y, target.y, seconds / 2, &Easing::cubeOut));
        path->add(std::move(xPath));
        path->add(std::move(yPath));

        // The order matters: the credit follows the path, so the stars count on landing, and the
        // entity goes last because the earlier steps animate its sprite. By then the path has
        // already faded it to alpha 0.
        auto flight = std::make_unique<engine::Sequence>();
        flight->add(std::make_unique<engine::Delay>(wait))
            .add(animateTo(star.alpha, 1, 0))
            .add(std::move(path))
            .add(std::move(creditStep))
            .add(std::make_unique<engine::Delay>(seconds / 2))
            .add(std::make_unique<engine::CallFunction>([starHandle] {
                if (auto* e = starHandle.get()) e->dispose();
            }));
        all->add(std::move(flight));
    }

    auto script = std::make_unique<engine::Sequence>();
    script->add(std::move(all)).add(std::make_unique<engine::CallFunction>([alive] {
        auto* c = alive.get();
        if (!c) return;
        auto* effect = static_cast<StarsEffect*>(c);
        effect->finished.emit();
        // A listener may have disposed the entity already.
        if (auto* still = alive.get())
            if (auto* e = still->owner()) e->dispose();
    }));
    self->emplace<engine::ActionRunner>().run(std::move(script));
}

}  // namespace plimora
