#include "game/SnowParticlesSprite.h"

#include "core/Log.h"
#include "game/Consts.h"
#include "game/ParticleMold.h"

namespace plimora {

bool SnowParticlesSprite::buildMold() {
    if (snowEmitterMold) return true;
    auto definition =
        ParticleMold::load("snow", ParticleMold::worldPicture(1, "Particle_snow"), "SnowParticlesSprite");
    if (!definition) return false;
    const auto w = static_cast<float>(Consts::WIDTH);
    const auto h = static_cast<float>(Consts::HEIGHT);
    engine::ParticleDefinition& d = *definition;
    d.sourcePositionVariance.x = w / 2;
    // A flake lives long enough to fall one and a half heights at the file's speed.
    if (d.speed > 0) {
        d.lifespan = h / d.speed * 1.5f;
    } else {
        core::Log::error("SnowParticlesSprite: \"snow.pex\" has no speed; its own lifespan is kept");
    }
    d.lifespanVariance = 0;
    snowEmitterMold = std::move(definition);
    return true;
}

SnowParticlesSprite::SnowParticlesSprite() : ParticleEffectSprite(buildMold() ? snowEmitterMold : nullptr) {
    const auto w = static_cast<float>(Consts::WIDTH);
    emitX = w / 2;
    emitY = 0;
    // Two flakes more in the first frame, so the sky is not empty at first.
    primeEmission(2);
}

}  // namespace plimora
