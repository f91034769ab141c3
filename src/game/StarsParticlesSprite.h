// Stars twinkling in the upper half of the world, behind its overlays and elements.
#pragma once

#include "game/ParticleEffectSprite.h"

namespace plimora {

class StarsParticlesSprite : public ParticleEffectSprite {
  public:
    // Builds the kept definition first when there is none (an empty emitter when it cannot be made).
    StarsParticlesSprite();

    // Makes the kept definition from the bootstrap pack's "stars" file, with the layout in force now;
    // false (logged) when the file or its picture is missing or damaged.
    static bool buildMold();
    // Shared by every instance for the life of the process.
    static inline engine::ParticleDefinitionPtr starsEmitterMold;
};

}  // namespace plimora
