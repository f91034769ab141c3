// Fits a sprite into a square of a given size with one uniform scale.
#pragma once

namespace engine {
class Sprite;
class ImageSprite;
}  // namespace engine

namespace plimora {

class GeometryExtensions {
  public:
    GeometryExtensions() = delete;

    // Scale = size / natural width when wider than high, else size / natural height (a square uses the
    // height). A sprite with no size keeps its scale. Returns the sprite for chaining.
    static engine::Sprite& setProportionalScale(engine::Sprite& sprite, float size);
    static engine::ImageSprite& setProportionalImageScale(engine::ImageSprite& sprite, float size);
};

}  // namespace plimora
