// The SDL_Renderer behind all drawing: batched quads, blend modes, render targets, read-back, and
// surviving the loss of the GPU context by re-uploading the pixel copies it keeps.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Signal.h"
#include "engine/Geometry.h"
#include "engine/Image.h"

namespace engine {

class DrawContext;
class RenderTexture;
class Texture;
class TextureRoot;

class Renderer {
  public:
    struct Stats {
        std::size_t drawCalls = 0;  // SDL_RenderGeometry calls since the last beginFrame
        std::size_t quads = 0;
    };

    // Creates an SDL renderer on window (OpenGL preferred). Throws RenderError when none starts.
    explicit Renderer(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The most recently made renderer that still exists, for code that has no other way to reach it.
    static Renderer* current();

    // SDL's name of the renderer ("opengl", "software", ...); logged at start.
    [[nodiscard]] const std::string& name() const { return name_; }
    // Normal, Add, Multiply, Screen and Mask all blend exactly (premultiplied alpha). SDL's software
    // renderer refuses custom blend modes: there Mask draws nothing, Screen draws as Add and the others
    // are approximations.
    [[nodiscard]] bool supportsBlendModes() const { return customBlend_; }
    // The longest side a texture may have: the renderer's own limit, or LARGEST_TEXTURE_SIDE where it names
    // none (the software renderer). Images are refused above it before their pixels are decoded.
    static constexpr int LARGEST_TEXTURE_SIDE = 8192;
    [[nodiscard]] int maxTextureSide() const { return maxTextureSide_; }
    // False while the GPU context is lost: nothing is drawn, no texture can be read back.
    [[nodiscard]] bool canRender() const { return sdl_ != nullptr; }
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return sdl_; }
    [[nodiscard]] int outputWidth() const;
    [[nodiscard]] int outputHeight() const;

    // A texture of image's pixels. keepCopy keeps them for a restore (image textures always should).
    [[nodiscard]] std::shared_ptr<Texture> createTexture(const Image& image, bool keepCopy = true);
    // Gives a restore the pixels of a texture that keeps no copy (its image file, decoded again); throws
    // when it cannot, and the texture then comes back transparent.
    using PixelSource = std::function<Image()>;
    // A texture of image's pixels whose restore asks source for them again: no copy stays in memory.
    [[nodiscard]] std::shared_ptr<Texture> createTexture(const Image& image, PixelSource source);
    // A transparent render texture; not restored after a context loss unless saveTexture() is called.
    [[nodiscard]] std::shared_ptr<RenderTexture> createRenderTexture(int width, int height);

    // Read-back of a texture view's pixels (premultiplied). Draws what is queued first. Throws
    // RenderError when the context is lost or SDL refuses.
    [[nodiscard]] Image readPixels(const Texture& texture);
    // The screen's pixels as drawn so far this frame.
    [[nodiscard]] Image readScreen();
    // Writes the screen as drawn so far to a PNG; throws on failure.
    void saveScreenshot(const std::filesystem::path& file);

    // Restore registry. saveTexture reads the whole root of texture back and keeps it as the copy a
    // restore re-uploads (replacing an earlier one). Call it between frames, once, after drawing.
    void saveTexture(const Texture& texture);
    // Drops the copy (or the pixel source): after a loss the texture comes back transparent.
    void forgetTexture(const Texture& texture);
    [[nodiscard]] bool isRestorable(const Texture& texture) const;
    [[nodiscard]] std::size_t restorableCount() const;
    [[nodiscard]] std::size_t textureCount() const { return roots_.size(); }
    // What the live textures take: their pixels on the GPU and the pixel copies kept for a restore.
    struct TextureMemory {
        std::uint64_t gpuBytes = 0;
        std::uint64_t copyBytes = 0;
    };
    [[nodiscard]] TextureMemory textureMemory() const;

    // Context loss. loseContext destroys the SDL renderer (all GPU textures go with it) and emits
    // contextLost; restoreContext makes a new one on the same window, re-creates every texture with
    // the same id and size, re-uploads the copies and emits contextRestored. resetContext does both.
    void loseContext();
    void restoreContext();
    void resetContext();
    // Handles SDL_RENDER_DEVICE_RESET / SDL_RENDER_TARGETS_RESET; answers whether it was one.
    bool handleEvent(const SDL_Event& event);
    core::Signal<> contextLost;
    core::Signal<> contextRestored;

    // Frame: clears the screen, gives its context; endFrame draws what is queued and presents.
    DrawContext& beginFrame(Color clear = {0, 0, 0, 255});
    void endFrame();
    [[nodiscard]] DrawContext& screen() { return *screen_; }
    [[nodiscard]] Stats stats() const { return stats_; }
    // Waits until the driver has drawn everything submitted. Without vsync nothing else holds the
    // frames back, and a software GL driver keeps every frame queued faster than it draws them.
    void finish();

    // Low level, used by DrawContext: queue one quad (4 vertices: top-left, top-right, bottom-right,
    // bottom-left) textured from texture (null: a fill) onto target (null: screen).
    void queueQuad(const std::shared_ptr<TextureRoot>& target, const TextureRoot* texture,
                   const SDL_Vertex* quad, BlendMode mode, const std::optional<Rect>& clip);
    void clearTarget(const std::shared_ptr<TextureRoot>& target, Color straight);
    // Draws whatever is queued.
    void flush();

  private:
    friend class TextureRoot;
    void createSdlRenderer();
    // Uploads pixels when given, else what a restore has for the root (a transparent one when nothing).
    void createSdlTexture(TextureRoot& root, const Image* pixels = nullptr);
    void upload(TextureRoot& root, const Image& image);
    void unregister(TextureRoot* root);
    bool bindTarget(TextureRoot* target);
    SDL_BlendMode sdlBlend(BlendMode mode) const;
    Image readTarget(TextureRoot* target, SDL_Rect rect);

    SDL_Window* window_;
    SDL_Renderer* sdl_ = nullptr;
    std::string name_;
    bool customBlend_ = false;
    int maxTextureSide_ = LARGEST_TEXTURE_SIDE;
    bool maskWarned_ = false;
    // The GL driver's glFinish, when the SDL renderer draws through GL (null otherwise: the software
    // renderer has drawn by the time its calls return).
    void* glFinish_ = nullptr;
    std::unordered_set<TextureRoot*> roots_;
    std::unique_ptr<DrawContext> screen_;
    Stats stats_;

    // The batch being built: consecutive quads with the same target, texture, blend mode and clip.
    struct Batch {
        TextureRoot* target = nullptr;
        const TextureRoot* texture = nullptr;
        BlendMode mode = BlendMode::Normal;
        std::optional<Rect> clip;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    } batch_;
    std::shared_ptr<TextureRoot> batchTargetKeep_;  // keeps the target alive until its quads are drawn
    TextureRoot* boundTarget_ = nullptr;
};

}  // namespace engine
