// Leaves blowing in along the right edge and drifting across the whole world.
#pragma once

#include "game/ParticleEffectSprite.h"

namespace plimora {

class LeafParticlesSprite : public ParticleEffectSprite {
  public:
    // Builds the kept definition first when there is none (an empty emitter when it cannot be made).
    LeafParticlesSprite();

    // Makes the kept definition from the bootstrap pack's "leaf" file, with the layout in force now;
    // false (logged) when the file or its picture is missing or damaged.
    static bool buildMold();
    // Shared by every instance for the life of the process.
    static inline engine::ParticleDefinitionPtr leafEmitterMold;
};

}  // namespace plimora
