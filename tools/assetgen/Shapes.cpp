/*
 * Draws small objects with cairo, each built from layers of filled or stroked paths painted back
 * to front, so the order of the calls decides what ends up on top. Sizes and offsets are fractions
 * of the size passed in, so a shape keeps its proportions when scaled. drawGlyph picks an icon by
 * number and hands two of them on to drawTrophyShape and drawEggShape. With cairo's default axes y
 * grows downwards, so subtracting from cy moves up.
 */
#include "Shapes.h"

#include <cmath>

namespace assetgen {

// The dark disc's path reaches down to cy + 1.01 r and the gold one over it only to cy + 0.90 r,
// which leaves a crescent at the bottom that reads as thickness. Ring and star share the gold
// disc's raised centre, cy - 0.02 r, so the three must move together.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    ellipsePath(cr, cx, cy + r * 0.06, r * 0.95, r * 0.95);
    setColor(cr, Rgb::hex(0xC9801A));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy - r * 0.02, r * 0.92, r * 0.92);
    softFill(cr, pal::gold, r * 0.08, 0.45);
    ellipsePath(cr, cx, cy - r * 0.02, r * 0.62, r * 0.62);
    setColor(cr, Rgb::hex(0xE8A22C));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    starPath(cr, cx, cy - r * 0.02, r * 0.36, r * 0.16, 5);
    setColor(cr, Rgb::hex(0xFFF1B8));
    cairo_fill(cr);
}

// Lit and unlit stars share the same path and the same third softFill argument, so switching
// between them changes the shading but does not shift the star.
void drawStarShape(cairo_t* cr, double cx, double cy, double r, bool lit) {
    starPath(cr, cx, cy + r * 0.04, r, r * 0.5, 5);
    if (lit)
        softFill(cr, pal::gold, r * 0.1, 0.5);
    else
        softFill(cr, Rgb::hex(0xB9AFC2), r * 0.1, 0.25);
}

// The outline is widest at cy + 0.3 ry and spans cy - ry to cy + ry. The pattern is laid out with
// fixed steps, so the same arguments give the same egg.
void drawEggShape(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb color, int pattern) {
    // Egg outline: wider below the middle.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + rx * 0.75, cy - ry, cx + rx, cy + ry * 0.05, cx + rx, cy + ry * 0.3);
    cairo_curve_to(cr, cx + rx, cy + ry * 0.8, cx + rx * 0.55, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - rx * 0.55, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.3);
    cairo_curve_to(cr, cx - rx, cy + ry * 0.05, cx - rx * 0.75, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
    // The outline is needed three times: for the fill, as the clip and for the final stroke.
    // Cairo's clip and stroke calls consume the current path, hence the copy.
    cairo_path_t* path = cairo_copy_path(cr);
    softFill(cr, color, rx * 0.08, 0.45);
    // The clip lasts until the matching restore and cuts off pattern parts that stick out past the
    // shell.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    const Rgb spot = color.lighter(0.55);
    // Wraps larger numbers round: 3 gives spots again, 5 gives stars. A negative remainder lands
    // in the default case, so it gives stars too.
    switch (pattern % 3) {
        case 0:
            for (int i = 0; i < 5; ++i) {
                ellipsePath(cr, cx + rx * std::cos(i * 2.4) * 0.55,
                            cy + ry * (0.5 * std::sin(i * 1.7) + 0.05), rx * 0.16, rx * 0.13);
                setColor(cr, spot, 0.85);
                cairo_fill(cr);
            }
            break;
        case 1:
            // Two zigzag bands, at 0.05 ry and 0.40 ry below cy. The six corners lie between cx -
            // 0.83 rx and cx + 0.83 rx, alternately 0.09 ry below and above the band's line.
            for (int i = 0; i < 2; ++i) {
                const double y = cy + ry * (0.05 + 0.35 * i);
                cairo_move_to(cr, cx - rx, y);
                for (int k = 0; k < 6; ++k)
                    cairo_line_to(cr, cx - rx + rx * (k + 0.5) / 3, y + ((k % 2) ? -1 : 1) * ry * 0.09);
                cairo_line_to(cr, cx + rx, y);
                setColor(cr, spot, 0.9);
                cairo_set_line_width(cr, ry * 0.09);
                cairo_stroke(cr);
            }
            break;
        default:
            for (int i = 0; i < 4; ++i) {
                starPath(cr, cx + rx * 0.5 * std::cos(i * 1.6 + 0.4),
                         cy + ry * 0.45 * std::sin(i * 1.6 + 0.4), rx * 0.17, rx * 0.08, 5);
                setColor(cr, spot, 0.9);
                cairo_fill(cr);
            }
    }
    // Must come before the outline: the stroke is centred on the egg's edge, and the clip would
    // cut away its outer half.
    cairo_restore(cr);
    // Outline again over the pattern.
    cairo_append_path(cr, path);
    setColor(cr, color.darker(0.72));
    cairo_set_line_width(cr, rx * 0.08);
    cairo_stroke(cr);
    // cairo_copy_path hands ownership to the caller, so the copy has to be freed here, after its
    // last use.
    cairo_path_destroy(path);
}

void drawPresentBox(cairo_t* cr, double cx, double cy, double s, Rgb box, Rgb ribbon, bool pressed) {
    // Pressing squashes the box: with sq = 0.93 the height falls from 0.5 s to 0.465 s, while the
    // width grows from 0.7 s to 0.749 s.
    const double sq = pressed ? 0.93 : 1.0;
    const double bw = s * 0.7 * (2 - sq), bh = s * 0.5 * sq;
    const double top = cy - bh * 0.35;
    roundedRectPath(cr, cx - bw / 2, top, bw, bh, s * 0.06);
    softFill(cr, box, s * 0.03);
    // The lid is 12% wider than the box and reaches 0.04 s below the box's top edge, so no gap
    // shows between them.
    roundedRectPath(cr, cx - bw * 0.56, top - s * 0.13, bw * 1.12, s * 0.17, s * 0.05);
    softFill(cr, box.lighter(0.1), s * 0.03);
    // Runs from the lid's top edge to the bottom of the box, so the ribbon follows the squashed
    // height.
    cairo_rectangle(cr, cx - s * 0.06, top - s * 0.13, s * 0.12, bh + s * 0.13);
    setColor(cr, ribbon);
    cairo_fill(cr);
    // Each bow loop starts and ends at the middle of the lid's top edge; side mirrors it.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, top - s * 0.13);
        cairo_curve_to(cr, cx + side * s * 0.12, top - s * 0.38, cx + side * s * 0.32, top - s * 0.28, cx,
                       top - s * 0.13);
        softFill(cr, ribbon, s * 0.025);
    }
}

void drawTrophyShape(cairo_t* cr, double cx, double cy, double s) {
    // Handles go first so that the cup covers their inner halves. The circle is stroked twice,
    // 0.09 s wide and then 0.045 s, which leaves an outline 0.0225 s wide on both edges; the first
    // stroke must preserve the path for the second.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * s * 0.3, cy - s * 0.15, s * 0.13, 0, 2 * M_PI);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, s * 0.09);
        cairo_stroke_preserve(cr);
        setColor(cr, pal::gold);
        cairo_set_line_width(cr, s * 0.045);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.15, cy + s * 0.12, cx + s * 0.06,
                   cy + s * 0.15);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.25);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.25);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.15);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.12, cx - s * 0.3, cy + s * 0.05, cx - s * 0.3,
                   cy - s * 0.35);
    cairo_close_path(cr);
    softFill(cr, pal::gold, s * 0.04, 0.5);
    // The base starts 0.01 s above the end of the stem, so the two overlap.
    roundedRectPath(cr, cx - s * 0.2, cy + s * 0.24, s * 0.4, s * 0.12, s * 0.03);
    softFill(cr, pal::purple, s * 0.035);
    starPath(cr, cx, cy - s * 0.14, s * 0.11, s * 0.05, 5);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// Numbers without a case of their own, negative ones included, draw the heart. The trophy ignores
// c and keeps its own colours.
void drawGlyph(cairo_t* cr, int glyph, double cx, double cy, double s, Rgb c) {
    const double lw = s * 0.07;
    // Cap and join are not restored on return, so they stay set on cr for later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (glyph) {
        case 0:  // open book
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx, cy - s * 0.25);
                cairo_curve_to(cr, cx + side * s * 0.15, cy - s * 0.32, cx + side * s * 0.3, cy - s * 0.3,
                               cx + side * s * 0.4, cy - s * 0.25);
                cairo_line_to(cr, cx + side * s * 0.4, cy + s * 0.28);
                cairo_curve_to(cr, cx + side * s * 0.3, cy + s * 0.23, cx + side * s * 0.15, cy + s * 0.23,
                               cx, cy + s * 0.3);
                cairo_close_path(cr);
                flatFill(cr, c, lw);
            }
            break;
        case 1:
            drawTrophyShape(cr, cx, cy, s * 1.1);
            break;
        case 2:  // super egg with a star
            // Pattern 2 selects the stars in drawEggShape.
            drawEggShape(cr, cx, cy + s * 0.02, s * 0.3, s * 0.38, c, 2);
            break;
        case 3:  // shopping bag
            roundedRectPath(cr, cx - s * 0.3, cy - s * 0.12, s * 0.6, s * 0.45, s * 0.06);
            flatFill(cr, c, lw);
            // From pi to 2 pi is the upper half of the circle, as y grows downwards.
            cairo_arc(cr, cx, cy - s * 0.12, s * 0.15, M_PI, 2 * M_PI);
            setColor(cr, c.darker(0.72));
            cairo_set_line_width(cr, lw);
            cairo_stroke(cr);
            break;
        case 4:  // camera
            roundedRectPath(cr, cx - s * 0.38, cy - s * 0.2, s * 0.76, s * 0.48, s * 0.08);
            flatFill(cr, c, lw);
            roundedRectPath(cr, cx - s * 0.14, cy - s * 0.3, s * 0.28, s * 0.12, s * 0.03);
            flatFill(cr, c, lw);
            ellipsePath(cr, cx, cy + s * 0.04, s * 0.15, s * 0.15);
            flatFill(cr, pal::blue, lw);
            break;
        case 5: {  // gear
            const int teeth = 8;
            cairo_new_sub_path(cr);
            // Sixteen steps of 22.5 degrees alternate between the tooth radius 0.4 s and the gap
            // radius 0.31 s. Two points per step, 0.12 radians either side, give flat tips and
            // gaps. The first line_to acts as a move_to, since the new sub-path has no current
            // point.
            for (int i = 0; i < teeth * 2; ++i) {
                const double a = i * M_PI / teeth;
                const double r = (i % 2 == 0) ? s * 0.4 : s * 0.31;
                cairo_line_to(cr, cx + r * std::cos(a - 0.12), cy + r * std::sin(a - 0.12));
                cairo_line_to(cr, cx + r * std::cos(a + 0.12), cy + r * std::sin(a + 0.12));
            }
            cairo_close_path(cr);
            flatFill(cr, c, lw);
            ellipsePath(cr, cx, cy, s * 0.13, s * 0.13);
            flatFill(cr, c.darker(0.4), lw * 0.6);
            break;
        }
        case 6:  // cross
            // Both diagonals go into one path, so the dark border is laid under both before the
            // colour. Stroking them one at a time would draw a dark edge across the crossing.
            for (int k = 0; k < 2; ++k) {
                const double d = s * 0.24;
                cairo_move_to(cr, cx - d, cy + (k ? d : -d));
                cairo_line_to(cr, cx + d, cy + (k ? -d : d));
            }
            setColor(cr, c.darker(0.72));
            cairo_set_line_width(cr, s * 0.2);
            cairo_stroke_preserve(cr);
            setColor(cr, c);
            cairo_set_line_width(cr, s * 0.11);
            cairo_stroke(cr);
            break;
        case 7:  // play triangle
            // Reaches 0.26 s right but only 0.18 s left, which puts the centroid just 0.033 s left
            // of cx.
            cairo_move_to(cr, cx - s * 0.18, cy - s * 0.25);
            cairo_line_to(cr, cx + s * 0.26, cy);
            cairo_line_to(cr, cx - s * 0.18, cy + s * 0.25);
            cairo_close_path(cr);
            flatFill(cr, c, lw);
            break;
        case 8:  // clock
            ellipsePath(cr, cx, cy, s * 0.35, s * 0.35);
            flatFill(cr, c, lw);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy - s * 0.22);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + s * 0.15, cy + s * 0.05);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, lw);
            cairo_stroke(cr);
            break;
        default:  // heart
            cairo_move_to(cr, cx, cy + s * 0.3);
            cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.05, cx - s * 0.25, cy - s * 0.45, cx, cy - s * 0.18);
            cairo_curve_to(cr, cx + s * 0.25, cy - s * 0.45, cx + s * 0.5, cy - s * 0.05, cx, cy + s * 0.3);
            cairo_close_path(cr);
            flatFill(cr, c, lw);
    }
}

void drawHandShape(cairo_t* cr, double x, double y, double s, bool pressed) {
    // Pointing hand; (x, y) is the fingertip.
    const double lw = s * 0.04;
    const double dy = pressed ? s * 0.05 : 0;
    cairo_save(cr);
    // Moving the origin to the fingertip makes the rotation pivot there, so the tip stays on (x,
    // y) whatever the angle. The pressed offset is applied before rotating and therefore goes
    // straight down.
    cairo_translate(cr, x, y + dy);
    // A negative angle turns anticlockwise on screen: the finger points up and to the left, with
    // the palm below and to the right.
    cairo_rotate(cr, -0.35);
    roundedRectPath(cr, -s * 0.08, 0, s * 0.16, s * 0.45, s * 0.08);
    softFill(cr, Rgb::hex(0xFFE0C2), lw);
    // Painted over the lower end of the finger; the cuff then covers the palm's lower edge in the
    // same way.
    roundedRectPath(cr, -s * 0.14, s * 0.28, s * 0.42, s * 0.38, s * 0.14);
    softFill(cr, Rgb::hex(0xFFE0C2), lw);
    roundedRectPath(cr, -s * 0.16, s * 0.6, s * 0.46, s * 0.14, s * 0.05);
    softFill(cr, pal::blue, lw);
    cairo_restore(cr);
}

}  // namespace assetgen
