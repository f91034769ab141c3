// What sprites draw with: textured quads and filled rectangles on one target, with a state stack
// (transform, alpha, tint, blend mode) and a clip stack.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Entity;
class Renderer;
class Texture;
class TextureRoot;

class DrawContext {
  public:
    struct State {
        Affine transform;
        float alpha = 1;
        Color tint;  // straight colour, multiplied into every draw
        BlendMode blendMode = BlendMode::Normal;
    };

    // Draws onto target, or onto the screen when target is null.
    DrawContext(Renderer& renderer, std::shared_ptr<TextureRoot> target);
    virtual ~DrawContext() = default;
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    [[nodiscard]] Renderer& renderer() const { return renderer_; }
    [[nodiscard]] const std::shared_ptr<TextureRoot>& target() const { return target_; }

    // State stack. restore() without a matching save() is ignored.
    void save();
    void restore();
    [[nodiscard]] const State& state() const { return state_; }
    void setState(const State& state) { state_ = state; }
    void translate(float x, float y);
    void scale(float x, float y);
    void rotate(float degrees);
    void transform(const Affine& by);  // current = current * by
    void setTransform(const Affine& transform) { state_.transform = transform; }
    void multiplyAlpha(float factor) { state_.alpha *= factor; }
    void setAlpha(float alpha) { state_.alpha = alpha; }
    void setTint(Color tint) { state_.tint = tint; }
    void setBlendMode(BlendMode mode) { state_.blendMode = mode; }

    // Draws with the current state; x, y are in the current (local) space.
    void drawTexture(const Texture& texture, float x = 0, float y = 0);
    // Draws the part (srcX, srcY, srcW, srcH) of texture (in its own pixels) at (destX, destY).
    void drawSubTexture(const Texture& texture, float destX, float destY, float srcX, float srcY, float srcW,
                        float srcH);
    // Fills a rectangle with a straight colour (its alpha times the state's).
    void fillRect(Color color, float x, float y, float width, float height);

    // Explicit forms for callers that keep their own world transform.
    void drawTexture(const Texture& texture, const Affine& world, float alpha, Color tint, BlendMode mode);
    void drawSubTexture(const Texture& texture, Rect source, Rect dest, const Affine& world, float alpha,
                        Color tint, BlendMode mode);
    void fillRect(Color color, Rect rect, const Affine& world, float alpha, BlendMode mode);

    // Clip to rect in the current space (its bounding box on the target), intersected with the clip in
    // force. popClip() without a push is ignored.
    void pushClip(Rect rect);
    void pushClip(Rect rect, const Affine& world);
    void popClip();
    // The clip in force in target pixels; none when nothing clips.
    [[nodiscard]] const std::optional<Rect>& clip() const { return clip_; }

    // Draws an entity tree (see drawTree) under the current state.
    void drawEntity(Entity& entity);

  private:
    Renderer& renderer_;
    std::shared_ptr<TextureRoot> target_;
    State state_;
    std::vector<State> saved_;
    std::vector<Rect> clips_;
    std::optional<Rect> clip_;  // clips_.back(), kept ready for every draw
};

}  // namespace engine
