/*
 * Stores one atlas entry and cuts its rectangle out of the page on request. The rotated flag and
 * the offsets are carried along but play no part in the cut.
 */
#include "texturepacker/TexturePackerSymbol.h"

#include <utility>

namespace plimora {

TexturePackerSymbol::TexturePackerSymbol(std::string name_, std::shared_ptr<engine::Texture> texture_,
                                         std::int32_t x_, std::int32_t y_, std::int32_t width_,
                                         std::int32_t height_, bool rotated_)
    : name(std::move(name_)),
      texture(std::move(texture_)),
      x(x_),
      y(y_),
      width(width_),
      height(height_),
      rotated(rotated_) {}

void TexturePackerSymbol::setOffset(std::int32_t offsetX_, std::int32_t offsetY_, std::int32_t offsetWidth_,
                                    std::int32_t offsetHeight_) {
    offsetX = offsetX_;
    offsetY = offsetY_;
    offsetWidth = offsetWidth_;
    offsetHeight = offsetHeight_;
}

std::shared_ptr<engine::Texture> TexturePackerSymbol::getSubTexture() const {
    // A float holds whole numbers exactly up to 16777216, so coordinates within that range reach
    // the page unrounded.
    return texture->subTexture(engine::Rect{static_cast<float>(x), static_cast<float>(y),
                                            static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace plimora
