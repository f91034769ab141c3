/*
 * Collects quads into one batch and hands it to SDL when the target, texture, blend mode or clip
 * changes, when the batch is full, or when an operation needs the pixels to be up to date. flush
 * is the point where queued quads reach SDL, so clears, read-backs and the end of a frame go
 * through it first. roots_ lists the live textures without owning them; loss and restore walk it
 * to destroy and rebuild their SDL textures while the TextureRoot objects stay. bindTarget
 * remembers the bound target in boundTarget_, which has to match SDL's real state.
 */
#include "engine/Renderer.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/DrawContext.h"
#include "engine/RenderError.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Set at the end of the constructor, so a renderer that fails to start does not replace the one
// before it.
Renderer* currentRenderer = nullptr;
// At four vertices and six indices a quad, a full batch holds 32768 vertices and 49152 indices.
constexpr std::size_t kMaxBatchQuads = 8192;

// Every mode adds its two terms; only the factors for colour and for alpha differ.
SDL_BlendMode addTerms(SDL_BlendFactor srcColor, SDL_BlendFactor dstColor, SDL_BlendFactor srcAlpha,
                       SDL_BlendFactor dstAlpha) {
    return SDL_ComposeCustomBlendMode(srcColor, dstColor, SDL_BLENDOPERATION_ADD, srcAlpha, dstAlpha,
                                      SDL_BLENDOPERATION_ADD);
}

// Colours are premultiplied by alpha everywhere, so "normal" is (1, 1 - srcA).
SDL_BlendMode customMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal:
            return addTerms(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        case BlendMode::Add:
            return addTerms(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                            SDL_BLENDFACTOR_ONE);
        // Gives src * dst + dst * (1 - srcA). A fully transparent source (0, 0, 0, 0) leaves the
        // target as it was, and the alpha terms add up to dstA, so the target's alpha does not
        // change.
        case BlendMode::Multiply:
            return addTerms(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                            SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        case BlendMode::Screen:
            // With premultiplied colour, src + dst * (1 - src) is 1 - (1 - src)(1 - dst).
            return addTerms(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDFACTOR_ONE,
                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        // The source adds no colour of its own; its alpha scales what the target already holds.
        // Alpha 1 keeps a pixel, 0.5 halves its colour and alpha, and 0 erases it.
        case BlendMode::Mask:
            return addTerms(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
                            SDL_BLENDFACTOR_SRC_ALPHA);
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Rect toSdlRect(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.right())), y1 = static_cast<int>(std::ceil(r.bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

Renderer::Renderer(SDL_Window* window) : window_(window) {
    if (!window_) throw RenderError("Cannot make a renderer without a window");
    createSdlRenderer();
    screen_ = std::make_unique<DrawContext>(*this, nullptr);
    currentRenderer = this;
}

// Queued quads are dropped, not drawn. Textures may outlive the renderer, so each root loses its
// SDL handle and its pointer back here, and the handles are destroyed while the SDL renderer still
// exists.
Renderer::~Renderer() {
    batch_ = {};
    batchTargetKeep_.reset();
    for (TextureRoot* root : roots_) {
        if (root->sdl_) SDL_DestroyTexture(root->sdl_);
        root->sdl_ = nullptr;
        root->renderer_ = nullptr;
    }
    roots_.clear();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    // A renderer made later may have taken this place already, and it must stay current.
    if (currentRenderer == this) currentRenderer = nullptr;
}

Renderer* Renderer::current() { return currentRenderer; }

// Used by the constructor and by restoreContext, so all that depends on the SDL renderer (name,
// size limit, blend support, glFinish) is worked out again after a loss. It throws only while sdl_
// is null.
void Renderer::createSdlRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) {
        core::Log::warning(std::string("No accelerated renderer (") + SDL_GetError() + "), trying any");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl_) throw RenderError(std::string("Cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    name_ = info.name ? info.name : "unknown";
    // The shorter limit counts, since a side may run either way: 16384 by 8192 gives 8192. A limit
    // of 0 means that the renderer names none.
    const int reported = std::min(info.max_texture_width, info.max_texture_height);
    maxTextureSide_ = reported > 0 ? reported : LARGEST_TEXTURE_SIDE;
    // Probe the mask mode: renderers that refuse custom blend modes say so here.
    SDL_Texture* probe = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    // Both calls must succeed, because flush sets the mode on the texture for textured quads and
    // on the renderer for fills.
    customBlend_ = probe && SDL_SetTextureBlendMode(probe, customMode(BlendMode::Mask)) == 0 &&
                   SDL_SetRenderDrawBlendMode(sdl_, customMode(BlendMode::Mask)) == 0;
    if (probe) SDL_DestroyTexture(probe);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    // A new SDL renderer draws to the window, which null stands for here.
    boundTarget_ = nullptr;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    // A prefix test, so "opengles2" counts as well as "opengl".
    glFinish_ = name_.rfind("opengl", 0) == 0 ? SDL_GL_GetProcAddress("glFinish") : nullptr;
    core::Log::info("Renderer: " + name_ + " " + std::to_string(w) + "x" + std::to_string(h) +
                    (customBlend_ ? "" : " (no custom blend modes: Mask will not draw)"));
}

// Answers 0 while the context is lost.
int Renderer::outputWidth() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int Renderer::outputHeight() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

SDL_BlendMode Renderer::sdlBlend(BlendMode mode) const {
    if (customBlend_) return customMode(mode);
    switch (mode) {
        case BlendMode::Normal:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            return SDL_BLENDMODE_ADD;  // the nearest lightening mode SDL has built in
        case BlendMode::Mask:
            // Tells flush to skip the batch; no built-in mode stands in for Mask.
            return SDL_BLENDMODE_INVALID;
    }
    return SDL_BLENDMODE_BLEND;
}

// Fills the new texture from the first thing it finds: the given pixels, the kept copy, the pixel
// source, and otherwise nothing but transparency. A root with both a copy and a source is
// therefore restored from the copy.
void Renderer::createSdlTexture(TextureRoot& root, const Image* pixels) {
    if (!sdl_) return;
    // Keeps a root with a zero side usable by giving it a texture one pixel wide or high.
    const int w = std::max(1, root.width_), h = std::max(1, root.height_);
    root.sdl_ =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32,
                          root.renderTarget_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, w, h);
    // Failure is logged, not thrown. The handle stays null, and flush, bindTarget and readPixels
    // each check for that.
    if (!root.sdl_) {
        core::Log::error("Cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                         " texture: " + SDL_GetError());
        return;
    }
    SDL_SetTextureScaleMode(root.sdl_, SDL_ScaleModeLinear);
    if (pixels) {
        upload(root, *pixels);
    } else if (root.copy_) {
        upload(root, *root.copy_);
    } else if (root.source_) {
        try {
            upload(root, root.source_());
            return;
        } catch (const std::exception& e) {
            // The texture stays usable, only blank: a file gone since the load loses no more than its look.
            core::Log::error(std::string("Cannot restore a texture's pixels: ") + e.what());
        }
        upload(root, Image(w, h));
    } else if (root.renderTarget_) {
        // Clearing needs the new texture bound, so the earlier target is put back afterwards and
        // the caller sees no change.
        auto* previous = boundTarget_;
        bindTarget(&root);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        bindTarget(previous);
    } else {
        Image blank(w, h);
        upload(root, blank);
    }
}

void Renderer::upload(TextureRoot& root, const Image& image) {
    if (!root.sdl_ || image.empty()) return;
    // Copies only the part both share, from the top left: a 100x50 image on a 64x64 root writes
    // 64x50 pixels. The image's pitch still lets SDL step over the cut-off columns.
    const SDL_Rect rect{0, 0, std::min(image.width(), std::max(1, root.width_)),
                        std::min(image.height(), std::max(1, root.height_))};
    if (SDL_UpdateTexture(root.sdl_, &rect, image.data(), image.pitch()) != 0) {
        core::Log::error(std::string("Cannot upload texture pixels: ") + SDL_GetError());
    }
}

std::shared_ptr<Texture> Renderer::createTexture(const Image& image, bool keepCopy) {
    flush();
    auto root = std::shared_ptr<TextureRoot>(new TextureRoot(this, image.width(), image.height(), false));
    // A raw pointer that keeps nothing alive; unregister has to remove it before the root is gone.
    roots_.insert(root.get());
    if (keepCopy) root->copy_ = image;
    createSdlTexture(*root, &image);
    return std::make_shared<Texture>(
        root, Rect{0, 0, static_cast<float>(image.width()), static_cast<float>(image.height())});
}

std::shared_ptr<Texture> Renderer::createTexture(const Image& image, PixelSource source) {
    // The source is attached after the upload, so creation uses the image at hand and the source
    // is first asked on a restore.
    auto texture = createTexture(image, false);
    texture->root()->source_ = std::move(source);
    return texture;
}

std::shared_ptr<RenderTexture> Renderer::createRenderTexture(int width, int height) {
    flush();
    width = std::max(1, width);
    height = std::max(1, height);
    auto root = std::shared_ptr<TextureRoot>(new TextureRoot(this, width, height, true));
    roots_.insert(root.get());
    createSdlTexture(*root);
    return std::make_shared<RenderTexture>(root, *this);
}

// The order matters. The batch holds its texture by raw pointer, so its quads are drawn while the
// SDL texture still exists, and only then is the texture unbound, destroyed and taken off the
// list.
void Renderer::unregister(TextureRoot* root) {
    if (batch_.texture == root || batch_.target == root) flush();
    // A stale boundTarget_ would be harmful: a later root at the same address would look bound
    // already, and bindTarget would skip the switch.
    if (boundTarget_ == root) bindTarget(nullptr);
    if (root->sdl_) SDL_DestroyTexture(root->sdl_);
    root->sdl_ = nullptr;
    roots_.erase(root);
}

// Null means the window. False means that nothing was switched and boundTarget_ still names the
// earlier target, so callers must not go on drawing.
bool Renderer::bindTarget(TextureRoot* target) {
    if (!sdl_) return false;
    if (target && !target->sdl_) return false;
    if (boundTarget_ == target) return true;
    if (SDL_SetRenderTarget(sdl_, target ? target->sdl_ : nullptr) != 0) {
        core::Log::error(std::string("Cannot set render target: ") + SDL_GetError());
        return false;
    }
    boundTarget_ = target;
    return true;
}

void Renderer::queueQuad(const std::shared_ptr<TextureRoot>& target, const TextureRoot* texture,
                         const SDL_Vertex* quad, BlendMode mode, const std::optional<Rect>& clip) {
    if (!sdl_) return;
    // An empty clip hides the whole quad, so it neither breaks the batch nor counts in the stats.
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    // With an empty batch flush returns at once, and the fields below simply start a new one.
    if (batch_.vertices.empty() || batch_.target != target.get() || batch_.texture != texture ||
        batch_.mode != mode || batch_.clip != clip || batch_.vertices.size() >= kMaxBatchQuads * 4) {
        flush();
        batch_.target = target.get();
        batchTargetKeep_ = target;
        batch_.texture = texture;
        batch_.mode = mode;
        batch_.clip = clip;
    }
    // Two triangles share the diagonal from top left to bottom right. The second quad of a batch
    // has base 4 and adds the indices 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), quad, quad + 4);
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    batch_.indices.insert(batch_.indices.end(), idx, idx + 6);
    ++stats_.quads;
}

void Renderer::flush() {
    if (batch_.vertices.empty()) return;
    // The batch is moved out before anything can fail, so each early return below drops its quads
    // instead of trying them again. The local reference holds the target until the function ends.
    auto keep = std::move(batchTargetKeep_);
    Batch batch = std::move(batch_);
    batch_ = Batch{};
    batch_.vertices.reserve(batch.vertices.capacity());
    batch_.indices.reserve(batch.indices.capacity());
    if (!sdl_ || !bindTarget(batch.target)) return;
    if (batch.texture && !batch.texture->sdl_) return;
    const SDL_BlendMode blend = sdlBlend(batch.mode);
    if (blend == SDL_BLENDMODE_INVALID) {
        // Logged once per renderer object, as the same batch would otherwise fill the log every
        // frame.
        if (!maskWarned_) core::Log::error("Renderer " + name_ + " cannot draw the Mask blend mode; skipped");
        maskWarned_ = true;
        return;
    }
    // SDL keeps its clip rectangle between calls, so a batch without a clip has to switch it off.
    if (batch.clip) {
        const SDL_Rect r = toSdlRect(*batch.clip);
        SDL_RenderSetClipRect(sdl_, &r);
    } else {
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
    SDL_Texture* tex = batch.texture ? batch.texture->sdl_ : nullptr;
    // SDL takes the blend mode of textured geometry from the texture and that of plain geometry
    // from the renderer's draw mode.
    if (tex) {
        SDL_SetTextureBlendMode(tex, blend);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, blend);
    }
    if (SDL_RenderGeometry(sdl_, tex, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                           batch.indices.data(), static_cast<int>(batch.indices.size())) != 0) {
        core::Log::error(std::string("Drawing failed: ") + SDL_GetError());
    }
    ++stats_.drawCalls;
    // Keep the buffers' memory for the next batch.
    batch.vertices.clear();
    batch.indices.clear();
    if (batch_.vertices.capacity() < batch.vertices.capacity()) {
        batch_.vertices = std::move(batch.vertices);
        batch_.indices = std::move(batch.indices);
    }
}

// Earlier quads are drawn first so that they end up under the clear and not on top of it. The
// colour comes in straight and is stored premultiplied: white at alpha 128 becomes about 128 in
// all four channels.
void Renderer::clearTarget(const std::shared_ptr<TextureRoot>& target, Color c) {
    flush();
    if (!bindTarget(target.get())) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, premultiply(c.r, c.a), premultiply(c.g, c.a), premultiply(c.b, c.a), c.a);
    SDL_RenderClear(sdl_);
}

// An empty rectangle gives an empty image without asking SDL. The target stays bound afterwards,
// which is fine because each flush binds its own.
Image Renderer::readTarget(TextureRoot* target, SDL_Rect rect) {
    if (!bindTarget(target)) throw RenderError("Cannot bind the texture to read it back");
    Image image(rect.w, rect.h);
    if (rect.w > 0 && rect.h > 0 &&
        SDL_RenderReadPixels(sdl_, &rect, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch()) != 0) {
        throw RenderError(std::string("Read-back refused: ") + SDL_GetError());
    }
    return image;
}

Image Renderer::readPixels(const Texture& texture) {
    if (!sdl_) throw RenderError("Cannot read back a texture while the GPU context is lost");
    // The queue may hold quads meant for this very texture.
    flush();
    TextureRoot* root = texture.root().get();
    if (!root->sdl_) throw RenderError("Texture " + std::to_string(root->id()) + " has no GPU texture");
    const Rect s = texture.source();
    const SDL_Rect rect{static_cast<int>(s.x), static_cast<int>(s.y), texture.width(), texture.height()};
    if (root->isRenderTarget()) return readTarget(root, rect);
    // A static texture cannot be bound as a target: copy it, unblended and unfiltered, into one.
    SDL_Texture* scratch = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                             std::max(1, rect.w), std::max(1, rect.h));
    if (!scratch) throw RenderError(std::string("Cannot make a read-back target: ") + SDL_GetError());
    // The scratch texture has no TextureRoot, so it is bound past bindTarget, and boundTarget_ has
    // to be brought back in line by hand below.
    auto* previous = boundTarget_;
    SDL_SetRenderTarget(sdl_, scratch);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    SDL_SetTextureBlendMode(root->sdl_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(root->sdl_, SDL_ScaleModeNearest);
    const SDL_Rect dest{0, 0, rect.w, rect.h};
    const int copied = SDL_RenderCopy(sdl_, root->sdl_, &rect, &dest);
    Image image(rect.w, rect.h);
    // Carries a failed copy's code on to the check at the end; an empty rectangle skips the read
    // and counts as success.
    const int read =
        copied == 0 && rect.w > 0 && rect.h > 0
            ? SDL_RenderReadPixels(sdl_, &dest, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch())
            : copied;
    // The scale mode is otherwise set only at creation, so it must be put back here. The blend
    // mode needs no such step, since flush sets it for every textured batch.
    SDL_SetTextureScaleMode(root->sdl_, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(sdl_, previous && previous->sdl_ ? previous->sdl_ : nullptr);
    boundTarget_ = previous && previous->sdl_ ? previous : nullptr;
    SDL_DestroyTexture(scratch);
    // Thrown only after the scratch texture is destroyed and the target is back, so a refusal
    // leaks nothing.
    if (read != 0) throw RenderError(std::string("Read-back refused: ") + SDL_GetError());
    return image;
}

Image Renderer::readScreen() {
    if (!sdl_) throw RenderError("Cannot read the screen while the GPU context is lost");
    flush();
    return readTarget(nullptr, SDL_Rect{0, 0, outputWidth(), outputHeight()});
}

void Renderer::saveScreenshot(const std::filesystem::path& file) { readScreen().savePng(file); }

void Renderer::saveTexture(const Texture& texture) {
    TextureRoot* root = texture.root().get();
    if (root->renderer_ != this) throw RenderError("Texture belongs to another renderer");
    // The view passed in may cover just part of the root, but a restore rebuilds the root as a
    // whole. If the read-back throws, an earlier copy stays in place.
    Texture whole(texture.root(),
                  Rect{0, 0, static_cast<float>(root->width()), static_cast<float>(root->height())});
    root->copy_ = readPixels(whole);
}

// Acts on the root, so other views of the same root lose their restore too.
void Renderer::forgetTexture(const Texture& texture) {
    texture.root()->copy_.reset();
    texture.root()->source_ = nullptr;
}

bool Renderer::isRestorable(const Texture& texture) const {
    return texture.root()->copy_.has_value() || texture.root()->source_;
}

std::size_t Renderer::restorableCount() const {
    return static_cast<std::size_t>(std::count_if(
        roots_.begin(), roots_.end(), [](const TextureRoot* r) { return r->copy_ || r->source_; }));
}

Renderer::TextureMemory Renderer::textureMemory() const {
    TextureMemory memory;
    for (const TextureRoot* root : roots_) {
        // Worked out from the sizes at four bytes a pixel, the same way while the context is lost:
        // 2048x2048 counts as 16777216 bytes. The 4ull makes the product 64 bits wide.
        memory.gpuBytes += 4ull * std::max(1, root->width()) * std::max(1, root->height());
        if (root->copy_) memory.copyBytes += root->copy_->bytes().size();
    }
    return memory;
}

// A second call does nothing and emits nothing. Queued quads are dropped, and the handles are
// nulled because they mean nothing without their SDL renderer.
void Renderer::loseContext() {
    if (!sdl_) return;
    batch_ = Batch{};
    batchTargetKeep_.reset();
    for (TextureRoot* root : roots_) {
        if (root->sdl_) SDL_DestroyTexture(root->sdl_);
        root->sdl_ = nullptr;
    }
    SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    boundTarget_ = nullptr;
    core::Log::warning("GPU context lost");
    // Emitted last, so listeners already find canRender() false.
    contextLost.emit();
}

// Does nothing while a context exists. If no SDL renderer can be made, the exception leaves sdl_
// null and the call can be repeated later.
void Renderer::restoreContext() {
    if (sdl_) return;
    createSdlRenderer();
    std::size_t restored = 0;
    // The same roots get new SDL textures, so Texture objects held elsewhere keep working.
    for (TextureRoot* root : roots_) {
        createSdlTexture(*root);
        if (root->copy_ || root->source_) ++restored;
    }
    bindTarget(nullptr);
    core::Log::info("GPU context restored: " + std::to_string(restored) + " of " +
                    std::to_string(roots_.size()) + " textures re-uploaded");
    // By now every root has been gone through, so listeners can draw their render textures again.
    contextRestored.emit();
}

void Renderer::resetContext() {
    loseContext();
    restoreContext();
}

// Both events lead to a full rebuild, although a targets reset concerns only the render textures;
// those without a copy come back transparent.
bool Renderer::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET) {
        core::Log::warning(event.type == SDL_RENDER_DEVICE_RESET ? "Render device reset"
                                                                 : "Render targets reset");
        resetContext();
        return true;
    }
    return false;
}

// The screen context starts each frame from a default state. It is returned even while the context
// is lost, when queueQuad discards what is drawn.
DrawContext& Renderer::beginFrame(Color clear) {
    stats_ = {};
    screen_->setState({});
    if (sdl_) clearTarget(nullptr, clear);
    return *screen_;
}

void Renderer::endFrame() {
    flush();
    if (!sdl_) return;
    // The last batch may have left a render texture bound, while presenting concerns the window.
    bindTarget(nullptr);
    SDL_RenderPresent(sdl_);
}

// Each step passes the work one stage on: the batch to SDL, SDL's own command queue to the driver,
// and then the wait for the driver. Without glFinish_ it ends after the second.
void Renderer::finish() {
    flush();
    if (!sdl_) return;
    SDL_RenderFlush(sdl_);
    if (glFinish_) reinterpret_cast<void(APIENTRY*)()>(glFinish_)();
}

}  // namespace engine
