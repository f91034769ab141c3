#include "engine/DrawTree.h"

#include "engine/DrawContext.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

void drawNode(Entity& entity, DrawContext& ctx, const Affine& parent, float parentAlpha) {
    Affine world = parent;
    float alpha = parentAlpha;
    bool clipped = false;
    if (const Sprite* sprite = entity.sprite()) {
        if (!sprite->visible()) return;
        alpha *= sprite->alpha.get();
        // A transparent subtree shows nothing, unless it masks (which also clears).
        if (alpha <= 0 && sprite->blendMode() != BlendMode::Mask) return;
        world = parent * sprite->localMatrix();
        if (const auto& clip = sprite->clip()) {
            ctx.pushClip(*clip, world);
            clipped = true;
        }
        ctx.setState({world, alpha, sprite->tint(), sprite->blendMode()});
        sprite->draw(ctx);
    }
    // Drawing changes nothing in the tree, so the children can be walked in place.
    for (std::size_t i = 0; i < entity.childCount(); ++i) {
        if (Entity* child = entity.childAt(i)) drawNode(*child, ctx, world, alpha);
    }
    if (clipped) ctx.popClip();
}

}  // namespace

void drawTree(Entity& root, DrawContext& ctx) {
    const DrawContext::State saved = ctx.state();
    drawNode(root, ctx, saved.transform, saved.alpha);
    ctx.setState(saved);
}

void DrawContext::drawEntity(Entity& entity) { drawTree(entity, *this); }

}  // namespace engine
