/*
 * Plays numbered picture sequences from a small atlas built in SetUp and checks the frames shown
 * and the signals fired. make() puts a sprite under the root and records its signals in frames,
 * loops and finishes. The tests then move time on with game.frames(count, seconds) and compare the
 * records. Since a picture's x in the page follows from its frame number, the shown texture itself
 * tells which frame is up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/KitFixture.h"
#include "engine/Entity.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

class PngSequenceImageSpriteTest : public kit::KitTest {
  protected:
    // An atlas with "egg_fx00".."egg_fx11" (frame i at x = 4 i), "spin0".."spin3" and "hole0", "hole1",
    // "hole3" (frame 2 missing).
    void SetUp() override {
        kit::KitTest::SetUp();
        auto pack = newPack();
        pack->addTexture("page", texture(64, 16, {255, 255, 255, 255}));
        std::string xml = "<TextureAtlas imagePath=\"page.png\">\n";
        const auto add = [&](const std::string& name, int x) {
            xml +=
                "<sprite n=\"" + name + ".png\" x=\"" + std::to_string(x) + "\" y=\"0\" w=\"4\" h=\"4\"/>\n";
        };
        // Two-digit numbers here and one-digit numbers below let the tests check that the sprite
        // finds out the digit count by itself.
        for (int i = 0; i < 12; ++i) add("egg_fx" + Helpers::addZeros(i, 2), 4 * i);
        for (int i = 0; i < 4; ++i) add("spin" + std::to_string(i), 4 * i);
        for (int i : {0, 1, 3}) add("hole" + std::to_string(i), 4 * i);
        kit::addFile(*pack, "assets0.xml", xml + "</TextureAtlas>");
        atlas = std::make_unique<TexturePackerAssetPack>(pack, "assets{n}.xml");
    }

    // For plays, 1 runs the sequence once, -1 loops without end and 0 waits for playMovie().
    PngSequenceImageSprite& make(const std::string& name, int plays, int fps = 12,
                                 std::uint32_t tint = 0xFFFFFF) {
        auto e = engine::Entity::create(name);
        auto& s = e->emplace<PngSequenceImageSprite>(name, plays, fps, atlas.get(), tint);
        root().addChild(std::move(e));
        // Connected after the constructor has already shown frame 0, so a recording starts with
        // frame 1.
        s.onFrameChanged.connect([this](int f) { frames.push_back(f); });
        s.onLoopFinish.connect([this] { ++loops; });
        s.onPlaysFinish.connect([this] { ++finishes; });
        return s;
    }
    static int shownFrame(const PngSequenceImageSprite& s) {
        return static_cast<int>(s.texture()->source().x) / 4;
    }

    std::unique_ptr<TexturePackerAssetPack> atlas;
    std::vector<int> frames;
    int loops = 0, finishes = 0;
};

TEST_F(PngSequenceImageSpriteTest, PlaysOnceAndRestsOnTheLastFrame) {
    auto& s = make("egg_fx", 1);
    EXPECT_EQ(s.digits(), 2);
    EXPECT_EQ(shownFrame(s), 0);
    // One step is one frame at 12 frames a second. Eleven steps reach frame 11, but the loop
    // counts as finished only when that frame's own time is over, hence 0 loops below.
    game.frames(11, 1.0f / 12);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(loops, 0);
    // The first of these steps ends the play; the other four show that nothing more is fired or
    // changed.
    game.frames(5, 1.0f / 12);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(shownFrame(s), 11);
    EXPECT_EQ(s.plays, 0);
    // A replay shows frames 1 to 11 and stops on the last again.
    frames.clear();
    s.playMovie();
    game.frames(14, 1.0f / 12);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(shownFrame(s), 11);
}

TEST_F(PngSequenceImageSpriteTest, LoopsForeverAndAdvancesOneFramePerUpdate) {
    auto& s = make("spin", -1);
    EXPECT_EQ(s.digits(), 1);
    game.frames(9, 1.0f / 12);
    // Four frames wrap at the fourth and eighth step, which makes two loops. On a wrap frame 0 is
    // reported, unlike at the start.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(finishes, 0);
    // A long update advances one frame only; the rest stays gathered for the next updates.
    frames.clear();
    // Half a second is worth six frames at this rate. One is shown now, and the three updates of
    // zero length below each take another from what is left.
    game.frames(1, 0.5f);
    EXPECT_EQ(frames.size(), 1u);
    game.frames(3, 0.0f);
    EXPECT_EQ(frames.size(), 4u);
}

TEST_F(PngSequenceImageSpriteTest, StoppedUntilPlayMovieAndAGapEndsTheSequence) {
    auto& s = make("hole", 0);
    game.frames(10, 1.0f / 12);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(shownFrame(s), 0);
    s.playMovie();
    game.frames(4, 1.0f / 12);
    // Frame 2 is missing, so the sequence is frames 0 and 1, and the picture numbered 3 is never
    // reached.
    EXPECT_EQ(frames, (std::vector<int>{1}));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(shownFrame(s), 1);
}

TEST_F(PngSequenceImageSpriteTest, RefusesMissingFramesAndBadRates) {
    try {
        make("nothing", 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Missing texture nothing");
    }
    EXPECT_THROW(make("spin", 1, 0), std::invalid_argument);
    EXPECT_THROW(make("spin", 1, -24), std::invalid_argument);
    auto& s = make("spin", -1, 24);
    EXPECT_FALSE(s.setFramesPerSec(0));
    // A refused rate leaves the one in force untouched.
    EXPECT_EQ(s.framesPerSec(), 24);
    EXPECT_TRUE(s.setFramesPerSec(6));
}

TEST_F(PngSequenceImageSpriteTest, UsesTheDefaultLibraryWhenGivenNone) {
    // The default library is static and shared by all tests, so this test needs it unset at the
    // start. It must also clear it at the end, because the last function set captures this
    // fixture, which is destroyed after the test.
    ASSERT_FALSE(PngSequenceImageSprite::defaultLibrary);
    EXPECT_THROW(PngSequenceImageSprite("spin"), std::runtime_error);
    PngSequenceImageSprite::defaultLibrary = [] { return static_cast<TexturePackerAssetPack*>(nullptr); };
    EXPECT_THROW(PngSequenceImageSprite("spin"), std::runtime_error);
    PngSequenceImageSprite::defaultLibrary = [this] { return atlas.get(); };
    PngSequenceImageSprite s("spin");
    EXPECT_EQ(s.digits(), 1);
    PngSequenceImageSprite::defaultLibrary = nullptr;
}

TEST_F(PngSequenceImageSpriteTest, TintedFramesAreRestorableCopiesReleasedWithTheSprite) {
    const std::size_t before = renderer().restorableCount();
    auto& s = make("spin", -1, 12, 0x00FF00);
    EXPECT_TRUE(s.hasTint());
    // Four steps show frames 1, 2, 3 and 0, so every frame has been tinted once and four copies
    // are registered.
    game.frames(4, 1.0f / 12);
    auto shown = s.texture();
    ASSERT_TRUE(shown);
    // A tinted frame has a texture of its own instead of a rectangle in the atlas page.
    EXPECT_NE(shown->root(), atlas->getTexture("spin0")->root());
    EXPECT_TRUE(renderer().isRestorable(*shown));
    EXPECT_EQ(renderer().restorableCount(), before + 4);
    // Each frame is tinted once: a second loop makes no new copies.
    game.frames(4, 1.0f / 12);
    EXPECT_EQ(renderer().restorableCount(), before + 4);
    const std::weak_ptr<engine::Texture> watch = shown;
    // The test's own reference has to go first, or it would keep the texture alive and the weak
    // pointer could not expire.
    shown.reset();
    s.owner()->dispose();
    game.frames(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(renderer().restorableCount(), before) << "copies leave the restore registry with the sprite";
    // White means no tint.
    EXPECT_FALSE(make("spin", -1, 12, 0xFFFFFF).hasTint());
}

}  // namespace
}  // namespace plimora
