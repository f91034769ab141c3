// Bubbles rising all over the world; moving creatures leave short trails of them.
#pragma once

#include "game/ParticleEffectSprite.h"

namespace plimora {

class BubblesParticlesSprite : public ParticleEffectSprite {
  public:
    // Builds the kept definition first when there is none (an empty emitter when it cannot be made).
    BubblesParticlesSprite();

    // A trail piece: two bubbles from the point the creature has just left, gone after a second; the
    // piece removes its own entity after four.
    ParticleEffectSprite* creatureMoving(Creature& creature) override;

    // Makes the kept definition from the bootstrap pack's "bubbles" file, with the layout in force now;
    // false (logged) when the file or its picture is missing or damaged.
    static bool buildMold();
    // Shared by every instance for the life of the process.
    static inline engine::ParticleDefinitionPtr bubblesEmitterMold;
};

}  // namespace plimora
