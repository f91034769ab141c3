// A CPU-side RGBA8 picture with premultiplied alpha: texture copies, read-backs and screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// Pixels are stored row by row, four bytes each (R, G, B, A), colour already multiplied by alpha:
// that is what the renderer blends with and what a read-back returns.
class Image {
  public:
    Image() = default;
    Image(int width, int height);  // transparent

    // From straight-alpha RGBA bytes (width * height * 4), as image files hold them.
    static Image fromStraightRgba(int width, int height, std::span<const std::uint8_t> rgba);
    // Decodes a PNG (or any format SDL_image reads); throws AssetError("Missing texture", source) when it
    // can't, or when a side exceeds maxSide (a PNG's header is checked before any pixel is decoded, so a
    // file that claims to be huge costs nothing).
    static Image decode(std::span<const std::uint8_t> bytes, const std::string& source, int maxSide);
    static Image load(const std::filesystem::path& file, int maxSide);
    struct Extent {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    // The width and height a PNG's header claims; nothing when the bytes are not a PNG.
    static std::optional<Extent> pngSize(std::span<const std::uint8_t> bytes);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] std::uint8_t* data() { return pixels_.data(); }
    [[nodiscard]] const std::uint8_t* data() const { return pixels_.data(); }
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return pixels_; }
    [[nodiscard]] int pitch() const { return width_ * 4; }

    // Premultiplied pixel at (x, y); (0,0,0,0) outside.
    [[nodiscard]] Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color premultiplied);
    // Fills with a straight-alpha colour (premultiplied on the way in).
    void fill(Color straight);

    // The part inside rect, clamped to the picture.
    [[nodiscard]] Image crop(int x, int y, int w, int h) const;
    // Straight-alpha copy of the bytes (for files and for comparing with image files).
    [[nodiscard]] std::vector<std::uint8_t> toStraightRgba() const;
    // Writes a PNG (straight alpha); throws std::runtime_error naming the file when it can't.
    void savePng(const std::filesystem::path& file) const;

    friend bool operator==(const Image&, const Image&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Premultiplies one straight colour channel by alpha, rounding to nearest.
constexpr std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

}  // namespace engine
