// Snow falling from the top edge over the whole world.
#pragma once

#include "game/ParticleEffectSprite.h"

namespace plimora {

class SnowParticlesSprite : public ParticleEffectSprite {
  public:
    // Builds the kept definition first when there is none (an empty emitter when it cannot be made).
    SnowParticlesSprite();

    // Makes the kept definition from the bootstrap pack's "snow" file, with the layout in force now;
    // false (logged) when the file or its picture is missing or damaged.
    static bool buildMold();
    // Shared by every instance for the life of the process.
    static inline engine::ParticleDefinitionPtr snowEmitterMold;
};

}  // namespace plimora
