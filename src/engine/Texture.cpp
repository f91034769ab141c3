/*
 * Views share one TextureRoot through shared_ptr, so the root lives until its last view is gone
 * and then unregisters from its renderer, if that still exists.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/RenderError.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
// Atomic, so roots created on different threads still get distinct ids.
std::atomic<std::uint32_t> nextTextureId{1};
}

TextureRoot::TextureRoot(Renderer* renderer, int width, int height, bool renderTarget)
    : id_(nextTextureId++),
      width_(width),
      height_(height),
      renderTarget_(renderTarget),
      renderer_(renderer) {}

TextureRoot::~TextureRoot() {
    if (renderer_) renderer_->unregister(this);
}

Texture::Texture(std::shared_ptr<TextureRoot> root, Rect source) : root_(std::move(root)), source_(source) {}

std::shared_ptr<Texture> Texture::subTexture(Rect region) const {
    const float x0 = std::clamp(region.x, 0.0f, source_.width);
    const float y0 = std::clamp(region.y, 0.0f, source_.height);
    // In a view 100 wide, x 80 and width 50 end at 100, leaving 20. The lower bound x0 keeps the
    // size from going negative.
    const float x1 = std::clamp(region.x + region.width, x0, source_.width);
    const float y1 = std::clamp(region.y + region.height, y0, source_.height);
    return std::make_shared<Texture>(root_, Rect{source_.x + x0, source_.y + y0, x1 - x0, y1 - y0});
}

Image Texture::readPixels() const {
    if (!root_->renderer()) throw RenderError("Cannot read back a texture whose renderer is gone");
    return root_->renderer()->readPixels(*this);
}

}  // namespace engine
