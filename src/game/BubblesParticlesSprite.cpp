/*
 * Serves two uses of one bubble effect: an emitter spread over the whole world, and a short-lived
 * trail piece. The constructor sets up the first from a definition that all instances share, built
 * on first need. creatureMoving() turns an instance into the second by giving it a private
 * definition and two timers, one to end emission and one to dispose its entity.
 */
#include "game/BubblesParticlesSprite.h"

#include "core/Handle.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Timers.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/ParticleMold.h"

namespace plimora {

bool BubblesParticlesSprite::buildMold() {
    // A kept definition is reused as it stands, so it holds the WIDTH and HEIGHT of the call that
    // made it, even if they change later.
    if (bubblesEmitterMold) return true;
    auto definition =
        ParticleMold::load("bubbles", ParticleMold::mainPicture("bubble"), "BubblesParticlesSprite");
    if (!definition) return false;
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    engine::ParticleDefinition& d = *definition;
    // Half the size to either side of an emitter at the centre reaches from edge to edge: a width
    // of 600 gives 300 plus or minus 300, so 0 to 600.
    d.sourcePositionVariance = {w / 2, h / 2};
    d.lifespan = 2.5f;
    d.lifespanVariance = 1;
    bubblesEmitterMold = std::move(definition);
    return true;
}

// buildMold() is static, so it can run here before the base class is constructed and needs the
// definition.
BubblesParticlesSprite::BubblesParticlesSprite()
    : ParticleEffectSprite(buildMold() ? bubblesEmitterMold : nullptr) {
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    emitX = w / 2;
    emitY = h / 2;
    hasCreatureMovingEffect = true;
}

ParticleEffectSprite* BubblesParticlesSprite::creatureMoving(Creature& creature) {
    // The piece tunes a copy: the kept definition stays as every other instance needs it.
    auto own = std::make_shared<engine::ParticleDefinition>(*definition());
    own->sourcePosition = {0, 0};
    own->sourcePositionVariance = {creature.naturalWidth() / 2, 0};
    own->startSize = 6;
    own->startSizeVariance = 2;
    own->endSize = 6;
    own->endSizeVariance = 2;
    own->maxParticles = 2;
    own->lifespan = 3;
    own->lifespanVariance = 1;
    own->speed = 80;
    own->speedVariance = 40;
    own->startColor.a = 1;
    own->startColorVariance.a = 0;
    own->endColor.a = 1;
    own->endColorVariance.a = 0;
    setDefinition(own);
    emitX = 0;
    emitY = 0;
    primeEmission(2);  // both bubbles leave in the first frame
    setXY(creature.lastX, creature.lastY);
    engine::Timers& timers = engine::Engine::current().timers();
    // The timers can fire after this piece is gone, so they reach it through a handle that they
    // test for null, not through a bare this.
    const core::Handle<engine::Component> self(this);
    timers.delayedCall(core::Milliseconds(1000), [self, own] {
        if (self.get()) own->maxParticles = 0;
    });
    // Four seconds is the longest lifespan set above, 3 plus a variance of 1. An entity that no
    // longer has a parent is left alone.
    timers.delayedCall(core::Milliseconds(4000), [self] {
        engine::Component* piece = self.get();
        engine::Entity* entity = piece ? piece->owner() : nullptr;
        if (entity && entity->parent()) entity->dispose();
    });
    return this;
}

}  // namespace plimora
