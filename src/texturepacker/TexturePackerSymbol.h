// One entry of a texture atlas: a named rectangle of a page texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Texture.h"

namespace plimora {

class TexturePackerSymbol {
  public:
    TexturePackerSymbol(std::string name, std::shared_ptr<engine::Texture> texture, std::int32_t x = 0,
                        std::int32_t y = 0, std::int32_t width = 0, std::int32_t height = 0,
                        bool rotated = false);

    // Kept with the entry; the texture it gives is the plain rectangle either way.
    void setOffset(std::int32_t offsetX, std::int32_t offsetY, std::int32_t offsetWidth,
                   std::int32_t offsetHeight);

    // A new sub-texture of the page over the rectangle on every call.
    [[nodiscard]] std::shared_ptr<engine::Texture> getSubTexture() const;

    std::string name;
    std::shared_ptr<engine::Texture> texture;
    std::int32_t x, y, width, height;
    bool rotated;
    std::int32_t offsetX = 0, offsetY = 0, offsetWidth = 0, offsetHeight = 0;
};

}  // namespace plimora
