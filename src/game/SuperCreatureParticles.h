// The sparkle burst of a super-creature indicator when its creature has been refilled: a particle
// emitter with the creature's own particle picture that stays unseen until it is asked to burst.
#pragma once

#include <string>

#include "core/Handle.h"
#include "engine/ParticleDefinition.h"
#include "engine/Sprite.h"

namespace engine {
class EmitterSprite;
}

namespace plimora {

class SuperCreatureParticles : public engine::Sprite {
  public:
    static constexpr float EMIT_SECONDS = 2;

    // imageName: the particle picture in the bootstrap pack. A missing file or picture leaves the
    // indicator without a burst (logged).
    explicit SuperCreatureParticles(const std::string& imageName);

    // A visible burst of EMIT_SECONDS; nothing without an emitter.
    void emit();

    [[nodiscard]] const engine::ParticleDefinitionPtr& mold() const { return mold_; }
    // Null while the sprite is not on an entity, or without a particle definition.
    [[nodiscard]] engine::EmitterSprite* emitter() const { return emitter_.get(); }

  protected:
    void onAdded() override;

  private:
    engine::ParticleDefinitionPtr mold_;
    core::Handle<engine::EmitterSprite> emitter_;
};

}  // namespace plimora
