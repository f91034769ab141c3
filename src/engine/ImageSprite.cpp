#include "engine/ImageSprite.h"

#include "engine/DrawContext.h"

namespace engine {

void ImageSprite::draw(DrawContext& ctx) const {
    if (texture_) ctx.drawTexture(*texture_);
}

}  // namespace engine
