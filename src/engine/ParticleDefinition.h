// The parameters of a particle system, read from a Particle Designer ".pex" file (XML).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight
};

class ParticleDefinition {
  public:
    enum class EmitterType { Gravity, Radial };

    // The upper bound on maxParticles, whatever a file asks for.
    static constexpr int kParticleLimit = 10000;

    // Reads .pex XML. Throws ParseError naming fileName (and the line) for XML that does not parse, a
    // root that is not <particleEmitterConfig>, or a value that is not a finite number. Missing
    // elements keep their defaults. DTDs and entities are never expanded.
    static std::shared_ptr<ParticleDefinition> parse(std::string_view xml, const std::string& fileName);

    std::string textureName;  // the file named by <texture name=...>
    TexturePtr texture;       // set by whoever resolves textureName (e.g. from an asset pack)

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 100;
    float duration = -1;  // seconds of emission; negative: forever

    Vec2 sourcePosition, sourcePositionVariance;
    float angle = 0, angleVariance = 0;  // degrees
    float speed = 0, speedVariance = 0;
    float lifespan = 1, lifespanVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    ParticleColor startColor{1, 1, 1, 1}, startColorVariance, endColor{1, 1, 1, 0}, endColorVariance;

    // From the file's blend factors: (ONE or SRC_ALPHA, ONE) adds; everything else draws normally.
    BlendMode blendMode = BlendMode::Normal;
};

using ParticleDefinitionPtr = std::shared_ptr<ParticleDefinition>;

}  // namespace engine
