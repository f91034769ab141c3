/*
 * Makes particle effects from class names held as text. A table pairs each name with a function
 * that prepares the class's kept definition and one that builds an instance, and creation looks
 * the name up, prepares, then builds. Failures are logged on behalf of the caller and answered
 * with null, so callers must test the result.
 */
#include "game/ParticleEffectSprite.h"

#include <functional>
#include <utility>

#include "core/Log.h"
#include "engine/Engine.h"
#include "game/BubblesParticlesSprite.h"
#include "game/LeafParticlesSprite.h"
#include "game/SnowParticlesSprite.h"
#include "game/StarsParticlesSprite.h"

namespace plimora {

namespace {

struct EffectClass {
    const char* name;
    // Makes the class's kept definition when it has none yet; false when it cannot.
    bool (*ready)();
    std::unique_ptr<ParticleEffectSprite> (*make)();
};

// Gives every class a maker of the same signature so that plain function pointers fit the table; T
// needs a default constructor.
template <typename T>
std::unique_ptr<ParticleEffectSprite> makeEffect() {
    return std::make_unique<T>();
}

const EffectClass kEffectClasses[] = {
    {"LeafParticlesSprite", &LeafParticlesSprite::buildMold, &makeEffect<LeafParticlesSprite>},
    {"SnowParticlesSprite", &SnowParticlesSprite::buildMold, &makeEffect<SnowParticlesSprite>},
    {"StarsParticlesSprite", &StarsParticlesSprite::buildMold, &makeEffect<StarsParticlesSprite>},
    {"BubblesParticlesSprite", &BubblesParticlesSprite::buildMold, &makeEffect<BubblesParticlesSprite>},
};

}  // namespace

ParticleEffectSprite::ParticleEffectSprite(engine::ParticleDefinitionPtr definition)
    : engine::EmitterSprite(std::move(definition), engine::Engine::current().random()) {}

std::unique_ptr<ParticleEffectSprite> ParticleEffectSprite::create(const std::string& className,
                                                                   const std::string& user) {
    for (const EffectClass& c : kEffectClasses) {
        if (className != c.name) continue;
        // Must come before make, so that the instance finds its class's definition in place.
        if (!c.ready()) {
            std::string message = user;
            message += ": the effect \"" + className + "\" cannot be made; none is shown";
            core::Log::error(message);
            return nullptr;
        }
        return c.make();
    }
    core::Log::error(user + ": the game has no effect class \"" + className + "\"; none is shown");
    return nullptr;
}

ParticleEffectSprite* ParticleEffectSprite::creatureMoving(Creature&) { return this; }

// Pairs with the table above: a new effect class needs a row there and a reset here. The next
// create prepares the definition anew.
void ParticleEffectSprite::resetStatics() {
    LeafParticlesSprite::leafEmitterMold.reset();
    SnowParticlesSprite::snowEmitterMold.reset();
    StarsParticlesSprite::starsEmitterMold.reset();
    BubblesParticlesSprite::bubblesEmitterMold.reset();
}

}  // namespace plimora
