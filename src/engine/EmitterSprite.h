// A sprite that runs a particle system from a ParticleDefinition; particles live in its local space.
#pragma once

#include <vector>

#include "core/Signal.h"
#include "engine/AnimatedFloat.h"
#include "engine/ParticleDefinition.h"
#include "engine/Sprite.h"

namespace engine {

class Random;

// Particle files are written with y pointing up (as the designer tool shows them); angles, gravity and
// rotation are mirrored so a particle aimed "up" in the file goes up on the screen.
class EmitterSprite : public Sprite {
  public:
    // Particles are spread by `random`, the run's generator (Engine::random()), which must outlive the
    // sprite.
    EmitterSprite(ParticleDefinitionPtr definition, Random& random);

    [[nodiscard]] const ParticleDefinitionPtr& definition() const { return definition_; }
    // A definition of this emitter's own (a copy it tunes); null keeps the current one.
    void setDefinition(ParticleDefinitionPtr definition);
    // Where new particles start, in local space (the definition's source position at first).
    AnimatedFloat emitX, emitY;
    // Off: no new particles; the living ones play out.
    bool enabled = true;

    // Emits anew for the definition's duration (live particles stay).
    void restart();
    // Puts the emission clock `particles` emission intervals ahead: the next update sends them too.
    void primeEmission(float particles) { emitted_ += particles; }
    [[nodiscard]] std::size_t particleCount() const { return particles_.size(); }
    // Emission has ended (its duration passed) and the last particle has died; sent once per run.
    core::Signal<> completed;

    void draw(DrawContext& ctx) const override;

  protected:
    void onUpdate(float dt) override;

  private:
    struct Particle {
        float x, y, velX, velY;
        float radialAccel, tangentialAccel;
        float radius, radiusDelta, rotation, rotationDelta;  // radial mode
        float life, size, sizeDelta, angle, angleDelta;
        float r, g, b, a, dr, dg, db, da;
    };
    float spread();  // in [-1, 1]
    void emitOne();

    ParticleDefinitionPtr definition_;
    std::vector<Particle> particles_;
    float emitted_ = 0;  // fraction of a particle owed
    float elapsed_ = 0;  // seconds of emission in this run
    bool completeSent_ = false;
    Random* random_;
};

}  // namespace engine
