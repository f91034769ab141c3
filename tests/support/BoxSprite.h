// A sprite with a natural size and nothing to draw, like an image of that size, for hit and layout tests.
#pragma once

#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace support {

class BoxSprite : public engine::Sprite {
  public:
    BoxSprite(float w, float h) : w_(w), h_(h) {}
    [[nodiscard]] float naturalWidth() const override { return w_; }
    [[nodiscard]] float naturalHeight() const override { return h_; }

  private:
    float w_, h_;
};

// A new child entity called `name` under `parent`, with a box of w x h on it.
inline BoxSprite& addBox(engine::Entity& parent, const std::string& name, float w, float h) {
    return parent.addChild(engine::Entity::create(name)).add(std::make_unique<BoxSprite>(w, h));
}

}  // namespace support
