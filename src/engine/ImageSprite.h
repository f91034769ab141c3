// A sprite that draws one texture (or sub-texture) at its natural size.
#pragma once

#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

class ImageSprite : public Sprite {
  public:
    explicit ImageSprite(TexturePtr texture = nullptr) : texture_(std::move(texture)) {}

    [[nodiscard]] const TexturePtr& texture() const { return texture_; }
    // Null draws nothing and has no size.
    void setTexture(TexturePtr texture) { texture_ = std::move(texture); }

    // Draws the picture width wide: caps texture pixels at each end keep their scale and the columns
    // between them stretch, so a bar's rounded ends stay round at any layout width. A width of 0, or
    // one narrower than the two caps, draws the natural size again.
    void setSlicedWidth(float width, float caps);

    [[nodiscard]] float naturalWidth() const override {
        if (!texture_) return 0;
        return slicedWidth_ > 0 ? slicedWidth_ : static_cast<float>(texture_->width());
    }
    [[nodiscard]] float naturalHeight() const override {
        return texture_ ? static_cast<float>(texture_->height()) : 0;
    }
    void draw(DrawContext& ctx) const override;

  private:
    TexturePtr texture_;
    float slicedWidth_ = 0;
    float caps_ = 0;
};

}  // namespace engine
