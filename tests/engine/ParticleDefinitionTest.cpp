/*
 * Checks how particle emitter XML becomes a ParticleDefinition, from a full file to broken and
 * extreme ones. Each test passes the text to parse together with a file name, which is used only
 * to label errors and log entries. Malformed input must end in a ParseError that carries the file
 * name and, where the table gives one, the line. Numbers that can be read but are out of range are
 * corrected instead.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/ParseError.h"
#include "engine/ParticleDefinition.h"

namespace {

using engine::ParticleDefinition;

// The element names vary in case, as in particleLifeSpan and particleLifespanVariance, and some
// settings are left out. The test below relies on both.
constexpr const char* kGood = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="coin_particle.png"/>
  <sourcePosition x="10" y="-20"/>
  <sourcePositionVariance x="5.5" y="0"/>
  <speed value="120"/>
  <speedVariance value="30"/>
  <particleLifeSpan value="1.5"/>
  <particleLifespanVariance value="0.25"/>
  <angle value="270"/>
  <angleVariance value="45"/>
  <gravity x="0" y="300"/>
  <radialAcceleration value="-10"/>
  <tangentialAccelVariance value="2"/>
  <startColor red="1" green="0.5" blue="0.25" alpha="1"/>
  <finishColor red="1" green="1" blue="1" alpha="0"/>
  <maxParticles value="64"/>
  <startParticleSize value="24"/>
  <FinishParticleSizeVariance value="3"/>
  <duration value="0.5"/>
  <emitterType value="1"/>
  <maxRadius value="80"/>
  <rotatePerSecond value="90"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>
)";

TEST(ParticleDefinitionTest, ReadsAParticleDesignerFile) {
    const auto def = ParticleDefinition::parse(kGood, "particles/coin.pex");
    EXPECT_EQ(def->textureName, "coin_particle.png");
    EXPECT_EQ(def->sourcePosition, (engine::Vec2{10, -20}));
    EXPECT_FLOAT_EQ(def->sourcePositionVariance.x, 5.5f);
    EXPECT_FLOAT_EQ(def->speed, 120);
    EXPECT_FLOAT_EQ(def->speedVariance, 30);
    EXPECT_FLOAT_EQ(def->lifespan, 1.5f);
    EXPECT_FLOAT_EQ(def->lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(def->angle, 270);
    EXPECT_EQ(def->gravity, (engine::Vec2{0, 300}));
    EXPECT_FLOAT_EQ(def->radialAcceleration, -10);
    EXPECT_FLOAT_EQ(def->tangentialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(def->startColor.g, 0.5f);
    // The file's finishColor and FinishParticleSizeVariance fill fields named end.
    EXPECT_FLOAT_EQ(def->endColor.a, 0);
    EXPECT_EQ(def->maxParticles, 64);
    EXPECT_FLOAT_EQ(def->startSize, 24);
    EXPECT_FLOAT_EQ(def->endSizeVariance, 3) << "element names match whatever their case";
    EXPECT_FLOAT_EQ(def->duration, 0.5f);
    EXPECT_EQ(def->emitterType, ParticleDefinition::EmitterType::Radial);
    EXPECT_FLOAT_EQ(def->maxRadius, 80);
    // The mode is worked out from the source and destination factors together, here 770 and 1. The
    // file has no element that names it.
    EXPECT_EQ(def->blendMode, engine::BlendMode::Add);
    EXPECT_FLOAT_EQ(def->rotationEnd, 0) << "missing elements keep their defaults";
}

struct BadFile {
    const char* name;
    const char* xml;
    const char* message;
    // The expected line, counted from 1; 0 means the line is not compared.
    int line;
};

TEST(ParticleDefinitionTest, MalformedFilesNameTheFile) {
    const BadFile cases[] = {
        {"truncated", "<particleEmitterConfig>\n<speed value=\"1\"/>\n<angle", "XML error", 3},
        {"not xml", "hello", "XML error", 1},
        {"wrong root", "<?xml version=\"1.0\"?>\n<emitter/>",
         "expected <particleEmitterConfig>, found <emitter>", 2},
        {"not a number", "<particleEmitterConfig>\n\n<speed value=\"fast\"/></particleEmitterConfig>",
         "<speed> value is not a number: 'fast'", 3},
        {"not finite", "<particleEmitterConfig><angle value=\"nan\"/></particleEmitterConfig>",
         "<angle> value is not a number", 1},
        {"empty", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)ParticleDefinition::parse(c.xml, "particles/bad.pex");
            // Reached only if parse returned normally. It records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::ParseError& e) {
            EXPECT_EQ(e.file(), "particles/bad.pex");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            if (c.line > 0) {
                EXPECT_EQ(e.line(), c.line) << e.what();
            }
        }
    }
}

TEST(ParticleDefinitionTest, NeverResolvesEntities) {
    // If lol2 were expanded it would become ten ones, a perfectly readable number, and parse would
    // succeed. An error is therefore the proof that the reference was left alone.
    const char* hostile = R"(<?xml version="1.0"?>
<!DOCTYPE particleEmitterConfig [
  <!ENTITY xxe SYSTEM "file:///etc/hostname">
  <!ENTITY lol "1">
  <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
]>
<particleEmitterConfig>
  <texture name="&xxe;"/>
  <maxParticles value="&lol2;"/>
</particleEmitterConfig>
)";
    try {
        const auto def = ParticleDefinition::parse(hostile, "evil.pex");
        ADD_FAILURE() << "an unexpanded entity is not a number; got maxParticles " << def->maxParticles;
    } catch (const engine::ParseError& e) {
        // The message quotes the reference exactly as it was written, not its expansion.
        EXPECT_NE(std::string(e.what()).find("'&lol2;'"), std::string::npos) << e.what();
    }
    const char* onlyTexture = R"(<!DOCTYPE x [<!ENTITY xxe SYSTEM "file:///etc/hostname">]>
<particleEmitterConfig><texture name="&xxe;"/></particleEmitterConfig>)";
    // A texture name may be any text, so this file parses, and the name holds the five characters
    // of the reference instead of the contents of a file.
    EXPECT_EQ(ParticleDefinition::parse(onlyTexture, "evil.pex")->textureName, "&xxe;");
}

TEST(ParticleDefinitionTest, CapsTheParticleCount) {
    // Must exist before parse runs, or the entry about the reduced count would be missed.
    core::LogCapture log;
    const auto def = ParticleDefinition::parse(
        "<particleEmitterConfig><maxParticles value=\"50000000\"/><particleLifeSpan "
        "value=\"-3\"/></particleEmitterConfig>",
        "big.pex");
    // Values out of range are not errors: 50000000 is cut to the limit with a log entry, and a
    // negative lifespan becomes 0.
    EXPECT_EQ(def->maxParticles, ParticleDefinition::kParticleLimit);
    EXPECT_FLOAT_EQ(def->lifespan, 0);
    EXPECT_TRUE(log.contains("big.pex: maxParticles"));
}

}  // namespace
