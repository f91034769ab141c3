// Base sprite: transform, alpha, tint, blend mode, clip and pointer hit-testing. Drawn by subclasses.
#pragma once

#include <optional>
#include <string_view>

#include "core/Signal.h"
#include "engine/AnimatedFloat.h"
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/PointerEvent.h"

namespace engine {

class DrawContext;
class Entity;

// Stored under the key "Sprite" whatever the subclass, so `entity.sprite()` finds it.
// Local transform: translate(x, y) * rotate(rotation, degrees clockwise on screen) * scale *
// translate(-anchor): the anchor is the point of the sprite's own box [0, naturalWidth] x [0, naturalHeight]
// placed at (x, y).
class Sprite : public Component {
  public:
    Sprite();

    [[nodiscard]] std::string_view name() const final { return "Sprite"; }

    AnimatedFloat x, y;
    AnimatedFloat rotation;  // degrees
    AnimatedFloat scaleX, scaleY;
    AnimatedFloat anchorX, anchorY;
    AnimatedFloat alpha;  // multiplied down the tree when drawn

    // The pointer signals; a sprite hears presses on itself and on any of its descendants (bubbling).
    core::Signal<const PointerEvent&> pointerDown, pointerMove, pointerUp;
    // The pointer came over this sprite or one of its descendants / left them. Sent before the
    // down or move that caused it. A touch release does not send pointerOut: the next press elsewhere does.
    core::Signal<const PointerEvent&> pointerIn, pointerOut;

    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // Off: neither this sprite nor its subtree can be hit.
    [[nodiscard]] bool pointerEnabled() const { return pointerEnabled_; }
    void setPointerEnabled(bool enabled) { pointerEnabled_ = enabled; }
    [[nodiscard]] BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    // Multiplied with the pixels; white means none.
    [[nodiscard]] Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    // In this sprite's local space; clips the drawing and the hits of the sprite and its whole subtree.
    [[nodiscard]] const std::optional<Rect>& clip() const { return clip_; }
    void setClip(std::optional<Rect> clip) { clip_ = clip; }

    [[nodiscard]] virtual float naturalWidth() const { return 0; }
    [[nodiscard]] virtual float naturalHeight() const { return 0; }
    // Whether a point of the local space belongs to the sprite; by default its natural box.
    [[nodiscard]] virtual bool containsLocal(Vec2 local) const;
    // Draws this sprite alone (not its children) with ctx's current world transform and alpha.
    virtual void draw(DrawContext& ctx) const;

    Sprite& setXY(float px, float py);
    Sprite& setScale(float scale);
    Sprite& setScaleXY(float sx, float sy);
    Sprite& setAnchor(float ax, float ay);
    // Anchor at the middle of the natural box.
    Sprite& centerAnchor();
    Sprite& setAlpha(float a);

    [[nodiscard]] Affine localMatrix() const;
    // Product of the local matrices of the sprites on the way from the root (entities without one count as
    // identity).
    [[nodiscard]] Affine worldMatrix() const;
    [[nodiscard]] Vec2 localToView(Vec2 local) const;
    [[nodiscard]] Vec2 viewToLocal(Vec2 view) const;

    // The topmost visible, pointer-enabled sprite under a view point in the tree of `root` (later children
    // are on top), or null. Zero-scale sprites and points outside a clip hit nothing beneath them.
    [[nodiscard]] static Sprite* hitTest(Entity& root, Vec2 view);
    // The sprites an event to `hit` is delivered to: hit, then the sprites of its ancestors, inner first.
    [[nodiscard]] static std::vector<Sprite*> bubbleChain(Sprite& hit);

  protected:
    // Advances the animated values; subclasses that override it call it first.
    void onUpdate(float dt) override;

  private:
    bool visible_ = true;
    bool pointerEnabled_ = true;
    BlendMode blendMode_ = BlendMode::Normal;
    Color tint_{};
    std::optional<Rect> clip_;
};

// Entities with no sprite count as identity in world transforms.
[[nodiscard]] Affine worldMatrixOf(const Entity& entity);

}  // namespace engine
