// The game's drawing vocabulary: one palette and a few soft, outlined, highlighted shapes on cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb hex(uint32_t v) {
        return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
    }
    [[nodiscard]] Rgb mix(Rgb o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    [[nodiscard]] Rgb lighter(double t) const { return mix({1, 1, 1}, t); }
    [[nodiscard]] Rgb darker(double t) const { return mix({0.16, 0.06, 0.22}, t); }
};

// The palette every picture draws from.
namespace pal {
inline const Rgb purple = Rgb::hex(0x8144A6);
inline const Rgb darkPurple = Rgb::hex(0x522070);
inline const Rgb lightPurple = Rgb::hex(0xCD8BED);
inline const Rgb lilac = Rgb::hex(0xEBD9F5);
inline const Rgb cream = Rgb::hex(0xFFF7EC);
inline const Rgb white = Rgb::hex(0xFFFFFF);
inline const Rgb gold = Rgb::hex(0xFFC63D);
inline const Rgb orange = Rgb::hex(0xFF8A3D);
inline const Rgb green = Rgb::hex(0x5CCB5F);
inline const Rgb teal = Rgb::hex(0x3CC9C0);
inline const Rgb blue = Rgb::hex(0x48AEF2);
inline const Rgb pink = Rgb::hex(0xF77FB5);
inline const Rgb red = Rgb::hex(0xF2545B);
inline const Rgb grey = Rgb::hex(0xA89CB0);
inline const Rgb outline = Rgb::hex(0x3A1650);
}  // namespace pal

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

SurfacePtr makeSurface(int width, int height);
ContextPtr makeContext(cairo_surface_t* surface);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they only build the path; the fill helpers below paint it).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
// A smooth closed wobbly outline around (cx, cy); `wobble` 0 gives an ellipse.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lobes,
              double phase);

// Paints the current path the house way: a top-to-bottom gradient of the colour, a dark outline of the
// given width and a soft highlight across the upper part. The path is consumed.
void softFill(cairo_t* cr, Rgb color, double outlineWidth, double highlight = 0.35);
// Flat fill with outline, no gradient.
void flatFill(cairo_t* cr, Rgb color, double outlineWidth, double alpha = 1.0);

// A shape's soft drop shadow, drawn before it.
void shadowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);

// Text in the rounded display face (Dosis ExtraBold); centred on (cx, cy) and shrunk to fit maxWidth.
void drawLabel(cairo_t* cr, std::string_view text, double cx, double cy, double size, Rgb color,
               double outlineWidth = 0, Rgb outlineColor = pal::outline, double maxWidth = 0);

// Loads the display face once for every thread; a missing font file fails with its path.
void initLabelFont(const std::string& path);
void releaseLabelFont();

// Stable pseudo-random numbers from a seed, so every build draws the same pictures.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    uint64_t state_;
};

}  // namespace assetgen
