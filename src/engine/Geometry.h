// Small value types for 2D geometry and colour, passed by value.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    [[nodiscard]] float length() const { return std::hypot(x, y); }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        // Left and top edges count, right and bottom do not: a rectangle at 0 with width 10 holds
        // x = 0 but not x = 10, so neighbours sharing an edge never both match. Zero or negative
        // sizes hold nothing.
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    [[nodiscard]] constexpr float right() const { return x + width; }
    [[nodiscard]] constexpr float bottom() const { return y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// 8-bit straight (not premultiplied) RGBA.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    // From 0xRRGGBB, opaque.
    static constexpr Color fromRgb(std::uint32_t rgb) {
        // 0xFF8000 gives 255, 128, 0; bits above the lowest 24 are dropped.
        return {static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
                static_cast<std::uint8_t>(rgb & 0xff), 255};
    }
    // Alpha is lost: passing the result to fromRgb gives an opaque colour.
    [[nodiscard]] constexpr std::uint32_t rgb() const {
        return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
    }
    friend constexpr bool operator==(Color, Color) = default;
};

// Row-major 2x3 affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // (this * other): applies other first, then this.
    [[nodiscard]] constexpr Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes (3, 0) to (16, 0), the reverse
        // product takes it to (26, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] constexpr float determinant() const { return a * d - b * c; }
    // The inverse, or identity when the transform is degenerate (zero scale hits nothing anyway).
    [[nodiscard]] constexpr Affine inverted() const {
        const float det = determinant();
        // Only an exact zero counts as degenerate; a tiny determinant still yields very large
        // factors.
        if (det == 0.0f) return {};
        const float id = 1.0f / det;
        // The offset is turned back through the inverse as well. For scale 2 and tx 10, det is 4
        // and the result has scale 0.5 and tx -5, so 16 maps back to 3.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    static constexpr Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        // A positive angle turns (1, 0) towards (0, 1), which is clockwise where y points down.
        return {cs, sn, -sn, cs, 0, 0};
    }
};

enum class BlendMode { Normal, Add, Multiply, Screen, Mask };

}  // namespace engine
