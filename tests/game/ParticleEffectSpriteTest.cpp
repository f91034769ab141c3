// The worlds' ambient particle effects on the real packs: each class in its layer, none without a class
// or for a class the game lacks, no crash for a missing or damaged definition file, and the bubble
// trails of moving creatures (where they start, how many bubbles, how long they live).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/AssetPack.h"
#include "engine/Entity.h"
#include "engine/FileAsset.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/ParticleEffectSprite.h"
#include "game/World.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Every test works on world 0 in the same order: set the effect class in the worlds config, show
// the world, then inspect the effectSprite that showing it produced. Trails are driven by writing
// a creature's x or y directly and running a frame.
class ParticleEffectSpriteTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        // The base SetUp has to come first, then the stored worlds become a single empty record,
        // so a test finds no creatures except those it adds itself.
        GameBootTest::SetUp();
        doc()["worlds"] = Json::array({World::emptyRecord()});
    }
    static void setEffectClass(const Json& name) { GameContext::gWorldsConfig()[0]["effect_class"] = name; }
    // Pieces are found by entity name among the children of the entity that owns the background.
    // The pointers are raw and hold just as long as the pieces do, so a test that outlives a piece
    // keeps a handle instead.
    static std::vector<engine::Entity*> trailPieces(const World& w) {
        std::vector<engine::Entity*> out;
        for (engine::Entity* e : w.bg->owner()->children())
            if (e->name() == "trail_piece") out.push_back(e);
        return out;
    }
    // The piece must carry a ParticleEffectSprite, since the cast result is dereferenced without a
    // check.
    static ParticleEffectSprite& pieceSprite(engine::Entity& piece) {
        return *dynamic_cast<ParticleEffectSprite*>(piece.sprite());
    }
    // A bubbles world with one creature that stands still unless a test moves it.
    Creature& stillCreatureInBubbles() {
        setEffectClass("BubblesParticlesSprite");
        World& w = boot_->showWorld(0);
        Creature* c = w.addCreature(0.5, 0.6, 0, true);
        game().frames(1);
        // Left running, the creature's own animations could change x and y, and the distances the
        // tests set by hand would no longer be exact.
        c->removeAnimations();
        return *c;
    }
    // The bootstrap pack with one definition file replaced (or taken out when `text` is empty).
    static void replaceBootstrapFile(const std::string& file, const std::string& text) {
        // The replacement is built in a new pack, leaving the current one as it is. Calls stack
        // up: after "leaf.pex" was taken out, the next call copies a pack without it and adds the
        // new text, and a later call skips that version before adding its own.
        auto copy = std::make_shared<engine::AssetPack>("bootstrap");
        const auto& original = *GameContext::bootstrapPack;
        for (const std::string& name : original.textureNames())
            copy->addTexture(name, original.texture(name));
        for (const std::string& name : original.fileNames())
            if (name != file) copy->addFile(*original.file(name));
        if (!text.empty())
            copy->addFile(engine::FileAsset{file, std::vector<std::uint8_t>(text.begin(), text.end())});
        // Assigned last, because `original` refers to the pack this pointer holds until now.
        GameContext::bootstrapPack = copy;
    }
};

TEST_F(ParticleEffectSpriteTest, EachEffectClassStandsInItsLayer) {
    struct Case {
        const char* className;
        bool front;
        bool trails;
    };
    const Case cases[] = {
        {"LeafParticlesSprite", true, false},
        {"SnowParticlesSprite", true, false},
        {"StarsParticlesSprite", false, false},
        {"BubblesParticlesSprite", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        setEffectClass(c.className);
        World& w = boot_->showWorld(0);
        ASSERT_NE(w.effectSprite, nullptr);
        // The sprite's entity hangs directly under its layer, so the parent tells front from back.
        const engine::Entity* layer = w.effectSprite->owner()->parent();
        EXPECT_EQ(layer, c.front ? w.frontEntity() : w.backEntity());
        EXPECT_EQ(w.effectSprite->hasCreatureMovingEffect, c.trails);
        EXPECT_NE(w.effectSprite->definition()->texture, nullptr);
        game().advanceSeconds(2);
        EXPECT_GT(w.effectSprite->particleCount(), 0u) << "the effect shows particles";
    }
}

TEST_F(ParticleEffectSpriteTest, NoEffectWithoutAClassTheGameHas) {
    struct Case {
        Json className;
        const char* logged;  // null: nothing to report
    };
    // A null class is a valid setting for a world without an effect and must stay silent, while an
    // unknown name must be reported.
    const Case cases[] = {{Json(), nullptr}, {Json("FireworksParticlesSprite"), "FireworksParticlesSprite"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.dump());
        setEffectClass(c.className);
        // The capture has to exist before showWorld, which is where the error is logged.
        core::LogCapture log;
        World& w = boot_->showWorld(0);
        EXPECT_EQ(w.effectSprite, nullptr);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged, core::LogLevel::Error));
            EXPECT_TRUE(log.contains("world 0", core::LogLevel::Error)) << "the error names the world";
        }
        Creature* creature = w.addCreature(0.3, 0.6, 0, true);
        game().frames(1);
        // A tenth of the width is well beyond the 0.03 that leaves a piece in a bubbles world, so
        // an empty result comes from the missing effect and not from too short a move.
        creature->x = creature->x + 0.1f * static_cast<float>(Consts::WIDTH);
        game().frames(2);
        EXPECT_TRUE(trailPieces(w).empty()) << "its creatures leave no trails";
    }
}

TEST_F(ParticleEffectSpriteTest, AMissingOrDamagedDefinitionGivesNoEffectAndALoggedError) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"missing", ""},
        {"not xml", "garbage <<<"},
        {"a foreign root", "<?xml version=\"1.0\"?><emitter/>"},
        {"a value that is no number",
         "<particleEmitterConfig><speed value=\"fast\"/></particleEmitterConfig>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the class's static state before the file is swapped, so nothing kept from an
        // earlier case can stand in for the definition under test.
        ParticleEffectSprite::resetStatics();
        replaceBootstrapFile("leaf.pex", c.text);
        setEffectClass("LeafParticlesSprite");
        core::LogCapture log;
        World& w = boot_->showWorld(0);
        EXPECT_EQ(w.effectSprite, nullptr);
        EXPECT_TRUE(log.contains("leaf.pex", core::LogLevel::Error));
        // The world must also keep running its frames without an effect.
        game().advanceSeconds(0.5);
    }
}

TEST_F(ParticleEffectSpriteTest, ACreatureLeavesATrailPieceOnlyOnceItHasMovedFarEnough) {
    Creature& c = stillCreatureInBubbles();
    World& w = *c.world();
    const float width = static_cast<float>(Consts::WIDTH);
    const float startX = c.x, startY = c.y;
    const int sharedMax = w.effectSprite->definition()->maxParticles;
    ASSERT_FLOAT_EQ(c.lastX, startX) << "the trail point starts where the creature was placed";
    ASSERT_FLOAT_EQ(c.lastY, startY);

    // A hundredth of the width is too short for a piece and must leave the trail point where it
    // was.
    c.x = startX + 0.01f * width;
    game().frames(1);
    EXPECT_TRUE(trailPieces(w).empty());

    // Distance counts from the trail point, not from the previous frame: this step adds 0.02 of
    // the width, and the piece still appears at startX, 0.03 away.
    c.x = startX + 0.03f * width;
    game().frames(1);
    const auto pieces = trailPieces(w);
    ASSERT_EQ(pieces.size(), 1u);
    // The piece stands at the point the creature left, on the screen whatever the background's scale.
    const ParticleEffectSprite& piece = pieceSprite(*pieces[0]);
    // Piece and creature have different local spaces, so both points are converted to view
    // coordinates and compared within half a unit.
    const engine::Vec2 at = piece.localToView({piece.emitX, piece.emitY});
    const engine::Vec2 left = w.localToView({startX, startY});
    EXPECT_NEAR(at.x, left.x, 0.5f);
    EXPECT_NEAR(at.y, left.y, 0.5f);
    EXPECT_FLOAT_EQ(c.lastX, c.x) << "the trail point moves to where it stands";
    EXPECT_FLOAT_EQ(c.lastY, c.y);
    EXPECT_EQ(piece.definition()->maxParticles, 2);
    EXPECT_EQ(w.effectSprite->definition()->maxParticles, sharedMax)
        << "a piece tunes its own copy, never the definition the world's effect shares";
}

TEST_F(ParticleEffectSpriteTest, ATrailPieceShowsTwoBubblesForOneSecondAndGoesAfterFour) {
    Creature& c = stillCreatureInBubbles();
    World& w = *c.world();
    // A move along y alone is enough to leave a piece, here 0.03 of the height.
    c.y = c.y - 0.03f * static_cast<float>(Consts::HEIGHT);
    game().frames(1);
    ASSERT_EQ(trailPieces(w).size(), 1u);
    // The handle yields null once the entity is gone, which lets the last check ask about a
    // removed piece.
    const core::Handle<engine::Entity> piece = trailPieces(w)[0]->handle();
    game().frames(1);
    EXPECT_EQ(pieceSprite(*piece.get()).particleCount(), 2u) << "both bubbles leave in the first frame";
    game().advanceSeconds(0.9);
    ASSERT_NE(piece.get(), nullptr);
    EXPECT_EQ(pieceSprite(*piece.get()).particleCount(), 2u);
    // About 1.1 s after the piece appeared: its bubbles are gone but the entity remains.
    game().advanceSeconds(0.2);
    ASSERT_NE(piece.get(), nullptr);
    EXPECT_EQ(pieceSprite(*piece.get()).particleCount(), 0u) << "the bubbles vanish after a second";
    // The waits add up to about 3.9 s here and 4.1 s after the next one, so the two checks close
    // in on the four-second removal from both sides.
    game().advanceSeconds(2.8);
    EXPECT_NE(piece.get(), nullptr);
    game().advanceSeconds(0.2);
    EXPECT_EQ(piece.get(), nullptr) << "the piece is removed after four seconds";
}

}  // namespace
}  // namespace plimora
