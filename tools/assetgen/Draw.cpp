/*
 * Wraps cairo in helpers that work in two steps: a path function leaves an outline on the context,
 * then a fill function paints it and leaves the path empty for the next shape. Path functions
 * begin a new sub-path, so they add to a pending path instead of replacing it. Line widths, joins
 * and colours set by the fills stay on the context. Labels depend on one process-wide font, which
 * has to be loaded before the first label and released after the last.
 */
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {
// Each handle depends on the one above: the library opens the face, and the cairo face wraps it
// without taking it over. Teardown therefore runs from the bottom up.
FT_Library gLibrary = nullptr;
FT_Face gFace = nullptr;
cairo_font_face_t* gCairoFace = nullptr;
}  // namespace

SurfacePtr makeSurface(int width, int height) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)),
                 &cairo_surface_destroy);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for. The surface is already owned here and is released on the throw.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo surface failed");
    return s;
}

ContextPtr makeContext(cairo_surface_t* surface) { return {cairo_create(surface), &cairo_destroy}; }

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius beyond half the shorter side would make the corners overlap: 100 by 40 with r 60 is
    // cut to 20, a pill.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero radius would make the matrix singular and put the context in an error state.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring leaves the path alone but drops the scale, so a later stroke has an even width all
    // round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    // Rounded star: corners eased with short curves so the tips are soft.
    const int n = points * 2;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        // Tips and notches alternate: 5 points give 10 vertices at 36 degree steps, the first tip
        // pointing straight up when rotation is 0.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
        return std::pair<double, double>{a.first + (b.first - a.first) * t,
                                         a.second + (b.second - a.second) * t};
    };
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const auto& p = pts[i];
        const auto& prev = pts[(i + n - 1) % n];
        const auto& next = pts[(i + 1) % n];
        // Share of an edge given to the corner curve: it starts 18% before a tip and ends 18%
        // after it, 10% at a notch.
        const double t = (i % 2 == 0) ? 0.18 : 0.1;
        const auto a = lerp(p, prev, t);
        const auto b = lerp(p, next, t);
        if (i == 0)
            cairo_move_to(cr, a.first, a.second);
        else
            cairo_line_to(cr, a.first, a.second);
        cairo_curve_to(cr, p.first, p.second, p.first, p.second, b.first, b.second);
    }
    cairo_close_path(cr);
}

void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lobes,
              double phase) {
    const int n = 48;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // A whole number of lobes makes the radius at 2 pi match the one at 0, so the outline
        // closes without a step. Wobble 0.1 swings the radius between 90% and 110%.
        const double k = 1 + wobble * std::sin(lobes * a + phase);
        pts.emplace_back(cx + rx * k * std::cos(a), cy + ry * k * std::sin(a));
    }
    // Catmull-Rom through the points, as cubic Beziers.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (int i = 0; i < n; ++i) {
        const auto& p0 = pts[(i + n - 1) % n];
        const auto& p1 = pts[i];
        const auto& p2 = pts[(i + 1) % n];
        const auto& p3 = pts[(i + 2) % n];
        // Handles are a sixth of the line between a point's two neighbours, so adjoining segments
        // share a tangent. The last segment ends on pts[0].
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6,
                       p2.first, p2.second);
    }
    cairo_close_path(cr);
}

void softFill(cairo_t* cr, Rgb color, double outlineWidth, double highlight) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_path_t* path = cairo_copy_path(cr);

    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    const Rgb top = color.lighter(0.18);
    const Rgb bottom = color.darker(0.18);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);

    if (highlight > 0) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        const double w = x2 - x1, h = y2 - y1;
        ellipsePath(cr, x1 + w * 0.42, y1 + h * 0.16, w * 0.38, h * 0.2);
        cairo_set_source_rgba(cr, 1, 1, 1, highlight);
        cairo_fill(cr);
        cairo_restore(cr);
        // cairo_restore drops the clip, which would cut the outline to its inner half, but does
        // not bring the path back, so the copy is put in place for the stroke.
        cairo_new_path(cr);
        cairo_append_path(cr, path);
    }
    if (outlineWidth > 0) {
        setColor(cr, color.darker(0.72));
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_path_destroy(path);
}

void flatFill(cairo_t* cr, Rgb color, double outlineWidth, double alpha) {
    setColor(cr, color, alpha);
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, color.darker(0.72), alpha);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void shadowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.06, 0.22, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.16, 0.06, 0.22, 0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // rx and ry must not be 0. Setting the source after the scale stretches the unit gradient with
    // the circle, so the fade reaches zero at the ellipse's edge.
    cairo_scale(cr, rx, ry);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

void initLabelFont(const std::string& path) {
    // Once a face is loaded, later calls return here whatever path they pass.
    if (gCairoFace) return;
    if (FT_Init_FreeType(&gLibrary) != 0) throw std::runtime_error("FreeType failed to start");
    if (FT_New_Face(gLibrary, path.c_str(), 0, &gFace) != 0)
        throw std::runtime_error("missing font file: " + path);
    gCairoFace = cairo_ft_font_face_create_for_ft_face(gFace, 0);
}

void releaseLabelFont() {
    if (gCairoFace) cairo_font_face_destroy(gCairoFace);
    gCairoFace = nullptr;
    if (gFace) FT_Done_Face(gFace);
    gFace = nullptr;
    if (gLibrary) FT_Done_FreeType(gLibrary);
    gLibrary = nullptr;
}

void drawLabel(cairo_t* cr, std::string_view text, double cx, double cy, double size, Rgb color,
               double outlineWidth, Rgb outlineColor, double maxWidth) {
    if (!gCairoFace) throw std::runtime_error("label font not loaded");
    const std::string s(text);
    cairo_save(cr);
    cairo_set_font_face(cr, gCairoFace);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    if (maxWidth > 0 && ext.width > maxWidth) {
        // Size 60 with a measured width of 400 and maxWidth 300 becomes 45. The centring below
        // needs the new box, so the text is measured again.
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, s.c_str(), &ext);
    }
    // Centres the inked box. y_bearing is negative above the baseline: with -40 and height 40 the
    // baseline lands 20 below cy.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.y_bearing - ext.height / 2;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outlineColor);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
