/*
 * Builds small entity trees, draws them into an off-screen texture and compares single pixels read
 * back from it. Plain, filled, image, text and particle sprites are covered, along with what a
 * parent passes down to its children: position, alpha, visibility and clipping. Targets are only a
 * few pixels wide, so each expected colour can be worked out by hand from the sprite's position
 * and size.
 */
#include <gtest/gtest.h>

#include "engine/BitmapFont.h"
#include "engine/DrawTree.h"
#include "engine/EmitterSprite.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/TextSprite.h"
#include "support/HeadlessWindow.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to be declared in Color's own
// namespace. With it, a failed comparison prints a colour instead of raw bytes.
void PrintTo(Color c, std::ostream* os);
}

namespace {

using engine::Color;
using engine::Entity;
using engine::EntityPtr;

// The position is relative to the parent the entity is later added to. The caller receives
// ownership and usually passes it straight to addChild.
EntityPtr fill(const char* name, Color c, float w, float h, float x = 0, float y = 0) {
    auto e = Entity::create(name);
    e->emplace<engine::FillSprite>(c, w, h).setXY(x, y);
    return e;
}

class DrawTreeTest : public ::testing::Test {
  protected:
    // A new target is made for each call, so nothing from an earlier draw remains. The tests rely
    // on untouched pixels reading as all zeros.
    engine::Image draw(Entity& root, int w = 8, int h = 8) {
        auto target = window_.renderer().createRenderTexture(w, h);
        engine::drawTree(root, target->surface());
        return target->readPixels();
    }
    support::HeadlessWindow window_{8, 8};
};

TEST_F(DrawTreeTest, DrawsVisibleSpritesInOrderWithAlphaMultipliedDown) {
    auto root = Entity::create("root");
    auto& back = root->addChild(fill("back", {255, 0, 0, 255}, 8, 8));
    auto& front = back.addChild(fill("front", {0, 0, 255, 255}, 4, 4, 2, 2));
    // Added after back and as large as the target, so it would cover everything if visibility were
    // ignored.
    root->addChild(fill("hidden", {0, 255, 0, 255}, 8, 8)).sprite()->setVisible(false);
    auto& half = root->addChild(Entity::create("half"));
    half.emplace<engine::Sprite>().setAlpha(0.5f);  // a plain sprite draws nothing but passes alpha on
    half.addChild(fill("white", {255, 255, 255, 255}, 1, 1, 7, 0)).sprite()->setAlpha(0.4f);

    auto out = draw(*root);
    EXPECT_EQ(out.pixel(0, 0), (Color{255, 0, 0, 255}));
    EXPECT_EQ(out.pixel(3, 3), (Color{0, 0, 255, 255})) << "children draw over their parent, at its offset";
    // The alphas multiply to 0.2, and 0.2 * 255 = 51 is what the white adds to green and blue; red
    // is already full.
    EXPECT_EQ(out.pixel(7, 0), (Color{255, 51, 51, 255})) << "0.5 * 0.4 = 20 % white over red";

    back.sprite()->setAlpha(0);
    out = draw(*root);
    EXPECT_EQ(out.pixel(3, 3), (Color{0, 0, 0, 0})) << "a transparent parent hides its children";
    // Alpha goes back to 1 first, so that only the visibility flag can hide the subtree in the
    // next check.
    back.sprite()->setAlpha(1);
    back.sprite()->setVisible(false);
    EXPECT_EQ(draw(*root).pixel(3, 3), (Color{0, 0, 0, 0})) << "so does an invisible one";
    (void)front;
}

TEST_F(DrawTreeTest, ClipsTheSubtreeOfAClippedSprite) {
    auto root = Entity::create("root");
    auto& box = root->addChild(fill("box", {255, 0, 0, 255}, 8, 8));
    // The clip rectangle is in the sprite's own coordinates, so this offset of (1, 1) moves it
    // too: its corner (1, 1) falls on target pixel (2, 2).
    box.sprite()->setXY(1, 1);
    box.sprite()->setClip(engine::Rect{1, 1, 3, 2});  // local: target pixels 2..4 x 2..3
    // The offset of -1 cancels the box's position, so the child would fill all 8x8 pixels if it
    // were not clipped. Inside the clip it hides the red of the box.
    box.addChild(fill("child", {0, 255, 0, 255}, 8, 8, -1, -1));
    // A sibling drawn later and outside the rectangle: it shows up only if the clip is lifted
    // after the box's subtree.
    root->addChild(fill("after", {0, 0, 255, 255}, 1, 1, 7, 7));
    const auto out = draw(*root);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
            const Color want = (x == 7 && y == 7) ? Color{0, 0, 255, 255}
                               : inside           ? Color{0, 255, 0, 255}
                                                  : Color{0, 0, 0, 0};
            // A fatal assertion stops at the first wrong pixel instead of reporting up to 64 of
            // them.
            ASSERT_EQ(out.pixel(x, y), want) << x << "," << y;
        }
}

TEST_F(DrawTreeTest, ImageSpriteUsesAnchorScaleTintAndBlendMode) {
    engine::Image pixels(2, 2);
    pixels.fill({255, 255, 255, 255});
    auto texture = window_.renderer().createTexture(pixels);
    auto root = Entity::create("root");
    root->addChild(fill("bg", {100, 100, 100, 255}, 8, 8));
    auto& img = root->addChild(Entity::create("img"));
    auto& sprite = img.emplace<engine::ImageSprite>(texture);
    // The anchor is given in unscaled image pixels. The middle of the 2x2 image is pinned to (4,
    // 4), and scale 2 makes it 4x4 around that point.
    sprite.setAnchor(1, 1).setXY(4, 4).setScale(2);  // covers 2..6
    // Red 0x33 is 51, or 0.2 of 255. Multiplied with the grey of 100 this gives 20 for red, 100
    // for the full green and 0 for blue.
    sprite.setTint(Color::fromRgb(0x33FF00));
    sprite.setBlendMode(engine::BlendMode::Multiply);
    // The natural size ignores the scale of 2.
    EXPECT_EQ(sprite.naturalWidth(), 2);
    const auto out = draw(*root);
    EXPECT_EQ(out.pixel(2, 2), (Color{20, 100, 0, 255}));
    EXPECT_EQ(out.pixel(5, 5), (Color{20, 100, 0, 255}));
    // Pixels (5, 5) and (6, 6) lie on either side of the far edge, as (2, 2) and (1, 1) do at the
    // near one, so an error of one pixel shows.
    EXPECT_EQ(out.pixel(6, 6), (Color{100, 100, 100, 255}));
    EXPECT_EQ(out.pixel(1, 1), (Color{100, 100, 100, 255}));
}

TEST_F(DrawTreeTest, SlicedImageKeepsItsCapsAndStretchesTheMiddle) {
    // Two red columns, two green, two blue. Filtering blends the stretched edges, so each target pixel
    // reads as its strongest channel.
    engine::Image pixels(6, 1);
    for (int x = 0; x < 6; ++x)
        pixels.setPixel(x, 0,
                        x < 2   ? Color{255, 0, 0, 255}
                        : x < 4 ? Color{0, 255, 0, 255}
                                : Color{0, 0, 255, 255});
    auto texture = window_.renderer().createTexture(pixels);
    auto root = Entity::create("root");
    auto& sprite = root->addChild(Entity::create("bar")).emplace<engine::ImageSprite>(texture);
    // The natural width is expected separately because it equals the requested width only when the
    // request can be honoured.
    struct Case {
        float width, caps;
        float natural;
        const char* row;  // r, g, b or . (nothing) per column of the 16-pixel target
    };
    // At width 16 with caps of 2, the middle gets 16 - 4 = 12 green columns. Caps of 3 use up all
    // 6 source columns, so the whole image is stretched by 16 / 6, and the colours change near 5.3
    // and 10.7. Widths of 3 and 0 cannot hold two caps of 2, so the image stays 6 wide.
    const Case cases[] = {
        {16, 2, 16, "rrggggggggggggbb"}, {4, 2, 4, "rrbb............"},  // the middle shrinks to nothing
        {16, 3, 16, "rrrrrggggggbbbbb"},  // no middle left between the caps: it stretches whole
        {3, 2, 6, "rrggbb.........."},    // narrower than its caps: natural size
        {0, 2, 6, "rrggbb.........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, caps " + std::to_string(c.caps));
        // One sprite goes through all cases, so each call must fully replace the previous setting,
        // including the return to natural size.
        sprite.setSlicedWidth(c.width, c.caps);
        EXPECT_EQ(sprite.naturalWidth(), c.natural);
        EXPECT_EQ(sprite.naturalHeight(), 1);
        const auto out = draw(*root, 16, 1);
        std::string row;
        for (int x = 0; x < 16; ++x) {
            const Color p = out.pixel(x, 0);
            // Transparent is tested first, as its channels say nothing. A tie for the strongest
            // channel gives a question mark, which no expected row contains, so it fails the case.
            row += p.a == 0                 ? '.'
                   : p.r > p.g && p.r > p.b ? 'r'
                   : p.g > p.r && p.g > p.b ? 'g'
                   : p.b > p.r && p.b > p.g ? 'b'
                                            : '?';
        }
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(DrawTreeTest, TextSpriteDrawsItsGlyphs) {
    engine::Image page(4, 2);
    page.setPixel(0, 0, {255, 0, 0, 255});
    page.setPixel(1, 0, {255, 0, 0, 255});
    page.setPixel(2, 0, {0, 255, 0, 255});
    auto pageTexture = window_.renderer().createTexture(page);
    // The loader ignores the path and returns the prepared page, on which a is two red pixels and
    // b one green pixel.
    auto font = engine::BitmapFont::parse(
        "common lineHeight=2\npage id=0 file=\"p.png\"\n"
        "char id=97 x=0 y=0 width=2 height=1 xoffset=0 yoffset=1 xadvance=3\n"
        "char id=98 x=2 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
        "t.fnt", [&](const std::string&) { return pageTexture; });
    auto root = Entity::create("root");
    auto& text = root->addChild(Entity::create("text")).emplace<engine::TextSprite>(font, "ab");
    text.setXY(1, 1);
    // The advances 3 and 1 add up to 4; the height is one line of 2.
    EXPECT_EQ(text.naturalWidth(), 4);
    EXPECT_EQ(text.naturalHeight(), 2);
    auto out = draw(*root);
    // The sprite is at (1, 1) and a has a y offset of 1, so its pixels are (1, 2) and (2, 2). Then
    // b starts 3 further on, at (4, 1), and the column between them stays empty because a is only
    // 2 wide.
    EXPECT_EQ(out.pixel(1, 2), (Color{255, 0, 0, 255}));
    EXPECT_EQ(out.pixel(2, 2), (Color{255, 0, 0, 255}));
    EXPECT_EQ(out.pixel(4, 1), (Color{0, 255, 0, 255}));
    EXPECT_EQ(out.pixel(3, 2), (Color{0, 0, 0, 0}));
    text.setText("b\nb");
    EXPECT_EQ(text.naturalHeight(), 4);
    out = draw(*root);
    // The second line begins 2 below the first, at 1 + 2 = 3. Drawing it proves that setText
    // replaces the old layout.
    EXPECT_EQ(out.pixel(1, 3), (Color{0, 255, 0, 255}));
}

TEST_F(DrawTreeTest, EmitterEmitsForItsDurationThenCompletes) {
    auto def = std::make_shared<engine::ParticleDefinition>();
    def->maxParticles = 10;
    def->lifespan = 0.5f;
    def->duration = 0.25f;
    def->startSize = def->endSize = 2;
    engine::Image dot(2, 2);
    dot.fill({255, 255, 255, 255});
    def->texture = window_.renderer().createTexture(dot);
    // Declared before the root, so the generator outlives the emitter that was given it.
    engine::Random random(7);
    auto root = Entity::create("root");
    auto& emitter = root->addChild(Entity::create("emitter")).emplace<engine::EmitterSprite>(def, random);
    emitter.setXY(4, 4);
    int completed = 0;
    emitter.completed.connect([&] { ++completed; });
    // At 20 a second, 0.125 s is worth 2.5 particles, of which 2 appear. The half must be carried
    // over, since the next equal step brings the total to 5 and not 4.
    root->update(0.125f);
    EXPECT_EQ(emitter.particleCount(), 2u) << "20 a second (max / lifespan)";
    EXPECT_NE(draw(*root).pixel(4, 4), (Color{0, 0, 0, 0}));
    root->update(0.125f);
    EXPECT_EQ(emitter.particleCount(), 5u);
    // The emission time of 0.25 s is used up, but no particle has reached its lifespan of 0.5 s
    // yet, so the count stands still.
    root->update(0.125f);
    EXPECT_EQ(emitter.particleCount(), 5u) << "emission over";
    // This step outlasts the lifespan of every particle. Completion needs both the end of emission
    // and the last particle gone, and is signalled once, not on each later update.
    root->update(0.5f);
    root->update(0.1f);
    EXPECT_EQ(emitter.particleCount(), 0u);
    EXPECT_EQ(completed, 1);
    root->update(0.1f);
    EXPECT_EQ(completed, 1);
    // Restarting makes a finished emitter emit again: 0.1 s at 20 a second gives 2.
    emitter.restart();
    root->update(0.1f);
    EXPECT_EQ(emitter.particleCount(), 2u);
}

}  // namespace
