#include "additions/GeometryExtensions.h"

#include "engine/ImageSprite.h"
#include "engine/Sprite.h"

namespace plimora {

engine::Sprite& GeometryExtensions::setProportionalScale(engine::Sprite& sprite, float size) {
    const float w = sprite.naturalWidth(), h = sprite.naturalHeight();
    const float side = w > h ? w : h;
    // A zero side would give an infinite scale; an empty sprite keeps the one it has.
    if (side > 0) sprite.setScale(size / side);
    return sprite;
}

engine::ImageSprite& GeometryExtensions::setProportionalImageScale(engine::ImageSprite& sprite, float size) {
    setProportionalScale(sprite, size);
    return sprite;
}

}  // namespace plimora
