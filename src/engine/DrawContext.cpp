/*
 * Turns textures and rectangles into quads of four coloured vertices and queues them on the
 * renderer. The short draw calls fill in the current state and pass it to the explicit forms,
 * which take transform, alpha and blend mode as arguments. Positions are transformed here, so a
 * later state change does not move a quad already queued. Clips live on a stack of their own, and
 * the one in force goes along with each quad.
 */
#include "engine/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

namespace {

SDL_Color vertexColor(Color tint, float alpha) {
    // Premultiplied: the renderer blends with (1, 1 - srcA).
    const float a = std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(tint.a) / 255.0f;
    auto ch = [a](std::uint8_t c) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(c) * a));
    };
    return {ch(tint.r), ch(tint.g), ch(tint.b), static_cast<std::uint8_t>(std::lround(255.0f * a))};
}

// Looks at all four corners, because after a rotation any of them can be the outermost.
Rect boundsOf(Rect r, const Affine& m) {
    const Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.right(), r.y}), m.apply({r.right(), r.bottom()}),
                       m.apply({r.x, r.bottom()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Nothing can show through a fully transparent draw, except in Mask mode, where it clears.
bool invisible(float alpha, Color tint, BlendMode mode) {
    return mode != BlendMode::Mask && (alpha <= 0 || tint.a == 0);
}

}  // namespace

DrawContext::DrawContext(Renderer& renderer, std::shared_ptr<TextureRoot> target)
    : renderer_(renderer), target_(std::move(target)) {}

// Saves transform, alpha, tint and blend mode. Clips are not part of the state, so each pushClip()
// needs its own popClip().
void DrawContext::save() { saved_.push_back(state_); }

void DrawContext::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void DrawContext::translate(float x, float y) {
    // Multiplied on the right, so the step acts in the current local space: from identity,
    // scale(2, 2) and then translate(10, 0) shifts by 20 target pixels.
    state_.transform = state_.transform * Affine::translation(x, y);
}
void DrawContext::scale(float x, float y) { state_.transform = state_.transform * Affine::scaling(x, y); }
void DrawContext::rotate(float degrees) {
    state_.transform = state_.transform * Affine::rotation(degrees * std::numbers::pi_v<float> / 180.0f);
}
void DrawContext::transform(const Affine& by) { state_.transform = state_.transform * by; }

void DrawContext::drawTexture(const Texture& texture, float x, float y) {
    drawSubTexture(texture,
                   Rect{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())},
                   Rect{x, y, static_cast<float>(texture.width()), static_cast<float>(texture.height())},
                   state_.transform, state_.alpha, state_.tint, state_.blendMode);
}

void DrawContext::drawSubTexture(const Texture& texture, float destX, float destY, float srcX, float srcY,
                                 float srcW, float srcH) {
    drawSubTexture(texture, Rect{srcX, srcY, srcW, srcH}, Rect{destX, destY, srcW, srcH}, state_.transform,
                   state_.alpha, state_.tint, state_.blendMode);
}

void DrawContext::fillRect(Color color, float x, float y, float width, float height) {
    fillRect(color, Rect{x, y, width, height}, state_.transform, state_.alpha, state_.blendMode);
}

void DrawContext::drawTexture(const Texture& texture, const Affine& world, float alpha, Color tint,
                              BlendMode mode) {
    const Rect whole{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    // The same rectangle serves as source and destination, so the scale is 1 and the texture's top
    // left corner lands on the origin of `world`.
    drawSubTexture(texture, whole, whole, world, alpha, tint, mode);
}

void DrawContext::drawSubTexture(const Texture& texture, Rect source, Rect dest, const Affine& world,
                                 float alpha, Color tint, BlendMode mode) {
    if (invisible(alpha, tint, mode)) return;
    // Clamp the source to the view; the destination shrinks with it so the pixels keep their scale.
    const float vw = static_cast<float>(texture.width()), vh = static_cast<float>(texture.height());
    const float sx0 = std::clamp(source.x, 0.0f, vw), sy0 = std::clamp(source.y, 0.0f, vh);
    // The lower bound is the clamped start, so a source wholly outside the view comes out empty
    // and is dropped below.
    const float sx1 = std::clamp(source.right(), sx0, vw), sy1 = std::clamp(source.bottom(), sy0, vh);
    if (sx1 <= sx0 || sy1 <= sy0 || source.width <= 0 || source.height <= 0) return;
    // The scale comes from the unclamped sizes. Source x -10, width 30, drawn to x 0, width 60,
    // gives kx = 2; the source is cut to 0..20 and the destination to x 20, width 40.
    const float kx = dest.width / source.width, ky = dest.height / source.height;
    const Rect d{dest.x + (sx0 - source.x) * kx, dest.y + (sy0 - source.y) * ky, (sx1 - sx0) * kx,
                 (sy1 - sy0) * ky};

    const auto& root = texture.root();
    const Rect view = texture.source();
    const float rw = static_cast<float>(std::max(1, root->width())),
                rh = static_cast<float>(std::max(1, root->height()));
    // The source is relative to the view, so the view's offset is added before dividing by the
    // size of the whole root texture.
    const float u0 = (view.x + sx0) / rw, v0 = (view.y + sy0) / rh;
    const float u1 = (view.x + sx1) / rw, v1 = (view.y + sy1) / rh;
    const SDL_Color c = vertexColor(tint, alpha);
    auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 p = world.apply({x, y});
        return SDL_Vertex{{p.x, p.y}, c, {u, v}};
    };
    // Corners run top left, top right, bottom right, bottom left in local space; fillRect() uses
    // the same order.
    const SDL_Vertex quad[4] = {vertex(d.x, d.y, u0, v0), vertex(d.right(), d.y, u1, v0),
                                vertex(d.right(), d.bottom(), u1, v1), vertex(d.x, d.bottom(), u0, v1)};
    renderer_.queueQuad(target_, root.get(), quad, mode, clip());
}

void DrawContext::fillRect(Color color, Rect rect, const Affine& world, float alpha, BlendMode mode) {
    if (invisible(alpha, color, mode) || rect.width <= 0 || rect.height <= 0) return;
    const SDL_Color c = vertexColor(color, alpha);
    auto vertex = [&](float x, float y) {
        const Vec2 p = world.apply({x, y});
        return SDL_Vertex{{p.x, p.y}, c, {0, 0}};
    };
    const SDL_Vertex quad[4] = {vertex(rect.x, rect.y), vertex(rect.right(), rect.y),
                                vertex(rect.right(), rect.bottom()), vertex(rect.x, rect.bottom())};
    // A null texture marks a plain coloured quad, so its texture coordinates stay at zero.
    renderer_.queueQuad(target_, nullptr, quad, mode, clip());
}

void DrawContext::pushClip(Rect rect) { pushClip(rect, state_.transform); }

void DrawContext::pushClip(Rect rect, const Affine& world) {
    Rect r = boundsOf(rect, world);
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        // Overlap of the new box and the clip in force: 80..150 inside 0..100 leaves 80..100.
        // Boxes that do not meet give size zero, not a negative one, and remain a clip, unlike the
        // empty optional.
        const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        const float x1 = std::min(r.right(), c.right()), y1 = std::min(r.bottom(), c.bottom());
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
    clip_ = r;
}

void DrawContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    // Each entry is already intersected with those below it, so the new top can be used as it is.
    clip_ = clips_.empty() ? std::nullopt : std::optional(clips_.back());
}

}  // namespace engine
