/*
 * Loads the twinkling stars' emitter definition once, shares it between instances and centres each
 * emitter in the upper half of the world.
 */
#include "game/StarsParticlesSprite.h"

#include "game/Consts.h"
#include "game/ParticleMold.h"

namespace plimora {

bool StarsParticlesSprite::buildMold() {
    if (starsEmitterMold) return true;
    auto definition =
        ParticleMold::load("stars", ParticleMold::worldPicture(2, "Particle_star"), "StarsParticlesSprite");
    // Nothing is kept on failure, so the next instance tries the load again.
    if (!definition) return false;
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    engine::ParticleDefinition& d = *definition;
    // The spread reaches this far to both sides of the emitter: for a height of 800, 200 either
    // way around y 200 covers 0 to 400.
    d.sourcePositionVariance = {w / 2, h / 4};
    starsEmitterMold = std::move(definition);
    return true;
}

StarsParticlesSprite::StarsParticlesSprite()
    : ParticleEffectSprite(buildMold() ? starsEmitterMold : nullptr) {
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    emitX = w / 2;
    emitY = h / 4;
    isFront = false;
}

}  // namespace plimora
