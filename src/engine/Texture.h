// A view of a GPU texture: the whole of it, or a sub-texture (a source rectangle of it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Geometry.h"
#include "engine/Image.h"

struct SDL_Texture;

namespace engine {

class Renderer;

// The GPU-side texture that views share. Its id and size never change, also across a context loss;
// the SDL texture behind it is re-created when the renderer gets a new context.
class TextureRoot {
  public:
    TextureRoot(const TextureRoot&) = delete;
    TextureRoot& operator=(const TextureRoot&) = delete;
    ~TextureRoot();

    [[nodiscard]] std::uint32_t id() const { return id_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool isRenderTarget() const { return renderTarget_; }
    // The pixel copy a restore re-uploads; none for a render texture that was never saved, nor for a
    // texture whose pixels a restore takes again from their file.
    [[nodiscard]] const Image* copy() const { return copy_ ? &*copy_ : nullptr; }
    [[nodiscard]] bool hasPixelSource() const { return static_cast<bool>(source_); }
    // Null once the renderer is gone (a texture kept in a static outlives it harmlessly).
    [[nodiscard]] Renderer* renderer() const { return renderer_; }
    [[nodiscard]] SDL_Texture* sdlTexture() const { return sdl_; }

  private:
    friend class Renderer;
    TextureRoot(Renderer* renderer, int width, int height, bool renderTarget);

    std::uint32_t id_;
    int width_;
    int height_;
    bool renderTarget_;
    Renderer* renderer_;
    SDL_Texture* sdl_ = nullptr;
    std::optional<Image> copy_;
    std::function<Image()> source_;
};

class Texture {
  public:
    // A view of root over source (root pixels). Textures come from the Renderer or subTexture().
    Texture(std::shared_ptr<TextureRoot> root, Rect source);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The root's id: equal for a texture and its sub-textures.
    [[nodiscard]] std::uint32_t id() const { return root_->id(); }
    [[nodiscard]] int width() const { return static_cast<int>(source_.width); }
    [[nodiscard]] int height() const { return static_cast<int>(source_.height); }
    [[nodiscard]] Rect source() const { return source_; }
    [[nodiscard]] const std::shared_ptr<TextureRoot>& root() const { return root_; }
    [[nodiscard]] Renderer* renderer() const { return root_->renderer(); }

    // A view of region (in this view's pixels), clamped to this view.
    [[nodiscard]] std::shared_ptr<Texture> subTexture(Rect region) const;
    // Reads this view's pixels back from the GPU; throws RenderError when it cannot.
    [[nodiscard]] Image readPixels() const;

  private:
    std::shared_ptr<TextureRoot> root_;
    Rect source_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
