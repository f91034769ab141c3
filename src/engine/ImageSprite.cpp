/*
 * Draws a texture either at its natural size or as three columns, two ends of fixed width and a
 * stretched middle. setSlicedWidth settles which, and draw reads the stored width, where 0 stands
 * for natural size.
 */
#include "engine/ImageSprite.h"

#include "engine/DrawContext.h"

namespace engine {

void ImageSprite::setSlicedWidth(float width, float caps) {
    const bool sliced = width > 0 && caps >= 0 && width >= 2 * caps;
    slicedWidth_ = sliced ? width : 0;
    caps_ = sliced ? caps : 0;
}

void ImageSprite::draw(DrawContext& ctx) const {
    if (!texture_) return;
    const auto tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    if (slicedWidth_ <= 0) {
        ctx.drawTexture(*texture_);
        return;
    }
    const DrawContext::State& s = ctx.state();
    if (2 * caps_ >= tw) {  // no middle to stretch: the whole picture stretches
        ctx.drawSubTexture(*texture_, {0, 0, tw, th}, {0, 0, slicedWidth_, th}, s.transform, s.alpha, s.tint,
                           s.blendMode);
        return;
    }
    // With a 30 pixel texture, caps of 10 and a width of 100, the middle 10 columns stretch over
    // 80 and the right cap starts at x = 90.
    const float c = caps_, w = slicedWidth_;
    ctx.drawSubTexture(*texture_, {0, 0, c, th}, {0, 0, c, th}, s.transform, s.alpha, s.tint, s.blendMode);
    ctx.drawSubTexture(*texture_, {c, 0, tw - 2 * c, th}, {c, 0, w - 2 * c, th}, s.transform, s.alpha, s.tint,
                       s.blendMode);
    ctx.drawSubTexture(*texture_, {tw - c, 0, c, th}, {w - c, 0, c, th}, s.transform, s.alpha, s.tint,
                       s.blendMode);
}

}  // namespace engine
