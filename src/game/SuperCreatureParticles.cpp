/*
 * Prepares a particle emitter and replays it on request: the constructor loads the definition,
 * onAdded hangs one hidden emitter below the sprite's entity, and emit shows and restarts it.
 */
#include "game/SuperCreatureParticles.h"

#include <memory>

#include "engine/AssetPack.h"
#include "engine/EmitterSprite.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "game/GameContext.h"
#include "game/ParticleMold.h"

namespace plimora {

SuperCreatureParticles::SuperCreatureParticles(const std::string& imageName) {
    engine::TexturePtr picture =
        GameContext::bootstrapPack ? GameContext::bootstrapPack->texture(imageName, false) : nullptr;
    mold_ = ParticleMold::load("scparticle", std::move(picture),
                               "super-creature particles \"" + imageName + "\"");
    // Overrides the loaded duration, and does so before onAdded hands the definition to the
    // emitter.
    if (mold_) mold_->duration = EMIT_SECONDS;
    setPointerEnabled(false);
}

void SuperCreatureParticles::onAdded() {
    // Added again while its emitter still lives, the sprite keeps that one and makes no second.
    if (!mold_ || emitter_.get()) return;
    auto entity = engine::Entity::create("super_creature_particles_emitter");
    auto& sprite = entity->emplace<engine::EmitterSprite>(mold_, engine::Engine::current().random());
    sprite.emitX = 0;
    sprite.emitY = 0;
    // The emitter starts emitting as soon as it runs; this first emission plays out unseen.
    sprite.setAlpha(0);
    sprite.setPointerEnabled(false);
    emitter_ = &sprite;
    owner()->addChild(std::move(entity));
}

void SuperCreatureParticles::emit() {
    engine::EmitterSprite* sprite = emitter_.get();
    if (!sprite) return;
    sprite->setAlpha(1);
    sprite->restart();
}

}  // namespace plimora
