/*
 * Prepares one leaf particle definition, fitted to the layout size, and starts each sprite's
 * emitter at the middle of the right edge.
 */
#include "game/LeafParticlesSprite.h"

#include "core/Log.h"
#include "game/Consts.h"
#include "game/ParticleMold.h"

namespace plimora {

bool LeafParticlesSprite::buildMold() {
    if (leafEmitterMold) return true;
    auto definition =
        ParticleMold::load("leaf", ParticleMold::worldPicture(0, "Particle_leaf02"), "LeafParticlesSprite");
    if (!definition) return false;
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    engine::ParticleDefinition& d = *definition;
    // Half the height either way around emitY, itself h / 2, covers the full height.
    d.sourcePositionVariance.y = h / 2;
    // A leaf lives long enough to cross one and a half widths at the file's speed.
    if (d.speed > 0) {
        // With a width of 900 and a speed of 100 this gives 900 / 100 * 1.5 = 13.5.
        d.lifespan = w / d.speed * 1.5f;
    } else {
        core::Log::error("LeafParticlesSprite: \"leaf.pex\" has no speed; its own lifespan is kept");
    }
    d.lifespanVariance = 0;
    // Stored only once complete, so after a failed load the next sprite tries again.
    leafEmitterMold = std::move(definition);
    return true;
}

LeafParticlesSprite::LeafParticlesSprite() : ParticleEffectSprite(buildMold() ? leafEmitterMold : nullptr) {
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    emitX = w;
    emitY = h / 2;
}

}  // namespace plimora
