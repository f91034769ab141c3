/*
 * Sets up a drawable texture whose view covers its whole root and whose surface draws into that
 * root.
 */
#include "engine/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(const std::shared_ptr<TextureRoot>& root, Renderer& renderer)
    : Texture(root, Rect{0, 0, static_cast<float>(root->width()), static_cast<float>(root->height())}),
      surface_(std::make_unique<DrawingSurface>(renderer, root)) {}

}  // namespace engine
