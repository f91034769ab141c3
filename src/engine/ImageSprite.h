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

    [[nodiscard]] float naturalWidth() const override {
        return texture_ ? static_cast<float>(texture_->width()) : 0;
    }
    [[nodiscard]] float naturalHeight() const override {
        return texture_ ? static_cast<float>(texture_->height()) : 0;
    }
    void draw(DrawContext& ctx) const override;

  private:
    TexturePtr texture_;
};

}  // namespace engine
