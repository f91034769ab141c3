/*
 * Simulates particles and draws each as a tinted, scaled and rotated copy of one texture. An
 * update first ages and moves the living, then emits new ones at a steady rate, and finally
 * reports completion once emission has ended and no particle is left. emitOne() fixes a particle's
 * start values and its change per second, so later updates only add these up. Positions are in the
 * sprite's local space, and draw() puts the sprite's transform in front.
 */
#include "engine/EmitterSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/DrawContext.h"
#include "engine/Random.h"

namespace engine {

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Members are initialised in the order of their declaration, so emitX and emitY must be declared
// ahead of definition_, which moves the pointer away.
EmitterSprite::EmitterSprite(ParticleDefinitionPtr definition, Random& random)
    : emitX(definition ? definition->sourcePosition.x : 0),
      emitY(definition ? definition->sourcePosition.y : 0),
      definition_(std::move(definition)),
      random_(&random) {
    if (!definition_) definition_ = std::make_shared<ParticleDefinition>();
    particles_.reserve(static_cast<std::size_t>(definition_->maxParticles));
}

// A null definition is ignored, so definition_ is never null. Living particles keep the rates they
// were given, and the emit position stays.
void EmitterSprite::setDefinition(ParticleDefinitionPtr definition) {
    if (definition) definition_ = std::move(definition);
}

// Particles still alive are kept. Clearing completeSent_ lets `completed` fire again for the new
// run.
void EmitterSprite::restart() {
    elapsed_ = 0;
    emitted_ = 0;
    enabled = true;
    completeSent_ = false;
}

// Maps 0..1 to -1..1, so `base + variance * spread()` varies to both sides of the base.
float EmitterSprite::spread() { return random_->nextFloat() * 2.0f - 1.0f; }

void EmitterSprite::emitOne() {
    const ParticleDefinition& d = *definition_;
    Particle p{};
    // Kept above zero because the rates below divide by it.
    p.life = std::max(0.0001f, d.lifespan + d.lifespanVariance * spread());
    p.x = emitX.get() + d.sourcePositionVariance.x * spread();
    p.y = emitY.get() + d.sourcePositionVariance.y * spread();
    // The definition's angles run against the y axis used here: angle 90 at speed 100 gives velY =
    // -100.
    const float angle = -(d.angle + d.angleVariance * spread()) * kDegrees;
    const float speed = d.speed + d.speedVariance * spread();
    p.velX = std::cos(angle) * speed;
    p.velY = std::sin(angle) * speed;
    p.radialAccel = d.radialAcceleration + d.radialAccelerationVariance * spread();
    p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelerationVariance * spread();
    p.radius = d.maxRadius + d.maxRadiusVariance * spread();
    // Change per second that takes the start value to the end value in one lifetime: from radius
    // 100 to 20 in 2 seconds is -40.
    p.radiusDelta = (d.minRadius + d.minRadiusVariance * spread() - p.radius) / p.life;
    p.rotation = angle;
    p.rotationDelta = -(d.rotatePerSecond + d.rotatePerSecondVariance * spread()) * kDegrees;
    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * spread());
    const float endSize = std::max(0.0f, d.endSize + d.endSizeVariance * spread());
    p.sizeDelta = (endSize - p.size) / p.life;
    // Stays in degrees until draw(), while `rotation` above is in radians.
    p.angle = -(d.rotationStart + d.rotationStartVariance * spread());
    p.angleDelta = (-(d.rotationEnd + d.rotationEndVariance * spread()) - p.angle) / p.life;
    p.r = clamp01(d.startColor.r + d.startColorVariance.r * spread());
    p.g = clamp01(d.startColor.g + d.startColorVariance.g * spread());
    p.b = clamp01(d.startColor.b + d.startColorVariance.b * spread());
    p.a = clamp01(d.startColor.a + d.startColorVariance.a * spread());
    p.dr = (clamp01(d.endColor.r + d.endColorVariance.r * spread()) - p.r) / p.life;
    p.dg = (clamp01(d.endColor.g + d.endColorVariance.g * spread()) - p.g) / p.life;
    p.db = (clamp01(d.endColor.b + d.endColorVariance.b * spread()) - p.b) / p.life;
    p.da = (clamp01(d.endColor.a + d.endColorVariance.a * spread()) - p.a) / p.life;
    particles_.push_back(p);
}

void EmitterSprite::onUpdate(float dt) {
    Sprite::onUpdate(dt);
    emitX.update(dt);
    emitY.update(dt);
    const ParticleDefinition& d = *definition_;
    const bool radial = d.emitterType == ParticleDefinition::EmitterType::Radial;
    const float ex = emitX.get(), ey = emitY.get();
    // A limit lowered while particles live takes the surplus away at once (0 clears the emitter).
    const auto limit = static_cast<std::size_t>(std::max(0, d.maxParticles));
    if (particles_.size() > limit) particles_.resize(limit);

    // Advance and drop the dead (swap-remove: order does not matter for additive-looking effects).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle takes this slot, and `i` stays put so that it gets its own update
            // in this pass.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (radial) {
            p.rotation += p.rotationDelta * dt;
            p.radius += p.radiusDelta * dt;
            // Computed afresh from the emit position, so radial particles follow an emitter that
            // moves.
            p.x = ex - std::cos(p.rotation) * p.radius;
            p.y = ey - std::sin(p.rotation) * p.radius;
        } else {
            float dx = p.x - ex, dy = p.y - ey;
            const float len = std::hypot(dx, dy);
            // Close to the emit position there is no usable direction and the division could blow
            // up, so only gravity acts there.
            if (len > 0.01f) {
                dx /= len;
                dy /= len;
            } else {
                dx = dy = 0;
            }
            // (dx, dy) points away from the emit position and (-dy, dx) is at right angles to it.
            // Gravity's y is negated, like the angles.
            const float ax = d.gravity.x + dx * p.radialAccel - dy * p.tangentialAccel;
            const float ay = -d.gravity.y + dy * p.radialAccel + dx * p.tangentialAccel;
            p.velX += ax * dt;
            p.velY += ay * dt;
            p.x += p.velX * dt;
            p.y += p.velY * dt;
        }
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.angle += p.angleDelta * dt;
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        ++i;
    }

    // A negative duration means emission without end, until `enabled` is cleared.
    const bool running = enabled && (d.duration < 0 || elapsed_ < d.duration);
    if (running && d.lifespan > 0 && d.maxParticles > 0) {
        const float rate = static_cast<float>(d.maxParticles) / d.lifespan;
        // Counts only the time left in the run: with duration 1 and 0.99 elapsed, a dt of 0.016
        // emits for 0.01.
        const float step = d.duration < 0 ? dt : std::min(dt, d.duration - elapsed_);
        // The fraction is carried over: 100 particles over a lifespan of 2 is 50 per second, so a
        // dt of 0.016 adds 0.8, and the second such update emits one and keeps 0.6.
        emitted_ += rate * step;
        while (emitted_ >= 1.0f) {
            emitted_ -= 1.0f;
            // With the emitter full, the particle due is dropped, not saved up, so no burst
            // follows when room appears.
            if (particles_.size() < static_cast<std::size_t>(d.maxParticles)) emitOne();
        }
        elapsed_ += dt;
    } else if (particles_.empty() && !completeSent_ && (d.duration >= 0 || !enabled)) {
        // Set before the signal, so a listener that calls restart() does not have its reset
        // overwritten.
        completeSent_ = true;
        completed.emit();
    }
}

void EmitterSprite::draw(DrawContext& ctx) const {
    const auto& texture = definition_->texture;
    if (!texture || particles_.empty()) return;
    const DrawContext::State& state = ctx.state();
    // An additive definition wins; otherwise the sprite's own blend mode applies.
    const BlendMode mode = definition_->blendMode == BlendMode::Add ? BlendMode::Add : state.blendMode;
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A particle's size is its drawn width: size 16 with a texture 32 wide gives scale 0.5, for
    // the height too. The minimum of 1 avoids dividing by zero.
    const float base = std::max(w, 1.0f);
    for (const Particle& p : particles_) {
        // Colours are summed up unclamped during updates, so they are brought into range here.
        const float a = clamp01(p.a) * state.alpha;
        if (a <= 0 || p.size <= 0) continue;
        const float s = p.size / base;
        // Read from right to left: centre the texture on the origin, scale it, turn it, then move
        // it to the particle.
        const Affine local = Affine::translation(p.x, p.y) * Affine::rotation(p.angle * kDegrees) *
                             Affine::scaling(s, s) * Affine::translation(-w / 2, -h / 2);
        // The particle's alpha is already in `a`, so the tint keeps the sprite's alpha and it is
        // not applied twice.
        const Color tint{
            static_cast<std::uint8_t>(std::lround(clamp01(p.r) * static_cast<float>(state.tint.r))),
            static_cast<std::uint8_t>(std::lround(clamp01(p.g) * static_cast<float>(state.tint.g))),
            static_cast<std::uint8_t>(std::lround(clamp01(p.b) * static_cast<float>(state.tint.b))),
            state.tint.a};
        ctx.drawTexture(*texture, state.transform * local, a, tint, mode);
    }
}

}  // namespace engine
