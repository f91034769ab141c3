/*
 * Builds each sprite's transform from its animated values and uses it in both directions. Local
 * matrices chained up the entity tree give the world matrix, and its inverse brings a view point
 * into local space. hitTest walks down the tree to find the sprite under a point, and bubbleChain
 * walks back up from a sprite through its ancestors.
 */
#include "engine/Sprite.h"

#include <numbers>

#include "engine/Entity.h"

namespace engine {

Sprite::Sprite() : scaleX(1), scaleY(1), alpha(1) {
    for (AnimatedFloat* value : {&x, &y, &rotation, &scaleX, &scaleY, &anchorX, &anchorY, &alpha}) {
        value->setLifeOwner(this);
    }
}

// Left and top edges are inside, right and bottom outside, so boxes side by side never share a
// point. The base size of 0 by 0 contains nothing.
bool Sprite::containsLocal(Vec2 local) const {
    return local.x >= 0 && local.y >= 0 && local.x < naturalWidth() && local.y < naturalHeight();
}

void Sprite::draw(DrawContext& ctx) const { static_cast<void>(ctx); }

Sprite& Sprite::setXY(float px, float py) {
    x.set(px);
    y.set(py);
    return *this;
}

Sprite& Sprite::setScale(float scale) { return setScaleXY(scale, scale); }

Sprite& Sprite::setScaleXY(float sx, float sy) {
    scaleX.set(sx);
    scaleY.set(sy);
    return *this;
}

Sprite& Sprite::setAnchor(float ax, float ay) {
    anchorX.set(ax);
    anchorY.set(ay);
    return *this;
}

Sprite& Sprite::centerAnchor() { return setAnchor(naturalWidth() / 2, naturalHeight() / 2); }

Sprite& Sprite::setAlpha(float a) {
    alpha.set(a);
    return *this;
}

void Sprite::onUpdate(float dt) {
    x.update(dt);
    y.update(dt);
    rotation.update(dt);
    scaleX.update(dt);
    scaleY.update(dt);
    anchorX.update(dt);
    anchorY.update(dt);
    alpha.update(dt);
}

// The rightmost matrix acts first, so the anchor is subtracted before scaling. Unrotated with x
// 100, scaleX 2 and anchorX 10, local x 15 lands at 100 + (15 - 10) * 2 = 110. Factors that would
// be identity are skipped.
Affine Sprite::localMatrix() const {
    Affine m = Affine::translation(x, y);
    if (rotation.get() != 0) m = m * Affine::rotation(rotation.get() * std::numbers::pi_v<float> / 180.0f);
    if (scaleX.get() != 1 || scaleY.get() != 1) m = m * Affine::scaling(scaleX, scaleY);
    if (anchorX.get() != 0 || anchorY.get() != 0) m = m * Affine::translation(-anchorX.get(), -anchorY.get());
    return m;
}

Affine worldMatrixOf(const Entity& entity) {
    Affine m;
    // The walk goes from the entity up to the root, so each ancestor's matrix is multiplied in on
    // the left.
    for (const Entity* e = &entity; e; e = e->parent()) {
        if (const Sprite* s = e->sprite()) m = s->localMatrix() * m;
    }
    return m;
}

Affine Sprite::worldMatrix() const {
    if (!owner()) return localMatrix();
    return worldMatrixOf(*owner());
}

Vec2 Sprite::localToView(Vec2 local) const { return worldMatrix().apply(local); }

Vec2 Sprite::viewToLocal(Vec2 view) const { return worldMatrix().inverted().apply(view); }

namespace {

Sprite* hitEntity(Entity& entity, Vec2 view, const Affine& parentWorld) {
    Sprite* sprite = entity.sprite();
    Affine world = parentWorld;
    Vec2 local{};
    if (sprite) {
        if (!sprite->visible() || !sprite->pointerEnabled()) return nullptr;
        world = parentWorld * sprite->localMatrix();
        // A collapsed sprite covers no area, and neither do its children.
        if (world.determinant() == 0.0f) return nullptr;
        local = world.inverted().apply(view);
        if (sprite->clip() && !sprite->clip()->contains(local)) return nullptr;
    }
    // Children are tried before the sprite itself, last one first, and may be hit outside its
    // natural box. Testing before decrementing lets the unsigned index stop at 0 without wrapping.
    for (std::size_t i = entity.childCount(); i-- > 0;) {
        if (Sprite* hit = hitEntity(*entity.childAt(i), view, world)) return hit;
    }
    if (sprite && sprite->containsLocal(local)) return sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::hitTest(Entity& root, Vec2 view) {
    Affine above;
    // When root is inside a larger tree, its ancestors contribute their transforms, but their
    // visibility, pointer setting and clip are not consulted.
    if (root.parent()) above = worldMatrixOf(*root.parent());
    return hitEntity(root, view, above);
}

std::vector<Sprite*> Sprite::bubbleChain(Sprite& hit) {
    std::vector<Sprite*> chain{&hit};
    if (!hit.owner()) return chain;
    for (Entity* e = hit.owner()->parent(); e; e = e->parent()) {
        if (Sprite* s = e->sprite()) chain.push_back(s);
    }
    return chain;
}

}  // namespace engine
