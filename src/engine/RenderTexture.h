// A texture that can be drawn into through its drawing surface; made by Renderer::createRenderTexture.
#pragma once

#include <memory>

#include "engine/DrawingSurface.h"
#include "engine/Texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    RenderTexture(const std::shared_ptr<TextureRoot>& root, Renderer& renderer);

    [[nodiscard]] DrawingSurface& surface() { return *surface_; }

  private:
    std::unique_ptr<DrawingSurface> surface_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
