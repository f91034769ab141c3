/*
 * Holds images as tightly packed 8-bit RGBA with premultiplied colour. Straight pixels are
 * multiplied by their alpha once on the way in, whether they come from raw bytes, a decoded file
 * or a fill, and are divided by it again only for export and PNG writing. Loading reads the whole
 * file and passes it to the decoder, which checks the size limit before decoding where it can and
 * again afterwards. Loading failures are logged and thrown as AssetError.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "core/Log.h"
#include "engine/AssetError.h"

namespace engine {

// Negative sides become 0 and all pixels start transparent. The buffer size is computed from the
// two members, so they must be declared before pixels_. The widening casts keep large sizes from
// overflowing int: 40000 x 40000 x 4 is 6.4 billion.
Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Image Image::fromStraightRgba(int width, int height, std::span<const std::uint8_t> rgba) {
    Image image(width, height);
    // Surplus input is ignored and missing pixels stay transparent. A partial pixel at the end is
    // dropped: 10 bytes fill two pixels.
    const std::size_t n = std::min(image.pixels_.size(), rgba.size());
    for (std::size_t i = 0; i + 3 < n; i += 4) {
        const std::uint8_t a = rgba[i + 3];
        image.pixels_[i] = premultiply(rgba[i], a);
        image.pixels_[i + 1] = premultiply(rgba[i + 1], a);
        image.pixels_[i + 2] = premultiply(rgba[i + 2], a);
        image.pixels_[i + 3] = a;
    }
    return image;
}

namespace {

// A side equal to maxSide passes. The comparison is in 64 bits because a PNG header can state
// sizes beyond int; maxSide itself must not be negative, as the cast would make it a huge limit.
bool withinSide(std::uint64_t width, std::uint64_t height, int maxSide, const std::string& source) {
    if (width <= static_cast<std::uint64_t>(maxSide) && height <= static_cast<std::uint64_t>(maxSide))
        return true;
    core::Log::error("Image " + source + " is " + std::to_string(width) + "x" + std::to_string(height) +
                     ", larger than the largest texture (" + std::to_string(maxSide) + " a side)");
    return false;
}

// Needs at least four bytes. Each is widened before its shift, so a high first byte does not run
// into the sign bit of an int. 00 00 04 00 gives 1024.
std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

}  // namespace

std::optional<Image::Extent> Image::pngSize(std::span<const std::uint8_t> bytes) {
    // Signature, then the IHDR chunk first of all: length 13, type, width, height.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kHeader[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 24 is 8 bytes of signature, 8 of chunk length and type, and 4 each for width and height. The
    // length test comes first so that the comparisons never read past the end.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        !std::equal(std::begin(kHeader), std::end(kHeader), bytes.begin() + 8))
        return std::nullopt;
    return Extent{bigEndian(bytes.subspan(16, 4)), bigEndian(bytes.subspan(20, 4))};
}

Image Image::decode(std::span<const std::uint8_t> bytes, const std::string& source, int maxSide) {
    // An oversized PNG is refused here, before its pixels are unpacked into memory. Other formats
    // give no size and go on to the decoder.
    if (const auto size = pngSize(bytes); size && !withinSide(size->width, size->height, maxSide, source)) {
        throw AssetError("Missing texture", source);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        core::Log::error("Cannot decode image " + source + ": " + IMG_GetError());
        throw AssetError("Missing texture", source);
    }
    // Other formats are only measured once decoded; at least no texture is made of them.
    if (!withinSide(static_cast<std::uint64_t>(std::max(0, loaded->w)),
                    static_cast<std::uint64_t>(std::max(0, loaded->h)), maxSide, source)) {
        SDL_FreeSurface(loaded);
        throw AssetError("Missing texture", source);
    }
    // A PNG with alpha decodes as RGBA already: converting it would only hold the page twice.
    SDL_Surface* rgba = loaded;
    // This format means the bytes lie as R, G, B, A in memory on any byte order, which the copy
    // loop relies on.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed whether or not the conversion worked. Without a conversion both names mean one
        // surface, which is freed once at the end.
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        core::Log::error("Cannot convert image " + source + ": " + SDL_GetError());
        throw AssetError("Missing texture", source);
    }
    // Premultiplied row by row straight from the surface, into the one copy that is kept.
    Image image(rgba->w, rgba->h);
    // SDL asks for the lock before the pixels of some surfaces may be read directly.
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows may be padded, so they are stepped by pitch; the kept copy has no padding
        // and steps by width * 4.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::uint8_t* out = image.pixels_.data() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4;
        for (int x = 0; x < rgba->w * 4; x += 4) {
            const std::uint8_t a = row[x + 3];
            out[x] = premultiply(row[x], a);
            out[x + 1] = premultiply(row[x + 1], a);
            out[x + 2] = premultiply(row[x + 2], a);
            out[x + 3] = a;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Image Image::load(const std::filesystem::path& file, int maxSide) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        core::Log::error("Cannot open image " + file.string());
        throw AssetError("Missing texture", file.string());
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, file.string(), maxSide);
}

// Gives the stored, premultiplied values; outside the image, transparent black.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(x)) *
                             4];
    return {p[0], p[1], p[2], p[3]};
}

// Stores the colour as given, so it must already be premultiplied, unlike the one for fill():
// half-transparent red is {128, 0, 0, 128}. Positions outside are ignored.
void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x)) *
                       4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::fill(Color straight) {
    const Color p{premultiply(straight.r, straight.a), premultiply(straight.g, straight.a),
                  premultiply(straight.b, straight.a), straight.a};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = p.r;
        pixels_[i + 1] = p.g;
        pixels_[i + 2] = p.b;
        pixels_[i + 3] = p.a;
    }
}

Image Image::crop(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    // The rectangle is cut at the borders, not moved: in an image 100 wide, x = -10 with w = 30
    // keeps columns 0 to 19. Using x0 as the lower bound keeps the width from going negative.
    const int x1 = std::clamp(x + w, x0, width_), y1 = std::clamp(y + h, y0, height_);
    Image out(x1 - x0, y1 - y0);
    for (int row = y0; row < y1; ++row) {
        std::copy_n(&pixels_[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(x0)) *
                             4],
                    (x1 - x0) * 4, out.data() + static_cast<std::ptrdiff_t>(row - y0) * out.pitch());
    }
    return out;
}

std::vector<std::uint8_t> Image::toStraightRgba() const {
    std::vector<std::uint8_t> out(pixels_.size());
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        const unsigned a = pixels_[i + 3];
        out[i + 3] = static_cast<std::uint8_t>(a);
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: stored 64 at alpha 128 gives 16384 / 128 = 128. The
            // cap catches channels greater than their alpha, which setPixel() can store. At alpha
            // 0 the colour is gone and comes out black.
            out[i + c] =
                a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pixels_[i + c] * 255u + a / 2) / a));
        }
    }
    return out;
}

void Image::savePng(const std::filesystem::path& file) const {
    auto straight = toStraightRgba();
    // The surface uses the vector's memory without copying, so the vector must outlive it. The
    // minimums only give SDL valid sizes for an empty image, which is refused next.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), std::max(1, width_), std::max(1, height_), 32,
                                           std::max(4, pitch()), SDL_PIXELFORMAT_RGBA32);
    if (!surface || empty()) {
        if (surface) SDL_FreeSurface(surface);
        throw std::runtime_error("Cannot write empty image to " + file.string());
    }
    const int result = IMG_SavePNG(surface, file.string().c_str());
    // Freed before the result is tested, so the throwing path releases it too.
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error("Cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace engine
