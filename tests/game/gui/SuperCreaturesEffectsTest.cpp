// The activation cut-scenes on the played scene: each plays 3.4 s with its creature's own look and
// sound, later activations wait their turn, presses go through to the bars, and a creature without a
// cut-scene of its own is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "additions/PngSequenceImageSprite.h"
#include "engine/Entity.h"
#include "game/GameContext.h"
#include "game/gui/SuperCreaturesEffects.h"
#include "game/gui/SuperCreaturesFixture.h"

namespace plimora {
namespace {

class SuperCreaturesEffectsTest : public SuperCreaturesFixture {
  protected:
    static constexpr float kStep = 0.1f;

    SuperCreaturesEffects& effects() {
        return *game().require("super_creatures_effects").get<SuperCreaturesEffects>();
    }
    // The cut-scene on screen (its backdrop), or null.
    engine::Entity* shownScene() { return game().find("super_creature_cut_scene"); }
    PngSequenceImageSprite& part(const char* frames) {
        return *static_cast<PngSequenceImageSprite*>(game().require(frames).sprite());
    }
    // The effect animation of the scene on screen: "Superpobbo0" N "_fx".
    PngSequenceImageSprite* shownEffect() {
        engine::Entity* scene = shownScene();
        if (!scene) return nullptr;
        for (engine::Entity* child : game().require("Superpobbos_fx_bg").children())
            if (child->name().rfind("Superpobbo0", 0) == 0)
                return static_cast<PngSequenceImageSprite*>(child->sprite());
        return nullptr;
    }
    // Coarse frames: the scenes last seconds.
    void advance(double seconds) { game().frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
    void buyAll() {
        for (const auto& [id, index] : SuperCreaturesEffects::nameToIndexMap) setRecord(id, {});
    }
};

TEST_F(SuperCreaturesEffectsTest, ActivationsPlayOneAfterTheOtherEachWithItsOwnLookAndSound) {
    buyAll();
    startPlay();
    struct Expected {
        const char* id;
        const char* effect;
        std::uint32_t colour;
        engine::BlendMode blend;
        float alpha;
        const char* sound;
    };
    // In the order of the presses, which is the bar's.
    const std::vector<Expected> expected = {
        {"higher_creatures_in_eggs", "Superpobbo01_fx", 0xFF4E00, engine::BlendMode::Screen, 0.7f,
         "superpobbo_omegasus"},
        {"shorter_eggs_time", "Superpobbo05_fx", 0xB544A6, engine::BlendMode::Add, 1.0f,
         "superpobbo_kappatron"},
        {"auto_merge", "Superpobbo02_fx", 0x30E886, engine::BlendMode::Screen, 0.7f, "superpobbo_omicron"},
        {"shorter_present_time", "Superpobbo04_fx", 0x59D2FF, engine::BlendMode::Screen, 0.7f,
         "superpobbo_zetarion"},
        {"multiply_coins", "Superpobbo03_fx", 0xFFC365, engine::BlendMode::Screen, 0.7f,
         "superpobbo_alphazoid"},
    };
    forgetSounds();
    // Every press after the first lands on the bar through the dimmed screen of the first cut-scene.
    for (const Expected& e : expected) {
        tapOn(indicator(e.id));
        EXPECT_EQ(creature(e.id).status.get(), "active") << e.id;
    }
    EXPECT_TRUE(effects().running());
    EXPECT_EQ(effects().queued(), expected.size() - 1);

    for (std::size_t k = 0; k < expected.size(); ++k) {
        const Expected& e = expected[k];
        SCOPED_TRACE(e.id);
        // The middle of the scene's 3.4 s: the first started with the first press.
        advance(k == 0 ? 1.6 : 3.4);
        ASSERT_NE(shownScene(), nullptr);
        if (k == 0) screenshot("activation_cut_scene.png");
        EXPECT_EQ(shownScene()->parent(), game().find("super_creatures_effects"));
        EXPECT_EQ(shownScene()->sprite()->alpha, 1.0f);
        EXPECT_FALSE(shownScene()->sprite()->pointerEnabled());
        EXPECT_EQ(part("Superpobbos_fx_bg").tintColor(), e.colour);
        EXPECT_EQ(part("Superpobbos_fx_overlay").tintColor(), e.colour);
        PngSequenceImageSprite* effect = shownEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->assetName, e.effect);
        EXPECT_FALSE(effect->hasTint());
        EXPECT_EQ(effect->blendMode(), e.blend);
        EXPECT_EQ(effect->alpha, e.alpha);
        EXPECT_TRUE(soundAsked(e.sound));
        // The next one's sound waits for its own scene.
        if (k + 1 < expected.size()) {
            EXPECT_FALSE(soundAsked(expected[k + 1].sound));
        }
        EXPECT_EQ(game().find("super_creatures_effects")->childCount(), 1u) << "one scene at a time";
    }
    advance(1.9);
    EXPECT_EQ(shownScene(), nullptr);
    EXPECT_FALSE(effects().running());
    EXPECT_EQ(effects().queued(), 0u);
}

TEST_F(SuperCreaturesEffectsTest, AScenesFadesSpanItsThreeAndAHalfSecondsAndLetPressesThrough) {
    revealAnyCreature();
    setRecord("auto_merge", {});
    setRecord("shorter_eggs_time", {.status = "cooking", .fill = 0.5});
    startPlay();
    tapOn(indicator("auto_merge"));
    game().frames(1);
    ASSERT_NE(shownScene(), nullptr);
    engine::Sprite& backdrop = *shownScene()->sprite();
    // It covers the layout exactly.
    EXPECT_FLOAT_EQ(backdrop.x - backdrop.anchorX, 0);
    EXPECT_FLOAT_EQ(backdrop.y - backdrop.anchorY, 0);
    EXPECT_EQ(backdrop.naturalWidth(), static_cast<float>(Consts::WIDTH));
    EXPECT_EQ(backdrop.naturalHeight(), static_cast<float>(Consts::HEIGHT));
    EXPECT_LT(backdrop.alpha, 0.2f);
    game().advanceSeconds(0.25);
    EXPECT_EQ(backdrop.alpha, 1.0f);
    // A press on the dimmed screen reaches the indicator below it.
    tapOn(indicator("shorter_eggs_time"));
    game().advanceSeconds(0.4);
    EXPECT_EQ(topPopupId(), "remaining");
    game().back();
    game().advanceSeconds(2.6);
    ASSERT_NE(shownScene(), nullptr);
    EXPECT_LT(backdrop.alpha, 1.0f) << "fading out over the last 0.2 s";
    game().advanceSeconds(0.15);
    EXPECT_EQ(shownScene(), nullptr);
    EXPECT_FALSE(effects().running());
}

TEST_F(SuperCreaturesEffectsTest, ACreatureWithoutACutSceneIsSkippedAndTheNextOnePlays) {
    platform::Json stranger = GameContext::gSuperCreaturesConfig()[0];
    stranger["id"] = "stranger";
    stranger["index"] = 5;
    GameContext::gSuperCreaturesConfig().push_back(stranger);
    setRecord("stranger", {});
    setRecord("multiply_coins", {});
    startPlay();
    creature("stranger").activate();
    game().frames(2);
    EXPECT_EQ(creature("stranger").status.get(), "active") << "the creature works; only its show is missing";
    EXPECT_EQ(shownScene(), nullptr);
    EXPECT_FALSE(effects().running());
    EXPECT_EQ(effects().queued(), 0u);

    creature("multiply_coins").activate();
    game().frames(2);
    ASSERT_NE(shownScene(), nullptr);
    EXPECT_EQ(shownEffect()->assetName, "Superpobbo03_fx");
}

TEST_F(SuperCreaturesEffectsTest, WithSoundEffectsOffTheSceneAndThePressAreSilent) {
    doc()["isSfxOn"] = false;
    setRecord("higher_creatures_in_eggs", {});
    startPlay();
    forgetSounds();
    tapOn(indicator("higher_creatures_in_eggs"));
    advance(1);
    ASSERT_NE(shownScene(), nullptr);
    EXPECT_FALSE(soundAsked("superpobbo_omegasus"));
    EXPECT_FALSE(soundAsked("activate_super_pobbo"));
}

}  // namespace
}  // namespace plimora
