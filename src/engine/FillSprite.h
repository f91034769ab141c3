// A sprite that fills its rectangle with one colour.
#pragma once

#include "engine/AnimatedFloat.h"
#include "engine/Sprite.h"

namespace engine {

class FillSprite : public Sprite {
  public:
    FillSprite(Color color, float w, float h) : width(w), height(h), color_(color) {}

    AnimatedFloat width, height;

    // Straight colour; its alpha multiplies the sprite's.
    [[nodiscard]] Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    [[nodiscard]] float naturalWidth() const override { return width.get(); }
    [[nodiscard]] float naturalHeight() const override { return height.get(); }
    void draw(DrawContext& ctx) const override;

  protected:
    void onUpdate(float dt) override;

  private:
    Color color_;
};

}  // namespace engine
