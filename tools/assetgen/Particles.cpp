/*
 * Builds the particle definitions in memory and returns them as name and text pairs; nothing is
 * written to disk here. Each definition starts from the Emitter defaults, overrides what differs,
 * and passes through write, which turns the settings into XML. A field left alone therefore still
 * reaches the file with its default value.
 */
#include "Particles.h"

#include <sstream>

namespace assetgen {

namespace {

// Settings of one emitter, in Particle Designer's convention: lengths in layout units, times in seconds,
// angles in degrees counter-clockwise with y pointing up (90 rises, 270 falls), colours 0..1.
struct Emitter {
    std::string texture;
    // A Var field is the spread on either side of its base value: life 2.5 with lifeVar 1 gives
    // 1.5 to 3.5 seconds. The emission area is centred on the source, which write puts at 0, 0.
    double emitXVar = 0, emitYVar = 0;
    double speed = 0, speedVar = 0;
    double life = 1, lifeVar = 0;
    double angle = 0, angleVar = 0;
    double gravityX = 0, gravityY = 0;
    double radial = 0, radialVar = 0, tangential = 0, tangentialVar = 0;
    double start[4] = {1, 1, 1, 1}, startVar[4] = {0, 0, 0, 0};
    // Alpha ends at 0 by default, so a particle fades out unless its definition raises finish[3].
    double finish[4] = {1, 1, 1, 0}, finishVar[4] = {0, 0, 0, 0};
    int maxParticles = 10;
    double sizeStart = 20, sizeStartVar = 0, sizeEnd = 20, sizeEndVar = 0;
    // A negative duration means the emitter does not stop by itself.
    double duration = -1;
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    int blendSrc = 770, blendDst = 771;  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
};

// The texture name goes into its attribute as it stands, so it must contain no quote, ampersand or
// angle bracket. Numbers use the stream's default of six significant digits, ample for the values
// below.
std::string write(const Emitter& e) {
    std::ostringstream o;
    auto v = [&](const char* tag, double value) { o << "  <" << tag << " value=\"" << value << "\"/>\n"; };
    auto xy = [&](const char* tag, double x, double y) {
        o << "  <" << tag << " x=\"" << x << "\" y=\"" << y << "\"/>\n";
    };
    auto rgba = [&](const char* tag, const double* c) {
        o << "  <" << tag << " red=\"" << c[0] << "\" green=\"" << c[1] << "\" blue=\"" << c[2]
          << "\" alpha=\"" << c[3] << "\"/>\n";
    };
    o << "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n";
    o << "  <texture name=\"" << e.texture << "\"/>\n";
    xy("sourcePosition", 0, 0);
    xy("sourcePositionVariance", e.emitXVar, e.emitYVar);
    v("speed", e.speed);
    v("speedVariance", e.speedVar);
    v("particleLifeSpan", e.life);
    v("particleLifespanVariance", e.lifeVar);
    v("angle", e.angle);
    v("angleVariance", e.angleVar);
    xy("gravity", e.gravityX, e.gravityY);
    v("radialAcceleration", e.radial);
    v("tangentialAcceleration", e.tangential);
    v("radialAccelVariance", e.radialVar);
    v("tangentialAccelVariance", e.tangentialVar);
    rgba("startColor", e.start);
    rgba("startColorVariance", e.startVar);
    rgba("finishColor", e.finish);
    rgba("finishColorVariance", e.finishVar);
    v("maxParticles", e.maxParticles);
    v("startParticleSize", e.sizeStart);
    v("startParticleSizeVariance", e.sizeStartVar);
    v("finishParticleSize", e.sizeEnd);
    // XML names are case-sensitive, so the capital F here and the uneven "LifeSpan" and "Lifespan"
    // above are part of the tags and must not be tidied.
    v("FinishParticleSizeVariance", e.sizeEndVar);
    v("duration", e.duration);
    v("emitterType", 0);
    // The radius and orbit settings have no fields in Emitter, so they are written as fixed zeros
    // to keep the element list complete.
    v("maxRadius", 0);
    v("maxRadiusVariance", 0);
    v("minRadius", 0);
    v("rotatePerSecond", 0);
    v("rotatePerSecondVariance", 0);
    v("blendFuncSource", e.blendSrc);
    v("blendFuncDestination", e.blendDst);
    v("rotationStart", e.rotStart);
    v("rotationStartVariance", e.rotStartVar);
    v("rotationEnd", e.rotEnd);
    v("rotationEndVariance", e.rotEndVar);
    o << "</particleEmitterConfig>\n";
    return o.str();
}

}  // namespace

std::vector<PexFile> particleFiles() {
    // The game swaps in its own texture for every definition; the named one is a bootstrap picture so the
    // file is complete on its own.
    Emitter coin;
    coin.texture = "spobbo_particle05.png";
    coin.maxParticles = 8;
    // Emits for as long as it is shown: "stars.pex" is this file and is a world's ambient effect; the
    // coin burst and the experience stream set their own durations.
    coin.life = 0.5;
    // As wide as the life itself: lifetimes spread from 0 to 1 second, so the particles do not
    // vanish in step.
    coin.lifeVar = 0.5;
    coin.speed = 100;
    // Speeds run from -50 to 250. A negative one flies against its angle, which does not show
    // because the angles cover the full circle.
    coin.speedVar = 150;
    coin.angleVar = 360;
    coin.sizeStart = 40;
    coin.sizeStartVar = 20;
    coin.sizeEnd = 16;
    coin.finish[3] = 0;

    Emitter leaf;
    leaf.texture = "spobbo_particle05.png";
    leaf.maxParticles = 10;
    leaf.life = 12;
    leaf.speed = 45;
    leaf.speedVar = 15;
    leaf.angle = 180;  // drifting left from the right edge
    leaf.angleVar = 15;
    // Over a 12 second life this adds 0.5 * 6 * 144 = 432 units of sinking, against a drift of
    // about 45 * 12 = 540 units to the left.
    leaf.gravityY = -6;  // a slow sink while drifting
    leaf.tangentialVar = 10;
    leaf.sizeStart = 22;
    leaf.sizeStartVar = 8;
    leaf.sizeEnd = 22;
    leaf.sizeEndVar = 8;
    leaf.rotStartVar = 180;
    leaf.rotEnd = 360;
    leaf.rotEndVar = 180;
    leaf.finish[3] = 0.8;

    Emitter snow;
    snow.texture = "spobbo_particle05.png";
    snow.maxParticles = 40;
    // At 35 units per second a flake covers about 700 units before it disappears; shortening the
    // life also shortens the fall.
    snow.life = 20;
    snow.speed = 35;
    snow.speedVar = 12;
    snow.angle = 270;  // falling
    snow.angleVar = 15;
    snow.sizeStart = 12;
    snow.sizeStartVar = 6;
    snow.sizeEnd = 10;
    snow.sizeEndVar = 4;
    snow.start[3] = 0.95;
    snow.finish[3] = 0.6;
    snow.rotEnd = 180;
    snow.rotEndVar = 90;

    Emitter bubbles;
    bubbles.texture = "spobbo_particle05.png";
    bubbles.maxParticles = 24;
    bubbles.life = 2.5;
    bubbles.lifeVar = 1;
    bubbles.speed = 40;
    bubbles.speedVar = 20;
    bubbles.angle = 90;  // rising
    bubbles.angleVar = 10;
    bubbles.sizeStart = 14;
    bubbles.sizeStartVar = 6;
    bubbles.sizeEnd = 20;
    bubbles.sizeEndVar = 6;
    bubbles.start[3] = 0.85;
    bubbles.finish[3] = 0;

    Emitter sc;
    sc.texture = "spobbo_particle00.png";
    sc.maxParticles = 30;
    sc.duration = 2;
    sc.life = 0.8;
    sc.lifeVar = 0.3;
    sc.speed = 80;
    sc.speedVar = 30;
    sc.angleVar = 360;
    // Negative pulls back towards the source: an average spark gets 80 * 0.8 - 0.5 * 40 * 0.64,
    // about 51 units out, instead of 64.
    sc.radial = -40;
    sc.sizeStart = 24;
    sc.sizeStartVar = 8;
    sc.sizeEnd = 4;
    sc.finish[3] = 0;
    sc.blendDst = 1;  // additive sparkle

    // Written once and used for two entries, so "coin.pex" and "stars.pex" cannot drift apart.
    const std::string coinText = write(coin);
    return {{"bubbles.pex", write(bubbles)}, {"coin.pex", coinText},    {"leaf.pex", write(leaf)},
            {"scparticle.pex", write(sc)},   {"snow.pex", write(snow)}, {"stars.pex", coinText}};
}

}  // namespace assetgen
