/*
 * Draws into small render textures and the window's screen, reads the pixels back and compares
 * them with exact colours. The fixture gives each test its own headless window and renderer, and
 * the blend and clip tests run tables of cases with a fresh target per row. Colours passed to
 * clear() and fillRect() are straight, while image texels and read-back pixels are premultiplied,
 * so expected values are written premultiplied. The later tests drop and restore the graphics
 * context to see what comes back, then count batched draw calls.
 */
#include <gtest/gtest.h>

#include "engine/DrawContext.h"
#include "engine/RenderError.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "support/HeadlessWindow.h"

using engine::BlendMode;
using engine::Color;
using engine::Image;

namespace engine {
// GoogleTest finds this overload by argument-dependent lookup, so it must sit in the namespace of
// Color. The int{} conversions are needed because a std::uint8_t streams as a character: 65 would
// print as A.
void PrintTo(Color c, std::ostream* os) {
    *os << "(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
}
}  // namespace engine

namespace {

// A solid image of one premultiplied colour.
Image solid(int w, int h, Color premultiplied) {
    // The colour is stored as given, so the caller has to multiply by alpha beforehand: 20 % red
    // is {51, 0, 0, 51}, not {255, 0, 0, 51}.
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, premultiplied);
    return image;
}

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal assertion in SetUp() keeps the test body from running, so a renderer without
        // custom blend modes gives this message instead of a list of wrong pixels.
        ASSERT_TRUE(renderer().supportsBlendModes())
            << "renderer '" << renderer().name()
            << "' cannot do custom blend modes (Mask); these tests need OpenGL";
    }
    engine::Renderer& renderer() { return window_.renderer(); }
    support::HeadlessWindow window_{32, 32};
};

TEST_F(RendererTest, UsesTheOpenGlRenderer) { EXPECT_EQ(renderer().name(), "opengl"); }

struct BlendCase {
    const char* name;
    BlendMode mode;
    Color dst;  // premultiplied, cleared into the target
    Color src;  // premultiplied texel
    Color expected;
};

TEST_F(RendererTest, BlendModesGiveExactPremultipliedResults) {
    // In the first row, src alpha 51 leaves 204/255 of dst: 51 + 200 * 0.8 = 211 and 100 * 0.8 =
    // 80. Multiply gives 200 * 51 / 255 = 40 and keeps the dst alpha. Screen adds src to dst * (1
    // - src) per channel, so green in its first row is 51 + 100 * 0.8 = 131. Mask scales the four
    // channels by src alpha: 200 * 0.2 = 40 and 255 * 0.2 = 51.
    const BlendCase cases[] = {
        {"normal opaque dst", BlendMode::Normal, {200, 100, 50, 255}, {51, 0, 0, 51}, {211, 80, 40, 255}},
        {"normal onto clear", BlendMode::Normal, {0, 0, 0, 0}, {51, 0, 0, 51}, {51, 0, 0, 51}},
        {"add", BlendMode::Add, {100, 50, 20, 255}, {51, 102, 0, 51}, {151, 152, 20, 255}},
        {"add clamps", BlendMode::Add, {200, 200, 200, 200}, {100, 100, 100, 100}, {255, 255, 255, 255}},
        {"multiply opaque", BlendMode::Multiply, {200, 100, 50, 255}, {51, 255, 0, 255}, {40, 100, 0, 255}},
        {"multiply keeps dst alpha",
         BlendMode::Multiply,
         {102, 51, 0, 102},
         {51, 255, 0, 255},
         {20, 51, 0, 102}},
        {"screen lightens by the inverse of src",
         BlendMode::Screen,
         {200, 100, 50, 255},
         {51, 51, 0, 51},
         {211, 131, 50, 255}},
        {"screen scales dst by each channel of src",
         BlendMode::Screen,
         {200, 100, 50, 255},
         {51, 0, 255, 255},
         {211, 100, 255, 255}},
        {"screen onto clear", BlendMode::Screen, {0, 0, 0, 0}, {51, 51, 0, 51}, {51, 51, 0, 51}},
        {"mask scales by src alpha", BlendMode::Mask, {200, 100, 50, 255}, {0, 0, 0, 51}, {40, 20, 10, 51}},
        {"mask with opaque src keeps dst",
         BlendMode::Mask,
         {200, 100, 50, 255},
         {9, 9, 9, 255},
         {200, 100, 50, 255}},
        {"mask with clear src clears", BlendMode::Mask, {200, 100, 50, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target per row keeps the blend mode set further down from reaching the next row's
        // clear or draw.
        auto target = renderer().createRenderTexture(4, 4);
        auto& surface = target->surface();
        // clear() takes straight colour; the dst values above are premultiplied and exactly reachable.
        const Color straight = c.dst.a == 0
                                   ? Color{0, 0, 0, 0}
                                   : Color{static_cast<std::uint8_t>(c.dst.r * 255 / c.dst.a),
                                           static_cast<std::uint8_t>(c.dst.g * 255 / c.dst.a),
                                           static_cast<std::uint8_t>(c.dst.b * 255 / c.dst.a), c.dst.a};
        // An alpha of 0 is handled apart above because the conversion divides by it. Where the
        // division truncates, rounding on the way back makes up for it: 51 at alpha 102 becomes
        // 127, and 127 * 102 / 255 = 50.8 reads back as 51.
        surface.clear(straight);
        ASSERT_EQ(target->readPixels().pixel(1, 1), c.dst) << "set-up of the destination";
        auto source = renderer().createTexture(solid(4, 4, c.src));
        surface.setBlendMode(c.mode);
        surface.drawTexture(*source, 0, 0);
        const Image out = target->readPixels();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) ASSERT_EQ(out.pixel(x, y), c.expected) << "at " << x << "," << y;
    }
}

TEST_F(RendererTest, FillsBlendLikeTexturesAndTakeStraightColours) {
    auto target = renderer().createRenderTexture(2, 2);
    target->surface().clear({200, 100, 50, 255});
    target->surface().setBlendMode(BlendMode::Multiply);
    target->surface().fillRect({51, 255, 0, 255}, 0, 0, 2, 2);
    EXPECT_EQ(target->readPixels().pixel(0, 0), (Color{40, 100, 0, 255}));
    target->surface().setBlendMode(BlendMode::Normal);
    target->surface().fillRect({255, 255, 255, 0}, 0, 0, 2, 2);  // fully transparent: no change
    // Premultiplying turns this fill into {0, 0, 51, 51}; over {40, 100, 0, 255} that leaves 40 *
    // 0.8 = 32, 100 * 0.8 = 80 and 0 + 51 = 51. It covers one pixel, so (1, 1) still shows that
    // the transparent fill changed nothing.
    target->surface().fillRect({0, 0, 255, 51}, 0, 0, 1, 1);     // 20 % blue over it
    const Image out = target->readPixels();
    EXPECT_EQ(out.pixel(0, 0), (Color{32, 80, 51, 255}));
    EXPECT_EQ(out.pixel(1, 1), (Color{40, 100, 0, 255}));
}

TEST_F(RendererTest, TintedCopyFollowsTheMultiplyThenMaskRecipe) {
    // Draw, multiply by a colour, mask by the source: colour S.rgb*C*S.a, alpha S.a*S.a.
    Image src(2, 1);
    src.setPixel(0, 0, {255, 255, 255, 255});
    src.setPixel(1, 0, {102, 102, 102, 102});  // white at 40 %
    auto source = renderer().createTexture(src);
    auto tinted = renderer().createRenderTexture(2, 1);
    auto& s = tinted->surface();
    s.save();
    s.drawTexture(*source, 0, 0);
    s.setBlendMode(BlendMode::Multiply);
    // Multiply leaves the alpha of the drawn copy alone, so the 40 % texel goes from 102 in each
    // channel to {20, 102, 0, 102}. Mask then scales by 102 / 255 once more, giving {8, 41, 0,
    // 41}.
    s.fillRect(Color::fromRgb(0x33FF00), 0, 0, 2, 1);
    s.setBlendMode(BlendMode::Mask);
    s.drawTexture(*source, 0, 0);
    s.restore();
    const Image out = tinted->readPixels();
    EXPECT_EQ(out.pixel(0, 0), (Color{51, 255, 0, 255}));
    EXPECT_EQ(out.pixel(1, 0), (Color{8, 41, 0, 41}));  // 102*0.2*0.4, 102*0.4, alpha 102*0.4
}

struct ClipCase {
    const char* name;
    std::vector<engine::Rect> clips;  // pushed in order, in the surface's space
    engine::Affine transform;
    engine::Rect expectedRed;  // in target pixels
};

TEST_F(RendererTest, ClipRectanglesLimitDrawing) {
    // Rectangles are x, y, width, height. In the nested row, x 1..6 meets 3..8 and y 1..6 meets
    // 0..3, leaving {3, 1, 3, 2}. In the last row the transform doubles and shifts by 1, so {0, 0,
    // 2, 2} lands on {1, 1, 4, 4}.
    const ClipCase cases[] = {
        {"no clip", {}, {}, {0, 0, 8, 8}},
        {"one clip", {{2, 1, 4, 3}}, {}, {2, 1, 4, 3}},
        {"nested clips intersect", {{1, 1, 5, 5}, {3, 0, 5, 3}}, {}, {3, 1, 3, 2}},
        {"disjoint clips draw nothing", {{0, 0, 2, 2}, {4, 4, 2, 2}}, {}, {0, 0, 0, 0}},
        {"clip follows the transform", {{0, 0, 2, 2}}, engine::Affine{2, 0, 0, 2, 1, 1}, {1, 1, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = renderer().createRenderTexture(8, 8);
        auto& s = target->surface();
        s.setTransform(c.transform);
        for (const auto& clip : c.clips) s.pushClip(clip);
        // Back to the identity before the fill: a clip has to stay where the transform put it when
        // it was pushed, while the red fill covers the target in plain pixels.
        s.setTransform({});
        s.fillRect({255, 0, 0, 255}, 0, 0, 8, 8);
        for (std::size_t i = 0; i < c.clips.size(); ++i) s.popClip();
        s.fillRect({0, 0, 255, 255}, 7, 7, 1, 1);  // after popping, nothing clips
        const Image out = target->readPixels();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside = c.expectedRed.contains({static_cast<float>(x), static_cast<float>(y)});
                const Color want = x == 7 && y == 7 ? Color{0, 0, 255, 255}
                                   : inside         ? Color{255, 0, 0, 255}
                                                    : Color{0, 0, 0, 0};
                ASSERT_EQ(out.pixel(x, y), want) << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(RendererTest, SubTexturesAndTransformsPlacePixels) {
    Image atlas(4, 2);
    atlas.setPixel(2, 0, {10, 20, 30, 255});
    atlas.setPixel(3, 0, {40, 50, 60, 255});
    atlas.setPixel(2, 1, {70, 80, 90, 255});
    atlas.setPixel(3, 1, {100, 110, 120, 255});
    auto page = renderer().createTexture(atlas);
    auto part = page->subTexture({2, 0, 2, 2});
    EXPECT_EQ(part->id(), page->id());
    EXPECT_EQ(part->width(), 2);
    EXPECT_EQ(part->readPixels(), atlas.crop(2, 0, 2, 2));
    EXPECT_EQ(page->subTexture({3, 1, 5, 5})->width(), 1) << "clamped to the page";

    auto target = renderer().createRenderTexture(6, 6);
    auto& s = target->surface();
    // The translation comes first so that the turn is about (4, 1). Texel (0, 1) spans v from 1 to
    // 2 and so fills x from 2 to 3 in row 1, which is pixel (2, 1).
    s.translate(4, 1);
    s.rotate(90);  // x axis now points down: (u, v) lands at (4 - v, 1 + u)
    s.drawTexture(*part, 0, 0);
    const Image out = target->readPixels();
    EXPECT_EQ(out.pixel(3, 1), (Color{10, 20, 30, 255}));
    EXPECT_EQ(out.pixel(3, 2), (Color{40, 50, 60, 255}));
    EXPECT_EQ(out.pixel(2, 1), (Color{70, 80, 90, 255}));
    EXPECT_EQ(out.pixel(2, 2), (Color{100, 110, 120, 255}));
}

TEST_F(RendererTest, ContextLossKeepsIdsAndSizesAndReuploadsSavedTextures) {
    Image pixels(3, 2);
    for (int i = 0; i < 6; ++i) pixels.setPixel(i % 3, i / 3, {static_cast<std::uint8_t>(i * 40), 7, 9, 255});
    auto image = renderer().createTexture(pixels);
    auto saved = renderer().createRenderTexture(5, 4);
    saved->surface().fillRect({0, 255, 0, 255}, 1, 1, 2, 2);
    renderer().saveTexture(*saved);
    auto unsaved = renderer().createRenderTexture(2, 2);
    unsaved->surface().fillRect({255, 0, 0, 255}, 0, 0, 2, 2);
    const Image savedBefore = saved->readPixels();
    const auto ids = std::vector{image->id(), saved->id(), unsaved->id()};
    // createTexture() registers `image` by itself, while a render texture counts after
    // saveTexture(); `unsaved` is left out, hence 2.
    EXPECT_EQ(renderer().restorableCount(), 2u);

    std::vector<std::string> events;
    // The handlers record canRender() as they see it: already false when the loss is announced,
    // already true when the restoration is.
    renderer().contextLost.connect(
        [&] { events.push_back("lost:" + std::to_string(renderer().canRender())); });
    renderer().contextRestored.connect(
        [&] { events.push_back("restored:" + std::to_string(renderer().canRender())); });

    renderer().loseContext();
    EXPECT_FALSE(renderer().canRender());
    EXPECT_THROW((void)image->readPixels(), engine::RenderError);
    renderer().screen().fillRect({255, 0, 0, 255}, 0, 0, 4, 4);  // dropped, not a crash
    // A texture may be made while there is no context; its pixels must be kept until
    // restoreContext() can upload them.
    auto madeWhileLost = renderer().createTexture(pixels);
    renderer().restoreContext();

    EXPECT_EQ(events, (std::vector<std::string>{"lost:0", "restored:1"}));
    EXPECT_EQ((std::vector{image->id(), saved->id(), unsaved->id()}), ids);
    EXPECT_EQ(saved->width(), 5);
    EXPECT_EQ(saved->height(), 4);
    EXPECT_EQ(image->readPixels(), pixels);
    EXPECT_EQ(saved->readPixels(), savedBefore);
    EXPECT_EQ(madeWhileLost->readPixels(), pixels);
    EXPECT_EQ(unsaved->readPixels(), Image(2, 2)) << "an unsaved render texture comes back transparent";
    unsaved->surface().fillRect({255, 0, 0, 255}, 0, 0, 1, 1);  // and can be drawn into again
    EXPECT_EQ(unsaved->readPixels().pixel(0, 0), (Color{255, 0, 0, 255}));
}

TEST_F(RendererTest, RestoreRegistryFollowsTheTexturesLife) {
    auto rt = renderer().createRenderTexture(3, 3);
    rt->surface().fillRect({255, 255, 255, 255}, 0, 0, 3, 3);
    renderer().saveTexture(*rt);
    rt->surface().clear({0, 0, 255, 255});
    renderer().saveTexture(*rt);  // the later copy wins
    EXPECT_TRUE(renderer().isRestorable(*rt));
    renderer().resetContext();
    EXPECT_EQ(rt->readPixels().pixel(2, 2), (Color{0, 0, 255, 255}));

    // Forgetting drops the saved copy but not the texture: `rt` can still be read, and comes back
    // transparent from the next reset.
    renderer().forgetTexture(*rt);
    EXPECT_FALSE(renderer().isRestorable(*rt));
    const auto before = renderer().restorableCount();
    {
        auto temp = renderer().createTexture(solid(2, 2, {1, 2, 3, 255}));
        EXPECT_EQ(renderer().restorableCount(), before + 1);
    }
    EXPECT_EQ(renderer().restorableCount(), before) << "a disposed texture leaves the registry";
    renderer().resetContext();
    EXPECT_EQ(rt->readPixels().pixel(0, 0), (Color{0, 0, 0, 0}));
}

TEST_F(RendererTest, DeviceResetEventRestoresTextures) {
    auto image = renderer().createTexture(solid(2, 2, {9, 8, 7, 255}));
    int restored = 0;
    renderer().contextRestored.connect([&] { ++restored; });
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_TRUE(renderer().handleEvent(event));
    // An unrelated event must be reported as not handled and must not restore again, so the
    // counter stays at 1.
    event.type = SDL_KEYDOWN;
    EXPECT_FALSE(renderer().handleEvent(event));
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(image->readPixels().pixel(1, 1), (Color{9, 8, 7, 255}));
}

TEST_F(RendererTest, BatchesConsecutiveQuadsOfOneTexture) {
    auto tex = renderer().createTexture(solid(2, 2, {255, 255, 255, 255}));
    auto& screen = renderer().beginFrame();
    for (int i = 0; i < 100; ++i) screen.drawTexture(*tex, static_cast<float>(i % 10), 0);
    screen.fillRect({255, 0, 0, 255}, 0, 0, 1, 1);
    screen.drawTexture(*tex, 0, 0);
    // Stats are read after flush(), since the last run of quads may still be waiting. The 100
    // quads of one texture form one call; the fill breaks the run, so the same texture afterwards
    // needs another: 3 calls for 102 quads.
    renderer().flush();
    EXPECT_EQ(renderer().stats().quads, 102u);
    EXPECT_EQ(renderer().stats().drawCalls, 3u);
    const Image shot = renderer().readScreen();
    EXPECT_EQ(shot.width(), 32);
    // White shows that the order was kept: the last textured quad lies over the red fill, although
    // it shares its texture with the first batch.
    EXPECT_EQ(shot.pixel(0, 0), (Color{255, 255, 255, 255}));
    EXPECT_EQ(shot.pixel(20, 20), (Color{0, 0, 0, 255}));
    renderer().endFrame();
}

}  // namespace
