// A world's ambient particle effect, drifting over (or under) its elements for as long as the world is
// shown; an effect that asks for it also gives moving creatures short trails of its particles.
#pragma once

#include <memory>
#include <string>

#include "engine/EmitterSprite.h"

namespace plimora {

class Creature;

class ParticleEffectSprite : public engine::EmitterSprite {
  public:
    // Needs the running engine's generator.
    explicit ParticleEffectSprite(engine::ParticleDefinitionPtr definition);

    // A new effect of the class of that name, built with no arguments. Null, with a logged error naming
    // `user`, for a name the game has no class for, or when the class's definition cannot be made.
    [[nodiscard]] static std::unique_ptr<ParticleEffectSprite> create(const std::string& className,
                                                                      const std::string& user);

    // Turns this instance into a trail piece for the creature and answers it; the base changes nothing.
    virtual ParticleEffectSprite* creatureMoving(Creature& creature);

    // The world puts the effect into its front layer (over the elements), else into its back layer.
    bool isFront = true;
    bool hasCreatureMovingEffect = false;

    // The kept definitions of every effect class back to none (a new run; tests).
    static void resetStatics();
};

}  // namespace plimora
