/*
 * Draws a rectangle from the local origin, its animated size advancing with the base sprite's
 * update.
 */
#include "engine/FillSprite.h"

#include "engine/DrawContext.h"

namespace engine {

void FillSprite::draw(DrawContext& ctx) const { ctx.fillRect(color_, 0, 0, width.get(), height.get()); }

void FillSprite::onUpdate(float dt) {
    Sprite::onUpdate(dt);
    width.update(dt);
    height.update(dt);
}

}  // namespace engine
