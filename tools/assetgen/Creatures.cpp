// Creatures, worlds and super creatures: friendly blobs whose shape, colour and features follow world and
// level.
#include <cmath>
#include <functional>
#include <string_view>

#include "Pictures.h"

namespace assetgen {

namespace {

// Paints the creatures, super creatures, their eggs and icons, and the world scenery as vector
// pictures on a cairo context. drawCreatureRecipe chooses a branch by the picture's recipe, and
// what p.a and p.b mean depends on that branch. Colours and words come from two constant tables,
// read through worldTheme and superTheme. Pictures are built from back to front, so the order of
// calls decides what covers what: adorn and animalBehind, the body, adorn again, animalMarkings,
// then the face. Helpers change colour, line width and line cap on the shared context and leave
// them changed, except inside a save and restore pair.
Rgb H(uint32_t v) { return Rgb::hex(v); }

// The opacity of a super creature's "off" indicator picture.
constexpr double kOffIndicatorAlpha = 0.45;

// By world index. Worlds 3-5 play the sea music, 6-8 the space music and 9-11 the house music, so each
// group holds themes that fit it: ocean, tropical jungle and shore-side desert; space, a fiery planet and
// a crystal planet; the house, its kitchen sweets and the toy room's rainbow dream.
const WorldTheme kThemes[kWorldCount] = {
    {Look::Safari,
     false,
     "Safari",
     {"sprout", "bunny", "fox", "zebra", "lion", "elephant"},
     H(0xA8E6F5),
     H(0x9BD26A),
     H(0xF6C65B),
     {H(0xB5E36B), H(0xF3D36B), H(0xF6A55B), H(0xF4F2F8), H(0xF2B134), H(0xA3A9C9)}},
    {Look::Ice,
     false,
     "Ice",
     {"flake", "penguin", "seal", "owl", "bear", "mammoth"},
     H(0xCFEFFF),
     H(0xEAF6FF),
     H(0x8FD3FF),
     {H(0xBDE8FF), H(0x4E5E8C), H(0xA8B8F0), H(0xC9D6FF), H(0xF2F8FF), H(0xB08A6E)}},
    {Look::Cloud,
     true,
     "Cloud",
     {"puff", "bird", "kite", "breeze", "storm", "thunder"},
     H(0xFFD9F0),
     H(0xFFFFFF),
     H(0xFFB3DA),
     {H(0xFFFFFF), H(0xFFD1EC), H(0xC9E7FF), H(0xE4D3FF), H(0xB5BCD8), H(0xFFE27A)}},
    {Look::Ocean,
     true,
     "Ocean",
     {"drop", "fish", "crab", "turtle", "octopus", "whale"},
     H(0x3FB6E8),
     H(0x2E86C8),
     H(0x5CE0D2),
     {H(0x8FE8F0), H(0xFFA26B), H(0xFF6F6F), H(0x7FD88A), H(0xD78BF0), H(0x6F9EF2)}},
    {Look::Jungle,
     false,
     "Jungle",
     {"seed", "frog", "parrot", "monkey", "tiger", "gorilla"},
     H(0x9CE0B0),
     H(0x3FA65A),
     H(0xFFD15C),
     {H(0xC5E880), H(0x6FD66F), H(0xFF7A6B), H(0xC99A6B), H(0xFFA640), H(0x7A7090)}},
    {Look::Desert,
     false,
     "Desert",
     {"grain", "lizard", "cactus", "camel", "scarab", "sphinx"},
     H(0xFFE3B0),
     H(0xF2C078),
     H(0xF28C5B),
     {H(0xF7E0A8), H(0xB8E07A), H(0x7CC77C), H(0xE8B07A), H(0x5BC4C9), H(0xF2C95B)}},
    {Look::Space,
     true,
     "Space",
     {"comet", "alien", "orbit", "rocket", "nova", "galaxy"},
     H(0x2B1F5C),
     H(0x4A3A8C),
     H(0xFFE066),
     {H(0x9FF2C9), H(0x8CF07A), H(0xF28CE4), H(0xFF9F6B), H(0xFFE066), H(0x8FA8FF)}},
    {Look::Volcano,
     false,
     "Volcano",
     {"ember", "salamander", "magma", "phoenix", "golem", "dragon"},
     H(0x6B3A4F),
     H(0x4A2A35),
     H(0xFF7A3D),
     {H(0xFFB35C), H(0xFF8A6B), H(0xFF5C4A), H(0xFFC23D), H(0x9A8A8F), H(0xE85C8A)}},
    {Look::Crystal,
     false,
     "Crystal",
     {"pebble", "gem", "quartz", "geode", "prism", "diamond"},
     H(0x3A3F7A),
     H(0x5A5FA8),
     H(0x7AF2F2),
     {H(0xB8B8C9), H(0x7AF2D0), H(0xF2A8F2), H(0xA88CF2), H(0x8CD8FF), H(0xE8F8FF)}},
    {Look::House,
     false,
     "House",
     {"dust", "sock", "cup", "lamp", "teddy", "robot"},
     H(0xF8E3C6),
     H(0xC98E5A),
     H(0xF2A6A6),
     {H(0xD9CFC4), H(0xF2A6C9), H(0xA6D8F2), H(0xF7DC7A), H(0xC9955F), H(0xB8C4D0)}},
    {Look::Candy,
     false,
     "Candy",
     {"sugar", "gummy", "jelly", "cupcake", "lolly", "cake"},
     H(0xFFD6E8),
     H(0xFFF0F6),
     H(0x9AE6D8),
     {H(0xFFF2F8), H(0x9AF0A8), H(0xFF9AC9), H(0xF2C28C), H(0xC9A8FF), H(0xFFE08C)}},
    {Look::Rainbow,
     true,
     "Rainbow",
     {"spark", "wisp", "glow", "halo", "aurora", "unicorn"},
     H(0xE0D0FF),
     H(0xFFE8F8),
     H(0xFFB86B),
     {H(0xFFF08C), H(0xB8F2FF), H(0xFFB8D8), H(0xFFE0A8), H(0x9AF2C4), H(0xF8F0FF)}},
};

// The order matters beyond the colours: drawSuperCreatureBody picks the head feature and the chest
// glyph by the same index. Moving a row without moving its switch case would give a super creature
// another one's horn, ears or crown.
const SuperTheme kSupers[kSuperCount] = {
    {"omegasus", H(0xFF4E00)}, {"kappatron", H(0xB544A6)}, {"omicron", H(0x30E886)},
    {"zetarion", H(0x59D2FF)}, {"alphazoid", H(0xFFC365)},
};

// Sizes are fractions of r, so one routine serves small and large faces. lookX moves the pupil
// sideways by a share of r; the pupil is 0.62 r wide to each side, so a shift above 0.38 would
// push it past the white's edge. The default 0.15 reaches 0.77 r.
void eye(cairo_t* cr, double x, double y, double r, bool closed, double lookX = 0.15) {
    if (closed) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, r * 0.35);
        // Cairo's angles grow from the x axis towards positive y, which is down on the picture, so
        // 0.15 to 0.85 of pi is the lower part of a circle. The lid therefore hangs like a U; the
        // centre is raised by 0.2 r to keep it near the middle of the open eye.
        cairo_arc(cr, x, y - r * 0.2, r * 0.8, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        return;
    }
    ellipsePath(cr, x, y, r, r * 1.12);
    flatFill(cr, pal::white, r * 0.18);
    ellipsePath(cr, x + r * lookX, y + r * 0.12, r * 0.62, r * 0.7);
    setColor(cr, pal::outline);
    cairo_fill(cr);
    // The glint goes on last, up and to the left of the pupil's centre, and moves with lookX so
    // that it stays on the pupil.
    ellipsePath(cr, x + r * lookX - r * 0.22, y - r * 0.18, r * 0.24, r * 0.24);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// For an open mouth y is the height of the corners. Both control points lie 0.7 w lower, so the
// curve's lowest point is three quarters of that, about 0.53 w below y. The tongue ends at 0.32 w
// + 0.1 w = 0.42 w and so stays inside the mouth.
void smile(cairo_t* cr, double x, double y, double w, bool open) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (open) {
        cairo_move_to(cr, x - w / 2, y);
        cairo_curve_to(cr, x - w / 3, y + w * 0.7, x + w / 3, y + w * 0.7, x + w / 2, y);
        cairo_close_path(cr);
        setColor(cr, H(0x7A1F3D));
        // The fill keeps the path so that the same outline can be stroked; a plain cairo_fill
        // would clear it and the stroke would draw nothing.
        cairo_fill_preserve(cr);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, w * 0.1);
        cairo_stroke(cr);
        ellipsePath(cr, x, y + w * 0.32, w * 0.2, w * 0.1);
        setColor(cr, H(0xFF8FA8));
        cairo_fill(cr);
    } else {
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, w * 0.12);
        // The closed mouth is the bottom of a circle of radius 0.5 w whose centre lies 0.25 w
        // above y, so the line dips to 0.25 w below y.
        cairo_arc(cr, x, y - w * 0.25, w * 0.5, M_PI * 0.2, M_PI * 0.8);
        cairo_stroke(cr);
    }
}

// The loop from -1 to 1 in steps of 2 visits the left and the right side once, with s as the sign
// of the offset; the paired parts further down use the same pattern. The colour is laid on at 45
// percent, so the body tints the cheeks.
void cheeks(cairo_t* cr, double x, double y, double dx, double r) {
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, x + s * dx, y, r, r * 0.6);
        setColor(cr, H(0xFF7FA0), 0.45);
        cairo_fill(cr);
    }
}

// Theme adornments on top of (or behind) the body; `behind` is called before the body is painted.
void adorn(cairo_t* cr, const WorldTheme& th, int pos, double cx, double cy, double rx, double ry, Rgb body,
           bool behind) {
    // Everything here is measured from the body's radii, with cy - ry as the crown and cx + rx as
    // the right flank, so adornments grow with the level. pos counts from 0 while the remarks on
    // the cases count levels from 1: "from level 2" is pos >= 1.
    const double lw = rx * 0.06;
    const Rgb accent = th.accent;
    switch (th.look) {
        case Look::Safari:  // Safari: a leaf sprout on the sprout; the animals have their own ears
            if (!behind && pos == 0) {
                cairo_move_to(cr, cx, cy - ry * 0.95);
                cairo_curve_to(cr, cx + rx * 0.1, cy - ry * 1.3, cx + rx * 0.45, cy - ry * 1.35,
                               cx + rx * 0.5, cy - ry * 1.2);
                cairo_curve_to(cr, cx + rx * 0.35, cy - ry * 1.0, cx + rx * 0.1, cy - ry * 1.0, cx,
                               cy - ry * 0.95);
                softFill(cr, pal::green, lw * 0.8);
            }
            break;
        case Look::Ice:  // Ice: a scarf
            if (!behind && pos >= 1) {
                // The scarf starts 0.5 ry below the centre, where an ellipse is sqrt(1 - 0.25) =
                // 0.87 of its full half width. Reaching 0.86 rx to each side makes it end about at
                // the body's edge.
                roundedRectPath(cr, cx - rx * 0.86, cy + ry * 0.5, rx * 1.72, ry * 0.2, ry * 0.1);
                softFill(cr, pos % 2 ? pal::red : pal::blue, lw * 0.8);
            }
            break;
        case Look::Cloud:  // Cloud: wings from level 2, lightning for the storm ones
            // The wings are centred at 0.95 rx and painted in the pass behind the body, which then
            // hides their inner halves, so they seem to grow from the flanks.
            if (behind && pos >= 1) {
                for (int s = -1; s <= 1; s += 2) {
                    blobPath(cr, cx + s * rx * 0.95, cy - ry * 0.2, rx * 0.38, ry * 0.25, 0.08, 4, 0.5);
                    softFill(cr, pal::white, lw);
                }
            }
            // Positions 4 and 5 are the storm and the thunder of this world's word list. The bolt
            // starts above the crown at 1.35 ry and ends on the forehead at 0.62 ry, which is why
            // it belongs to the front pass.
            if (!behind && pos >= 4) {
                cairo_move_to(cr, cx + rx * 0.1, cy - ry * 1.35);
                cairo_line_to(cr, cx - rx * 0.12, cy - ry * 0.95);
                cairo_line_to(cr, cx + rx * 0.04, cy - ry * 0.95);
                cairo_line_to(cr, cx - rx * 0.1, cy - ry * 0.62);
                cairo_line_to(cr, cx + rx * 0.22, cy - ry * 1.05);
                cairo_line_to(cr, cx + rx * 0.05, cy - ry * 1.05);
                cairo_close_path(cr);
                softFill(cr, pal::gold, lw * 0.7);
            }
            break;
        case Look::Ocean:  // Ocean: side fins for the swimmers, a back fin for the fish
            // In the Ocean word list these positions are the fish, the turtle and the whale. Their
            // side fins come from here, so their rows in kAnimals name just the remaining parts,
            // such as a tail fin or a shell.
            if (behind && (pos == 1 || pos == 3 || pos == 5)) {
                for (int s = -1; s <= 1; s += 2) {
                    cairo_move_to(cr, cx + s * rx * 0.85, cy);
                    cairo_curve_to(cr, cx + s * rx * 1.3, cy - ry * 0.3, cx + s * rx * 1.35, cy + ry * 0.35,
                                   cx + s * rx * 0.85, cy + ry * 0.35);
                    cairo_close_path(cr);
                    softFill(cr, body.darker(0.15), lw);
                }
            }
            if (behind && pos == 1) {
                cairo_move_to(cr, cx - rx * 0.15, cy - ry * 0.9);
                cairo_curve_to(cr, cx, cy - ry * 1.4, cx + rx * 0.3, cy - ry * 1.3, cx + rx * 0.35,
                               cy - ry * 0.85);
                cairo_close_path(cr);
                softFill(cr, body.darker(0.2), lw);
            }
            break;
        case Look::Jungle:  // Jungle: a leafy crest on the seed; the animals have their own marks
            if (behind && pos == 0) {
                for (int i = -1; i <= 1; ++i) {
                    // Each leaf is an upright ellipse turned about its base on the crown, by -0.5,
                    // 0 and 0.5 radians. The path survives cairo_restore, which brings back the
                    // coordinates but not the path, so the fill can follow in untransformed space.
                    cairo_save(cr);
                    cairo_translate(cr, cx + i * rx * 0.3, cy - ry * 0.9);
                    cairo_rotate(cr, i * 0.5);
                    ellipsePath(cr, 0, -ry * 0.2, rx * 0.12, ry * 0.3);
                    cairo_restore(cr);
                    softFill(cr, pal::green, lw * 0.8);
                }
            }
            break;
        case Look::Desert:  // Desert: spines for the cactus, a headdress for the sphinx
            if (!behind && pos == 2) {
                setColor(cr, pal::outline, 0.6);
                cairo_set_line_width(cr, lw * 0.7);
                for (int i = 0; i < 5; ++i) {
                    // Five angles from 1.15 to 1.85 of pi, in steps of 0.175, spread the spines
                    // over the upper half of the body. Each runs from 0.82 to 0.98 of the radius,
                    // so it stays within the outline. They collect in one path and are stroked
                    // together after the loop.
                    const double a = M_PI * (1.15 + i * 0.175);
                    const double x0 = cx + rx * 0.82 * std::cos(a), y0 = cy + ry * 0.82 * std::sin(a);
                    cairo_move_to(cr, x0, y0);
                    cairo_line_to(cr, x0 + rx * 0.16 * std::cos(a), y0 + ry * 0.16 * std::sin(a));
                }
                cairo_stroke(cr);
            }
            if (behind && pos == 5) {
                cairo_move_to(cr, cx - rx * 1.05, cy + ry * 0.2);
                cairo_line_to(cr, cx - rx * 0.6, cy - ry * 1.1);
                cairo_line_to(cr, cx + rx * 0.6, cy - ry * 1.1);
                cairo_line_to(cr, cx + rx * 1.05, cy + ry * 0.2);
                cairo_close_path(cr);
                softFill(cr, pal::blue, lw);
            }
            break;
        case Look::Space:  // Space: antennae with stars, a ring from level 3
            if (behind && pos >= 0) {
                // The step sets the number of antennae. From pos 2 the step is 2 and s takes -1
                // and 1, giving a pair at 0.35 rx to the sides. Below that the step is 3, so s
                // goes from -1 to 2 and the loop ends after one antenna, rooted at the centre and
                // leaning left.
                for (int s = -1; s <= 1; s += (pos >= 2 ? 2 : 3)) {
                    const double ax = cx + s * rx * (pos >= 2 ? 0.35 : 0.0);
                    cairo_move_to(cr, ax, cy - ry * 0.8);
                    cairo_line_to(cr, ax + s * rx * 0.12, cy - ry * 1.3);
                    setColor(cr, pal::outline);
                    cairo_set_line_width(cr, lw * 1.2);
                    cairo_stroke(cr);
                    starPath(cr, ax + s * rx * 0.12, cy - ry * 1.32, rx * 0.16, rx * 0.07, 5);
                    softFill(cr, accent, lw * 0.6);
                }
            }
            // Just the lower arc of the ring is drawn, from 0.05 to 0.95 of pi, over the body.
            // With the upper part left out, the ring looks as if it passed behind the creature.
            if (!behind && pos >= 3) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy + ry * 0.55);
                cairo_rotate(cr, -0.12);
                cairo_scale(cr, 1.0, 0.22);
                cairo_arc(cr, 0, 0, rx * 1.2, 0.05 * M_PI, 0.95 * M_PI);
                // Restoring before the stroke matters: cairo shapes the pen by the coordinates in
                // force when stroking. Under the 0.22 vertical scale the line would turn thin
                // where the ring runs sideways; after the restore it has an even width.
                cairo_restore(cr);
                setColor(cr, pal::outline);
                cairo_set_line_width(cr, lw * 3.2);
                // Two strokes on one path make an outlined band: the dark one is 3.2 lw wide and
                // the coloured one 1.8 lw, which leaves a rim of 0.7 lw on both sides.
                cairo_stroke_preserve(cr);
                setColor(cr, accent);
                cairo_set_line_width(cr, lw * 1.8);
                cairo_stroke(cr);
            }
            break;
        case Look::Volcano:  // Volcano: flames on the head, horns from level 5
            if (behind) {
                // The integer division adds a flame at every second position: pos 0 and 1 have
                // one, 2 and 3 have two, 4 and 5 have three. Subtracting (n - 1) / 2.0 centres the
                // row, so two flames sit at -0.19 rx and 0.19 rx. With an integer 2 the pair would
                // be off centre.
                const int n = 1 + pos / 2;
                for (int i = 0; i < n; ++i) {
                    const double fx = cx + (i - (n - 1) / 2.0) * rx * 0.38;
                    cairo_move_to(cr, fx - rx * 0.2, cy - ry * 0.8);
                    cairo_curve_to(cr, fx - rx * 0.25, cy - ry * 1.2, fx + rx * 0.05, cy - ry * 1.25, fx,
                                   cy - ry * 1.5);
                    cairo_curve_to(cr, fx + rx * 0.3, cy - ry * 1.2, fx + rx * 0.25, cy - ry * 1.0,
                                   fx + rx * 0.2, cy - ry * 0.8);
                    cairo_close_path(cr);
                    softFill(cr, pal::orange, lw, 0.5);
                }
            }
            // The horns stand on the front of the head and are painted after the body, unlike the
            // flames, whose feet the body covers.
            if (!behind && pos >= 4) {
                for (int s = -1; s <= 1; s += 2) {
                    cairo_move_to(cr, cx + s * rx * 0.45, cy - ry * 0.78);
                    cairo_curve_to(cr, cx + s * rx * 0.6, cy - ry * 1.1, cx + s * rx * 0.8, cy - ry * 1.15,
                                   cx + s * rx * 0.85, cy - ry * 1.2);
                    cairo_line_to(cr, cx + s * rx * 0.7, cy - ry * 0.7);
                    cairo_close_path(cr);
                    softFill(cr, pal::cream, lw * 0.8);
                }
            }
            break;
        case Look::Crystal:  // Crystal: gem shards on the back
            if (behind && pos >= 1) {
                // The count grows from 2 shards at pos 1 to 5 at pos 4 and stays there. They are
                // spread evenly from 1.2 to 1.8 of pi across the back: two shards take the two
                // ends, five are 0.15 of pi apart. Their feet lie at 0.7 of the radius, inside the
                // body that is painted over them.
                const int n = std::min(pos + 1, 5);
                for (int i = 0; i < n; ++i) {
                    const double a = M_PI * (1.2 + 0.6 * i / std::max(1, n - 1));
                    const double bx = cx + rx * 0.7 * std::cos(a), by = cy + ry * 0.7 * std::sin(a);
                    cairo_move_to(cr, bx - rx * 0.12, by);
                    cairo_line_to(cr, bx + rx * 0.35 * std::cos(a), by + ry * 0.45 * std::sin(a));
                    cairo_line_to(cr, bx + rx * 0.12, by);
                    cairo_close_path(cr);
                    softFill(cr, accent, lw, 0.5);
                }
            }
            break;
        case Look::House:  // House: a patch and buttons, antenna for the robot
            if (!behind && pos >= 1) {
                // One button at pos 1, two at pos 2 and three from pos 3, placed at 0.25, 0.45 and
                // 0.65 ry below the centre. The limit keeps higher positions from running buttons
                // off the lower edge.
                for (int i = 0; i < std::min(pos, 3); ++i) {
                    ellipsePath(cr, cx, cy + ry * (0.25 + i * 0.2), rx * 0.06, rx * 0.06);
                    flatFill(cr, accent, lw * 0.5);
                }
            }
            if (behind && pos == 5) {
                cairo_move_to(cr, cx, cy - ry * 0.85);
                cairo_line_to(cr, cx, cy - ry * 1.25);
                setColor(cr, pal::outline);
                cairo_set_line_width(cr, lw * 1.2);
                cairo_stroke(cr);
                ellipsePath(cr, cx, cy - ry * 1.3, rx * 0.1, rx * 0.1);
                softFill(cr, pal::red, lw * 0.6);
            }
            // The teddy's ears come from here, which is why its row in kAnimals has no ears set;
            // adding them there would draw a second pair.
            if (behind && pos == 4) {
                for (int s = -1; s <= 1; s += 2) {
                    ellipsePath(cr, cx + s * rx * 0.6, cy - ry * 0.8, rx * 0.24, rx * 0.24);
                    softFill(cr, body, lw);
                }
            }
            break;
        case Look::Candy:  // Candy: sprinkles, a cherry on the big ones
            if (!behind && pos >= 1) {
                // The seed depends on the position alone, so the scatter belongs to the level and
                // not to the run. Sprinkles number 6 + 2 * pos, from 8 at pos 1 to 16 at pos 5.
                Rng rng(static_cast<uint64_t>(pos * 31 + 7));
                const Rgb c[] = {pal::pink, pal::blue, pal::gold, pal::green};
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_width(cr, rx * 0.05);
                for (int i = 0; i < 6 + pos * 2; ++i) {
                    // The angles cover the upper half of the body and the distance stays between
                    // 0.45 and 0.8 of the radius, so sprinkles lie on the top like icing and never
                    // reach the outline.
                    const double a = rng.range(M_PI * 1.1, M_PI * 1.9), d = rng.range(0.45, 0.8);
                    const double x = cx + rx * d * std::cos(a), y = cy + ry * d * std::sin(a);
                    const double t = rng.range(0, M_PI);
                    cairo_move_to(cr, x - rx * 0.05 * std::cos(t), y - rx * 0.05 * std::sin(t));
                    cairo_line_to(cr, x + rx * 0.05 * std::cos(t), y + rx * 0.05 * std::sin(t));
                    setColor(cr, c[i % 4]);
                    cairo_stroke(cr);
                }
            }
            if (behind && pos >= 3) {
                ellipsePath(cr, cx + rx * 0.1, cy - ry * 1.05, rx * 0.16, rx * 0.16);
                softFill(cr, pal::red, lw);
            }
            break;
        case Look::Rainbow:  // Rainbow: a halo, a horn for the unicorn
            if (behind && pos >= 3) {
                // A circle flattened to 0.3 of its height gives the halo, centred a little above
                // the crown. As in the ring above, the scale is undone before the stroke to keep
                // the line even. The body, painted later, covers the part that dips below its top
                // edge.
                cairo_save(cr);
                cairo_translate(cr, cx, cy - ry * 1.05);
                cairo_scale(cr, 1, 0.3);
                cairo_arc(cr, 0, 0, rx * 0.5, 0, 2 * M_PI);
                cairo_restore(cr);
                setColor(cr, pal::gold);
                cairo_set_line_width(cr, lw * 1.5);
                cairo_stroke(cr);
            }
            if (!behind && pos >= 1) {
                const Rgb bands[] = {pal::red, pal::orange, pal::gold, pal::green, pal::blue};
                // A small rainbow on the belly, below the mouth.
                for (int i = 0; i < 5; ++i) {
                    // Without a new sub path an arc is joined to any current point by a straight
                    // line. The bands run from red at 0.42 rx inwards to blue at 0.22 rx; the
                    // radius steps by 0.05 rx, which is also the line width, so neighbouring bands
                    // touch without overlapping.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx, cy + ry * 0.85, rx * (0.42 - i * 0.05), M_PI * 1.12, M_PI * 1.88);
                    setColor(cr, bands[i], 0.75);
                    cairo_set_line_width(cr, rx * 0.05);
                    cairo_stroke(cr);
                }
            }
            if (!behind && pos == 5) {
                cairo_move_to(cr, cx - rx * 0.12, cy - ry * 0.9);
                cairo_line_to(cr, cx + rx * 0.05, cy - ry * 1.5);
                cairo_line_to(cr, cx + rx * 0.14, cy - ry * 0.88);
                cairo_close_path(cr);
                softFill(cr, pal::gold, lw);
            }
            break;
        default:
            break;
    }
}

// ---- animals
// What makes a creature that the configuration names after an animal read as that animal; drawn on the
// world's blob so that every creature keeps the game's soft, rounded look.
enum class Ears { None, Long, Pointed, Round, Big, Upright };

// Parts that can be combined freely; a row names what it has and the rest stays off. animalBehind,
// animalMarkings and animalFace each look at their own share of the flags. Where two flags
// compete, stripes win over spots, bushyTail over tail and flukes over tailFin. Designated
// initialisers must follow the order in which the members are declared, so reordering these means
// reordering the rows in kAnimals too.
struct Animal {
    const char* word;  // the picture's word in the world theme
    Ears ears = Ears::None;
    bool mane = false, crest = false, stripes = false, spots = false, muzzle = false, whiteFace = false;
    bool trunk = false, tusks = false, beak = false, tufts = false, whiskers = false;
    bool tail = false, bushyTail = false, tailFin = false, flukes = false, spout = false;
    bool claws = false, shell = false, tentacles = false, hump = false, batWings = false;
    bool eyeBumps = false, antennae = false, wingCase = false;
};

// A word here has to equal a word in kThemes letter for letter; a renamed creature without a
// matching row is drawn as a plain blob with its world's adornments. Some animal features are
// missing on purpose of this table because adorn supplies them by position: the bird's wings, the
// sphinx's headdress, the teddy's ears and the unicorn's horn.
const Animal kAnimals[] = {
    {.word = "bunny", .ears = Ears::Long, .muzzle = true, .whiskers = true},
    {.word = "fox", .ears = Ears::Pointed, .muzzle = true, .bushyTail = true},
    {.word = "zebra", .ears = Ears::Upright, .crest = true, .stripes = true, .muzzle = true},
    {.word = "lion", .ears = Ears::Round, .mane = true, .muzzle = true, .whiskers = true, .tail = true},
    {.word = "elephant", .ears = Ears::Big, .trunk = true},
    {.word = "penguin", .whiteFace = true, .beak = true},
    {.word = "seal", .muzzle = true, .whiskers = true},
    {.word = "owl", .beak = true, .tufts = true},
    {.word = "bear", .ears = Ears::Round, .muzzle = true},
    {.word = "mammoth", .ears = Ears::Big, .crest = true, .trunk = true, .tusks = true},
    {.word = "bird", .beak = true, .tail = true},
    {.word = "fish", .tailFin = true},
    {.word = "crab", .claws = true, .eyeBumps = true},
    {.word = "turtle", .shell = true},
    {.word = "octopus", .spots = true, .tentacles = true},
    {.word = "whale", .flukes = true, .spout = true},
    {.word = "frog", .eyeBumps = true},
    {.word = "parrot", .crest = true, .beak = true, .tail = true},
    {.word = "monkey", .ears = Ears::Round, .muzzle = true, .tail = true},
    {.word = "tiger", .ears = Ears::Round, .stripes = true, .muzzle = true, .whiskers = true, .tail = true},
    {.word = "gorilla", .ears = Ears::Round, .muzzle = true},
    {.word = "lizard", .crest = true, .spots = true, .tail = true},
    {.word = "camel", .ears = Ears::Upright, .muzzle = true, .hump = true},
    {.word = "scarab", .antennae = true, .wingCase = true},
    {.word = "sphinx", .muzzle = true, .whiskers = true},
    {.word = "salamander", .spots = true, .tail = true},
    {.word = "phoenix", .crest = true, .beak = true, .tail = true},
    {.word = "dragon", .crest = true, .muzzle = true, .tail = true, .batWings = true},
    {.word = "teddy", .muzzle = true},
    {.word = "unicorn", .ears = Ears::Upright, .crest = true, .muzzle = true},
};

// Looks the creature up by its word, not by world and position, so moving an animal to another
// slot keeps its features. The string_view makes the comparison go by characters. The result
// points into the constant table, and null means a creature without animal parts, such as the
// sprout; drawCreatureBody tests for it. pos must be a valid index into the theme's words.
const Animal* animalFor(const WorldTheme& th, int pos) {
    for (const Animal& a : kAnimals)
        if (th.words[pos] == std::string_view(a.word)) return &a;
    return nullptr;
}

// Drawn before the body: what stands out behind or beside it.
void animalBehind(cairo_t* cr, const Animal& a, double cx, double cy, double rx, double ry, double footY,
                  Rgb body, double lw) {
    const Rgb dark = body.darker(0.18);
    const Rgb inner = body.mix(pal::pink, 0.45);
    // Ears come in pairs, so the switch runs once for each side. They are rooted inside the body's
    // outline and the body is painted later, which hides the roots.
    for (int s = -1; s <= 1; s += 2) {
        switch (a.ears) {
            case Ears::Long:
                cairo_save(cr);
                cairo_translate(cr, cx + s * rx * 0.35, cy - ry * 0.9);
                // Positive angles turn clockwise here because y points down, so multiplying by s
                // tips the left ear to the left and the right one to the right.
                cairo_rotate(cr, s * 0.18);
                ellipsePath(cr, 0, -ry * 0.32, rx * 0.17, ry * 0.5);
                softFill(cr, body, lw);
                ellipsePath(cr, 0, -ry * 0.3, rx * 0.08, ry * 0.36);
                setColor(cr, inner);
                cairo_fill(cr);
                cairo_restore(cr);
                break;
            case Ears::Pointed:
                cairo_move_to(cr, cx + s * rx * 0.25, cy - ry * 0.85);
                cairo_curve_to(cr, cx + s * rx * 0.45, cy - ry * 1.3, cx + s * rx * 0.7, cy - ry * 1.3,
                               cx + s * rx * 0.78, cy - ry * 1.3);
                cairo_curve_to(cr, cx + s * rx * 0.8, cy - ry * 1.0, cx + s * rx * 0.85, cy - ry * 0.8,
                               cx + s * rx * 0.8, cy - ry * 0.5);
                cairo_close_path(cr);
                softFill(cr, body, lw);
                break;
            case Ears::Round:
                ellipsePath(cr, cx + s * rx * 0.62, cy - ry * 0.78, rx * 0.24, rx * 0.24);
                softFill(cr, body, lw);
                ellipsePath(cr, cx + s * rx * 0.62, cy - ry * 0.78, rx * 0.12, rx * 0.12);
                setColor(cr, inner);
                cairo_fill(cr);
                break;
            case Ears::Big:
                ellipsePath(cr, cx + s * rx * 0.78, cy - ry * 0.2, rx * 0.4, ry * 0.52);
                softFill(cr, body, lw);
                ellipsePath(cr, cx + s * rx * 0.82, cy - ry * 0.18, rx * 0.25, ry * 0.36);
                setColor(cr, inner, 0.8);
                cairo_fill(cr);
                break;
            case Ears::Upright:
                cairo_save(cr);
                cairo_translate(cr, cx + s * rx * 0.5, cy - ry * 0.85);
                cairo_rotate(cr, s * 0.45);
                ellipsePath(cr, 0, -ry * 0.12, rx * 0.12, ry * 0.24);
                softFill(cr, body, lw);
                cairo_restore(cr);
                break;
            case Ears::None:
                break;
        }
    }
    // Twelve overlapping discs form a ring, and the body then covers its middle. A disc reaches
    // 0.98 rx + 0.28 rx = 1.26 rx sideways; for the lion at pos 4, rx is 0.38 of the size, which
    // makes 0.48 and just fits in the half width of 0.5. A wider mane would be cut off.
    if (a.mane) {
        for (int i = 0; i < 12; ++i) {
            const double t = 2 * M_PI * i / 12;
            ellipsePath(cr, cx + rx * 0.98 * std::cos(t), cy + ry * 0.9 * std::sin(t) - ry * 0.05, rx * 0.28,
                        rx * 0.28);
            softFill(cr, body.mix(Rgb::hex(0xB5562A), 0.6), lw);
        }
    }
    if (a.tufts) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * rx * 0.2, cy - ry * 0.9);
            cairo_line_to(cr, cx + s * rx * 0.62, cy - ry * 1.28);
            cairo_line_to(cr, cx + s * rx * 0.75, cy - ry * 0.7);
            cairo_close_path(cr);
            softFill(cr, dark, lw);
        }
    }
    // The first hump sits almost over the centre, at 0.05 rx to the left, and the second at 0.5 rx
    // and a little lower, following the curve of the back. The shade is slightly darker than the
    // body to set them apart.
    if (a.hump) {
        for (int i = 0; i < 2; ++i) {
            ellipsePath(cr, cx - rx * (0.05 + 0.45 * i), cy - ry * (0.88 - 0.1 * i), rx * 0.32, ry * 0.34);
            softFill(cr, body.darker(0.06), lw);
        }
    }
    // Both kinds of tail share one curve on the right flank and differ in the width of the pen,
    // 0.36 rx or 0.16 rx. A first stroke in the outline colour, wider by 2 lw, leaves a rim of lw
    // on both sides of the second. The path has to be preserved between them.
    if (a.tail || a.bushyTail) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx + rx * 0.7, cy + ry * 0.5);
        cairo_curve_to(cr, cx + rx * 1.15, cy + ry * 0.5, cx + rx * 1.2, cy, cx + rx * 1.05, cy - ry * 0.35);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, rx * (a.bushyTail ? 0.36 : 0.16) + lw * 2);
        cairo_stroke_preserve(cr);
        setColor(cr, dark);
        cairo_set_line_width(cr, rx * (a.bushyTail ? 0.36 : 0.16));
        cairo_stroke(cr);
        if (a.bushyTail) {
            ellipsePath(cr, cx + rx * 1.05, cy - ry * 0.4, rx * 0.17, rx * 0.17);
            softFill(cr, pal::white, lw * 0.7);
        }
    }
    // Flukes start nearer the centre than a fish tail because the whale has the widest body. Its
    // fin reaches 0.72 rx + 0.42 rx = 1.14 rx, and with rx at 0.4 of the size that is 0.456,
    // inside the half width of 0.5. Starting at 0.85 rx it would reach 0.508 and be cut.
    if (a.tailFin || a.flukes) {
        // Kept inside the picture: the biggest body leaves a tenth of its width beside it.
        const double tx = cx + rx * (a.flukes ? 0.72 : 0.85), ty = a.flukes ? cy + ry * 0.1 : cy;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + rx * 0.3, ty - ry * 0.6, tx + rx * 0.42, ty - ry * 0.7, tx + rx * 0.42,
                       ty - ry * (a.flukes ? 0.75 : 0.55));
        cairo_curve_to(cr, tx + rx * 0.3, ty - ry * 0.1, tx + rx * 0.3, ty + ry * 0.1, tx + rx * 0.42,
                       ty + ry * 0.55);
        cairo_curve_to(cr, tx + rx * 0.3, ty + ry * 0.5, tx + rx * 0.1, ty + ry * 0.3, tx, ty + ry * 0.2);
        cairo_close_path(cr);
        softFill(cr, dark, lw);
    }
    if (a.spout) {
        for (int i = -1; i <= 1; ++i) {
            ellipsePath(cr, cx + i * rx * 0.22, cy - ry * (1.25 - 0.08 * std::abs(i)), rx * 0.12, rx * 0.12);
            softFill(cr, Rgb::hex(0xBFEFFF), lw * 0.6);
        }
        // The jet runs from 1.2 ry to 0.9 ry above the centre. It is painted over the drops to
        // join them, and its lower end disappears behind the body, whose top is at about 1.0 ry.
        roundedRectPath(cr, cx - rx * 0.05, cy - ry * 1.2, rx * 0.1, ry * 0.3, rx * 0.05);
        softFill(cr, Rgb::hex(0xBFEFFF), lw * 0.6);
    }
    if (a.claws) {
        for (int s = -1; s <= 1; s += 2) {
            // The arm is stroked first, from the body to the centre of the claw, so that the claw
            // covers its outer end.
            const double px = cx + s * rx * 1.0, py = cy - ry * 0.55;
            cairo_move_to(cr, cx + s * rx * 0.8, cy + ry * 0.1);
            cairo_line_to(cr, px, py);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, rx * 0.16);
            cairo_stroke(cr);
            // An open pincer: a round claw with a notch.
            cairo_new_sub_path(cr);
            // Straight up is -pi / 2, which is the same direction as 1.5 pi. Stopping 0.35 radians
            // short on both sides leaves a gap of 0.7 radians, about 40 degrees, at the top, and
            // the line to the centre turns the gap into the notch.
            cairo_arc(cr, px, py, rx * 0.22, -M_PI / 2 + 0.35, 1.5 * M_PI - 0.35);
            cairo_line_to(cr, px, py);
            cairo_close_path(cr);
            softFill(cr, body, lw);
        }
    }
    if (a.eyeBumps) {
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * rx * 0.38, cy - ry * 0.62, rx * 0.34, rx * 0.32);
            softFill(cr, body, lw);
        }
    }
    // The one part measured from the foot line instead of the body's centre: the arms end at footY
    // - 0.08 ry, so they stand on the ground however tall the body is. Five of them spread from
    // -0.84 rx to 0.84 rx.
    if (a.tentacles) {
        for (int i = 0; i < 5; ++i) {
            const double x = cx + (i - 2) * rx * 0.42;
            ellipsePath(cr, x, footY - ry * 0.32, rx * 0.2, ry * 0.24);
            softFill(cr, dark, lw);
        }
    }
    if (a.batWings) {
        for (int s = -1; s <= 1; s += 2) {
            // The wing tip lies at 0.6 rx + 0.62 rx = 1.22 rx. For the dragon at pos 5, with rx at
            // 0.4 of the size, that is 0.488 of the 0.5 available beside the centre, so there is
            // hardly any room to spread the wings further.
            const double bx = cx + s * rx * 0.6, by = cy - ry * 0.3;
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + s * rx * 0.2, by - ry * 0.7, bx + s * rx * 0.5, by - ry * 0.8,
                           bx + s * rx * 0.62, by - ry * 0.85);
            cairo_curve_to(cr, bx + s * rx * 0.55, by - ry * 0.45, bx + s * rx * 0.65, by - ry * 0.3,
                           bx + s * rx * 0.55, by + ry * 0.1);
            cairo_curve_to(cr, bx + s * rx * 0.4, by - ry * 0.05, bx + s * rx * 0.3, by + ry * 0.2, bx,
                           by + ry * 0.3);
            cairo_close_path(cr);
            softFill(cr, dark, lw);
        }
    }
    if (a.antennae) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * rx * 0.2, cy - ry * 0.85);
            cairo_curve_to(cr, cx + s * rx * 0.25, cy - ry * 1.2, cx + s * rx * 0.5, cy - ry * 1.25,
                           cx + s * rx * 0.55, cy - ry * 1.15);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, lw * 1.3);
            cairo_stroke(cr);
            ellipsePath(cr, cx + s * rx * 0.55, cy - ry * 1.15, rx * 0.08, rx * 0.08);
            softFill(cr, dark, lw * 0.6);
        }
    }
    if (a.crest) {
        // A row of rounded tufts over the crown, as a mane, a crest of feathers or a row of spines.
        for (int i = 0; i < 4; ++i) {
            const double t = M_PI * (1.28 + 0.15 * i);
            ellipsePath(cr, cx + rx * 0.95 * std::cos(t) + rx * 0.15, cy + ry * 0.95 * std::sin(t), rx * 0.13,
                        ry * 0.17);
            softFill(cr, a.stripes ? pal::outline.lighter(0.15) : dark, lw * 0.8);
        }
    }
}

// Drawn on the body, under the eyes and the mouth; bodyPath rebuilds the body's outline to clip to it.
void animalMarkings(cairo_t* cr, const Animal& a, double cx, double cy, double rx, double ry, Rgb body,
                    double lw, const std::function<void()>& bodyPath) {
    // Stripes and spots are drawn larger than needed and trimmed to the body by the clip; the
    // stripes start at 1.05 rx, outside the flank, so that no gap shows at the edge. A cairo clip
    // can only shrink, and the restore at the end is what opens the picture again for the face.
    if (a.stripes || a.spots) {
        cairo_save(cr);
        bodyPath();
        cairo_clip(cr);
        // Darkening a nearly white body would give grey stripes, so a body with red and green
        // above 0.9 takes the outline colour. The zebra's F4F2F8 has 0.96 and 0.95 and passes the
        // test; the tiger's FFA640 has green at 0.65 and gets a darker tone of its own orange.
        const Rgb mark = a.stripes
                             ? (body.r > 0.9 && body.g > 0.9 ? pal::outline.lighter(0.1) : body.darker(0.55))
                             : body.darker(0.25);
        setColor(cr, mark, a.stripes ? 0.9 : 0.7);
        if (a.stripes) {
            for (int s = -1; s <= 1; s += 2) {
                for (int i = 0; i < 3; ++i) {
                    const double y = cy - ry * 0.45 + i * ry * 0.42;
                    cairo_move_to(cr, cx + s * rx * 1.05, y - ry * 0.12);
                    cairo_curve_to(cr, cx + s * rx * 0.8, y - ry * 0.06, cx + s * rx * 0.62, y,
                                   cx + s * rx * 0.5, y + ry * 0.05);
                    cairo_curve_to(cr, cx + s * rx * 0.65, y + ry * 0.14, cx + s * rx * 0.85, y + ry * 0.12,
                                   cx + s * rx * 1.05, y + ry * 0.12);
                    cairo_close_path(cr);
                    cairo_fill(cr);
                }
            }
            // One more mark on the forehead, wide at the crown and pointing down between the eyes.
            // It also begins outside the outline, at 1.05 ry, and relies on the clip.
            cairo_move_to(cr, cx - rx * 0.12, cy - ry * 1.05);
            cairo_curve_to(cr, cx - rx * 0.05, cy - ry * 0.8, cx + rx * 0.05, cy - ry * 0.8, cx + rx * 0.12,
                           cy - ry * 1.05);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            // Offsets in units of rx and ry, then the radius in units of rx. The spots keep to the
            // rim, clear of the eyes and the mouth that are painted later.
            const double dots[][3] = {{-0.6, -0.55, 0.12},
                                      {0.65, -0.4, 0.1},
                                      {-0.75, 0.2, 0.09},
                                      {0.7, 0.35, 0.12},
                                      {0.0, -0.85, 0.09}};
            for (const auto& d : dots) {
                ellipsePath(cr, cx + rx * d[0], cy + ry * d[1], rx * d[2], rx * d[2]);
                cairo_fill(cr);
            }
        }
        cairo_restore(cr);
    }
    if (a.whiteFace) {
        cairo_save(cr);
        bodyPath();
        cairo_clip(cr);
        // This covers the lighter belly patch that drawCreatureBody has already painted, and
        // leaves a rim of the body colour at the sides, because it is 0.72 rx wide to each side.
        ellipsePath(cr, cx, cy + ry * 0.2, rx * 0.72, ry * 0.82);
        setColor(cr, pal::white);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (a.wingCase) {
        setColor(cr, pal::outline, 0.6);
        cairo_set_line_width(cr, lw * 1.2);
        cairo_move_to(cr, cx, cy + ry * 0.1);
        cairo_line_to(cr, cx, cy + ry * 0.95);
        cairo_stroke(cr);
        ellipsePath(cr, cx, cy + ry * 0.1, rx * 0.8, ry * 0.06);
        setColor(cr, pal::white, 0.35);
        cairo_fill(cr);
    }
    // The shell is an ellipse centred near the body's lower edge. Its top is at 0.95 ry - 0.75 ry
    // = 0.2 ry below the centre, so it fills the lower part and the clip cuts away what hangs
    // outside. The three plates follow its curve, the outer two 0.08 ry lower than the middle one.
    if (a.shell) {
        cairo_save(cr);
        bodyPath();
        cairo_clip(cr);
        ellipsePath(cr, cx, cy + ry * 0.95, rx * 1.1, ry * 0.75);
        softFill(cr, Rgb::hex(0x6B9E4A), lw, 0.3);
        for (int i = -1; i <= 1; ++i) {
            ellipsePath(cr, cx + i * rx * 0.48, cy + ry * (0.7 + 0.08 * std::abs(i)), rx * 0.19, ry * 0.14);
            softFill(cr, Rgb::hex(0xA8CF6B), lw * 0.6, 0.2);
        }
        cairo_restore(cr);
    }
    // Just the pale patch belongs here, since it has to lie under the mouth. The nose on it is
    // painted by animalFace, after the eyes and cheeks.
    if (a.muzzle) {
        ellipsePath(cr, cx, cy + ry * 0.2, rx * 0.4, ry * 0.26);
        setColor(cr, body.lighter(0.6));
        cairo_fill(cr);
    }
}

// Drawn over the face: noses, beaks, trunks and whiskers. Answers whether the smile is left out.
bool animalFace(cairo_t* cr, const Animal& a, double cx, double cy, double rx, double ry, Rgb body,
                double lw) {
    // Three hairs a side fan out: the upper one rises from 0.10 ry to 0 below the centre, the
    // lower one sinks from 0.22 ry to 0.24 ry. The six lines form one path, so where the half
    // transparent strokes meet they do not darken.
    if (a.whiskers) {
        setColor(cr, pal::outline, 0.5);
        cairo_set_line_width(cr, lw * 0.6);
        for (int s = -1; s <= 1; s += 2) {
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx + s * rx * 0.3, cy + ry * (0.16 + 0.06 * i));
                cairo_line_to(cr, cx + s * rx * 0.62, cy + ry * (0.12 + 0.12 * i));
            }
        }
        cairo_stroke(cr);
    }
    // A trunk starts at the place of the nose and replaces it, so an animal with both flags gets
    // no nose.
    if (a.muzzle && !a.trunk) {
        ellipsePath(cr, cx, cy + ry * 0.08, rx * 0.1, rx * 0.07);
        setColor(cr, pal::outline);
        cairo_fill(cr);
    }
    if (a.tusks) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * rx * 0.18, cy + ry * 0.2);
            cairo_curve_to(cr, cx + s * rx * 0.25, cy + ry * 0.6, cx + s * rx * 0.55, cy + ry * 0.7,
                           cx + s * rx * 0.62, cy + ry * 0.45);
            cairo_curve_to(cr, cx + s * rx * 0.48, cy + ry * 0.52, cx + s * rx * 0.35, cy + ry * 0.4,
                           cx + s * rx * 0.3, cy + ry * 0.18);
            cairo_close_path(cr);
            softFill(cr, pal::cream, lw * 0.7);
        }
    }
    // Drawn as a thick line in two passes, like the tail, so that it has an outline without a
    // closed shape. The root is at 0.05 ry above the centre, and the tip curls to the right.
    if (a.trunk) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx, cy - ry * 0.05);
        cairo_curve_to(cr, cx, cy + ry * 0.35, cx - rx * 0.05, cy + ry * 0.6, cx + rx * 0.2, cy + ry * 0.68);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, rx * 0.26 + lw * 2);
        cairo_stroke_preserve(cr);
        setColor(cr, body);
        cairo_set_line_width(cr, rx * 0.26);
        cairo_stroke(cr);
        // Three short creases at 0.23, 0.36 and 0.49 ry below the centre, in a darker body colour.
        // They must follow the coloured stroke, which would otherwise hide them.
        for (int i = 1; i <= 3; ++i) {
            const double y = cy + ry * (0.1 + 0.13 * i);
            cairo_move_to(cr, cx - rx * 0.08, y);
            cairo_line_to(cr, cx + rx * 0.06, y);
        }
        setColor(cr, body.darker(0.3));
        cairo_set_line_width(cr, lw * 0.6);
        cairo_stroke(cr);
    }
    if (a.beak) {
        cairo_move_to(cr, cx - rx * 0.16, cy + ry * 0.02);
        cairo_curve_to(cr, cx - rx * 0.1, cy - ry * 0.06, cx + rx * 0.1, cy - ry * 0.06, cx + rx * 0.16,
                       cy + ry * 0.02);
        cairo_curve_to(cr, cx + rx * 0.1, cy + ry * 0.2, cx + rx * 0.03, cy + ry * 0.3, cx, cy + ry * 0.32);
        cairo_curve_to(cr, cx - rx * 0.03, cy + ry * 0.3, cx - rx * 0.1, cy + ry * 0.2, cx - rx * 0.16,
                       cy + ry * 0.02);
        cairo_close_path(cr);
        softFill(cr, pal::orange.mix(pal::gold, 0.4), lw * 0.7);
    }
    // A beak or a trunk takes the place of the mouth, and the caller uses this answer to leave the
    // smile out.
    return a.beak || a.trunk;
}

}  // namespace

// Accepts any index, negative ones included. The inner remainder can be negative in C++, so the
// count is added and the remainder taken again: with twelve worlds, 12 gives 0 and -1 gives -1 +
// 12 = 11. The reference points into the constant table and stays valid for the whole run.
const WorldTheme& worldTheme(int world) {
    return kThemes[((world % kWorldCount) + kWorldCount) % kWorldCount];
}
// Wraps in the same way as worldTheme; with five super creatures, 5 gives 0 and -1 gives 4.
const SuperTheme& superTheme(int index) {
    return kSupers[((index % kSuperCount) + kSuperCount) % kSuperCount];
}

// Stands a creature on footY, centred on cx. The world wraps, but pos is used directly as an index
// into the six colours and words of a theme, so it must be 0 to 5. The steps run from back to
// front, and moving one changes what is hidden: ears and wings need the body over their roots,
// markings must come before the eyes, and the mouth must come after the muzzle.
void drawCreatureBody(cairo_t* cr, int world, int pos, double cx, double footY, double size,
                      bool eyesClosed) {
    const WorldTheme& th = worldTheme(world);
    const Rgb body = th.body[pos];
    // Bodies get rounder and taller with level; the first level is a small droplet.
    const double rx = size * (0.3 + 0.02 * pos);
    // For a size of 100, pos 0 gives radii of 30 and 27, and pos 5 gives 40 and 39.5, so height
    // catches up with width. The body's lower edge stays 0.06 of the size above footY, which
    // leaves room for feet and shadow.
    const double ry = size * (0.27 + 0.025 * pos);
    const double cy = footY - ry - size * 0.06;
    const double lw = size * 0.022;

    const Animal* animal = animalFor(th, pos);
    // Creatures of the flying worlds hover, so they cast no shadow on the ground. For the others
    // it comes first, beneath all other parts.
    if (!th.flying) shadowEllipse(cr, cx, footY - size * 0.04, rx * 0.95, size * 0.05, 0.3);
    adorn(cr, th, pos, cx, cy, rx, ry, body, true);
    if (animal) animalBehind(cr, *animal, cx, cy, rx, ry, footY, body, lw);
    if (pos >= 2) {  // feet
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * rx * 0.45, footY - size * 0.07, rx * 0.26, size * 0.06);
            softFill(cr, body.darker(0.12), lw);
        }
    }
    const bool cloud = th.look == Look::Cloud;
    const double wobble = cloud ? 0.07 : (th.look == Look::Crystal ? 0.04 : 0.025);
    // Cloud creatures get seven lobes and a stronger wobble for a puffy edge. Elsewhere the lobes
    // follow the position, 3, 4, 5 and then 3 again, so that neighbouring levels differ in
    // outline.
    const int lobes = cloud ? 7 : 3 + pos % 3;
    // Kept as a function because filling and clipping use up the path. animalMarkings calls it
    // again to clip, and the same arguments give the same edge that was painted. It holds
    // references to the locals here, so it must not outlive this call.
    const auto bodyPath = [&] {
        blobPath(cr, cx, cy, rx, ry, wobble, lobes, static_cast<int>(th.look) * 0.7 + pos);
    };
    bodyPath();
    softFill(cr, body, lw, 0.4);
    // Belly patch from level 2.
    if (pos >= 1) {
        ellipsePath(cr, cx, cy + ry * 0.38, rx * 0.55, ry * 0.42);
        setColor(cr, body.lighter(0.45), 0.8);
        cairo_fill(cr);
    }
    if (pos >= 3) {  // little arms
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * rx * 0.88, cy + ry * 0.2, rx * 0.16, ry * 0.22);
            softFill(cr, body, lw * 0.8);
        }
    }
    adorn(cr, th, pos, cx, cy, rx, ry, body, false);
    if (animal) animalMarkings(cr, *animal, cx, cy, rx, ry, body, lw, bodyPath);

    // Eyes grow faster than the body: 0.2 rx at pos 0 and 0.26 rx at pos 5, which for a size of
    // 100 is 6 and 10.4. Cheeks and mouth are placed from ey and er, so they move down when the
    // eyes get larger.
    const double er = rx * (0.2 + 0.012 * pos);
    const double ey = cy - ry * 0.22;
    const bool cyclops = (th.look == Look::Space && pos == 1);  // the alien
    if (cyclops) {
        eye(cr, cx, ey, er * 1.4, eyesClosed);
    } else {
        eye(cr, cx - rx * 0.36, ey, er, eyesClosed);
        eye(cr, cx + rx * 0.36, ey, er, eyesClosed);
    }
    cheeks(cr, cx, ey + er * 1.6, rx * 0.6, rx * 0.13);
    // The call does the painting as well as giving the answer, so it must stay even if the answer
    // is not needed. The test of the pointer comes first and skips the call for creatures without
    // animal parts, which then always get a smile.
    const bool noSmile = animal && animalFace(cr, *animal, cx, cy, rx, ry, body, lw);
    // Odd positions laugh with an open mouth and even ones have the closed smile, so neighbouring
    // levels differ. The width grows from 0.3 rx to 0.45 rx.
    if (!noSmile) smile(cr, cx, ey + er * 1.9, rx * (0.3 + 0.03 * pos), pos % 2 == 1);
    if (pos == 5) {  // the top creature of every world wears a crown
        // One five-pointed star, set to the right of the crown and painted last so that nothing
        // covers it.
        starPath(cr, cx + rx * 0.55, cy - ry * 0.85, rx * 0.2, rx * 0.09, 5, 0.3);
        softFill(cr, pal::gold, lw * 0.7);
    }
}

// Centred on cx and cy, not standing on a foot line like the ordinary creatures. As a silhouette
// it shows a single muted colour and a question mark and returns early, so neither the level nor
// the head feature gives away which creature it is.
void drawSuperCreatureBody(cairo_t* cr, int index, int level, double cx, double cy, double size,
                           bool silhouette) {
    const SuperTheme& th = superTheme(index);
    const Rgb body = silhouette ? Rgb::hex(0x6A5A78) : th.color.lighter(0.12);
    const double rx = size * 0.32, ry = size * 0.3;
    const double lw = size * 0.024;
    // A cape of light grows with the level.
    if (!silhouette) {
        // One eight-pointed star for each level, every one larger and turned 0.2 radians further.
        // At 25 percent opacity they add up where they overlap, so the light is strongest near the
        // body. A level of 0 draws none.
        for (int i = 0; i < level; ++i) {
            starPath(cr, cx, cy, size * (0.38 + 0.03 * i), size * (0.3 + 0.02 * i), 8, i * 0.2);
            setColor(cr, th.color.lighter(0.5), 0.25);
            cairo_fill(cr);
        }
    }
    // Wings: three rounded feathers a side, fanning up and out from the shoulders.
    for (int s = -1; s <= 1; s += 2) {
        // Painted from the steepest and shortest feather to the lowest and longest, so that the
        // lower one lies on top. Lengths are 0.75, 0.9 and 1.05 rx, at 1.19, 0.87 and 0.55 radians
        // above the horizontal.
        for (int f = 2; f >= 0; --f) {
            const double a = -0.55 - 0.32 * f;  // radians above the horizontal
            const double len = rx * (1.05 - 0.15 * f);
            const double bx = cx + s * rx * 0.72, by = cy - ry * 0.05;
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            // The mirroring has to come before the rotation in the code, because cairo applies the
            // later call to the points first: the feather is tilted up and then flipped. The other
            // way round, the left feathers would point down.
            cairo_scale(cr, s, 1);
            cairo_rotate(cr, a);
            ellipsePath(cr, len * 0.5, 0, len * 0.55, ry * 0.17);
            cairo_restore(cr);
            if (silhouette)
                flatFill(cr, body.darker(0.2), lw);
            else
                softFill(cr, f == 0 ? pal::white : pal::white.mix(th.color, 0.15 * f), lw, 0.2);
        }
    }
    // Each super creature's own head feature, behind the body.
    if (!silhouette) {
        // The features are painted ahead of the body and start about 0.8 ry above the centre, so
        // the body hides their lower ends.
        switch (index) {
            case 0:  // omegasus: a single horn
                cairo_move_to(cr, cx - rx * 0.18, cy - ry * 0.85);
                cairo_curve_to(cr, cx - rx * 0.1, cy - ry * 1.3, cx + rx * 0.05, cy - ry * 1.45,
                               cx + rx * 0.1, cy - ry * 1.55);
                cairo_curve_to(cr, cx + rx * 0.12, cy - ry * 1.3, cx + rx * 0.2, cy - ry * 1.0, cx + rx * 0.2,
                               cy - ry * 0.85);
                cairo_close_path(cr);
                softFill(cr, pal::gold, lw * 0.8);
                break;
            case 1:  // kappatron: two antennae with bulbs
                for (int s = -1; s <= 1; s += 2) {
                    cairo_move_to(cr, cx + s * rx * 0.3, cy - ry * 0.8);
                    cairo_line_to(cr, cx + s * rx * 0.55, cy - ry * 1.35);
                    setColor(cr, pal::outline);
                    cairo_set_line_width(cr, lw);
                    cairo_stroke(cr);
                    ellipsePath(cr, cx + s * rx * 0.55, cy - ry * 1.38, rx * 0.13, rx * 0.13);
                    softFill(cr, th.color.lighter(0.4), lw * 0.6);
                }
                break;
            case 2:  // omicron: round ears
                for (int s = -1; s <= 1; s += 2) {
                    ellipsePath(cr, cx + s * rx * 0.62, cy - ry * 0.82, rx * 0.26, rx * 0.26);
                    softFill(cr, body, lw);
                }
                break;
            case 3:  // zetarion: a fin crest
                for (int i = -1; i <= 1; ++i) {
                    cairo_move_to(cr, cx + i * rx * 0.3 - rx * 0.14, cy - ry * 0.85);
                    cairo_line_to(cr, cx + i * rx * 0.34, cy - ry * (1.3 - 0.12 * std::abs(i)));
                    cairo_line_to(cr, cx + i * rx * 0.3 + rx * 0.14, cy - ry * 0.85);
                    cairo_close_path(cr);
                    softFill(cr, th.color.darker(0.2), lw * 0.8);
                }
                break;
            default:  // alphazoid: a crown
                cairo_move_to(cr, cx - rx * 0.45, cy - ry * 0.8);
                cairo_line_to(cr, cx - rx * 0.5, cy - ry * 1.25);
                cairo_line_to(cr, cx - rx * 0.22, cy - ry * 1.02);
                cairo_line_to(cr, cx, cy - ry * 1.35);
                cairo_line_to(cr, cx + rx * 0.22, cy - ry * 1.02);
                cairo_line_to(cr, cx + rx * 0.5, cy - ry * 1.25);
                cairo_line_to(cr, cx + rx * 0.45, cy - ry * 0.8);
                cairo_close_path(cr);
                softFill(cr, pal::gold, lw * 0.8);
        }
    }
    blobPath(cr, cx, cy, rx, ry, 0.03, 5, index);
    if (silhouette) {
        flatFill(cr, body, lw);
        drawLabel(cr, "?", cx, cy, size * 0.35, pal::white, size * 0.02, Rgb::hex(0x3A2A48));
        return;
    }
    softFill(cr, body, lw, 0.45);
    // Mask band and eyes.
    roundedRectPath(cr, cx - rx * 0.85, cy - ry * 0.45, rx * 1.7, ry * 0.45, ry * 0.2);
    setColor(cr, th.color.darker(0.45));
    cairo_fill(cr);
    // A lookX of 0 makes the pupils look straight ahead. The eyes are centred at 0.22 ry above the
    // middle, halfway down the mask band, which runs from 0.45 ry above it to the middle.
    eye(cr, cx - rx * 0.38, cy - ry * 0.22, rx * 0.2, false, 0);
    eye(cr, cx + rx * 0.38, cy - ry * 0.22, rx * 0.2, false, 0);
    smile(cr, cx, cy + ry * 0.3, rx * 0.4, true);
    // Emblem by index on the chest, crown points by level.
    const double ex = cx, ey = cy + ry * 0.65;
    ellipsePath(cr, ex, ey, rx * 0.22, rx * 0.22);
    softFill(cr, pal::gold, lw * 0.7);
    const char* glyphs[] = {"+", "!", "&", "?", "$"};
    drawLabel(cr, glyphs[index % 5], ex, ey, rx * 0.3, pal::darkPurple);
    for (int k = 0; k < level; ++k) {
        // The stars fan out evenly about the point straight above the body, 0.38 radians apart:
        // level 1 has one at the top, level 3 adds one on each side, and level 2 puts its pair
        // 0.19 radians to either side. Using ry for both directions keeps them on a circle.
        const double a = -M_PI / 2 + (k - (level - 1) / 2.0) * 0.38;
        starPath(cr, cx + ry * 1.45 * std::cos(a), cy + ry * 1.45 * std::sin(a), rx * 0.17, rx * 0.08, 5);
        softFill(cr, pal::gold, lw * 0.6);
    }
}

// Answers true when the recipe is one of those handled here and the picture has been drawn, and
// false, with nothing painted, for any other recipe. Sizes are mostly shares of the picture's
// width and height, so drawings scale with it.
bool drawCreatureRecipe(cairo_t* cr, const Picture& pic) {
    const Params& p = pic.p;
    const double w = pic.w, h = pic.h;
    switch (pic.recipe) {
        // p.a is the world and p.b the position in it. The text "eye" asks for the same creature
        // with its eyes closed; any other text leaves them open.
        case Recipe::Creature:
            // Anchored at the foot: the body stands on the bottom edge of its picture.
            drawCreatureBody(cr, p.a, p.b, w / 2, h * 0.98, w, p.text == "eye");
            return true;
        // A p.a of 0 or more is a world and shows one of its creatures on that world's sky;
        // negative values choose a fixed symbol on lilac. The clip lies 0.02 of the width inside
        // the frame, so nothing drawn on the icon can paint over its border.
        case Recipe::StoreIcon: {
            roundedRectPath(cr, w * 0.04, w * 0.04, w * 0.92, h * 0.92, w * 0.2);
            const Rgb bg = p.a >= 0 ? worldTheme(p.a).sky : pal::lilac;
            softFill(cr, bg, w * 0.03, 0.3);
            cairo_save(cr);
            roundedRectPath(cr, w * 0.06, w * 0.06, w * 0.88, h * 0.88, w * 0.18);
            cairo_clip(cr);
            if (p.a >= 0) {
                // The size shrinks with the position to offset the wider bodies: pos 0 gives 0.3 *
                // 0.88 = 0.264 of the width as the radius and pos 5 gives 0.4 * 0.73 = 0.292. The
                // creatures nearly fill the icon, and the larger ones still read as larger.
                drawCreatureBody(cr, p.a, p.b, w / 2, h * 0.93, w * (0.88 - 0.03 * p.b), false);
            } else if (p.a == -1) {  // generic: an egg with a question mark, no creature of its own
                ellipsePath(cr, w / 2, h * 0.55, w * 0.27, h * 0.33);
                softFill(cr, pal::cream, w * 0.025);
                drawLabel(cr, "?", w / 2, h * 0.57, w * 0.34, pal::purple, w * 0.03, pal::white);
            } else if (p.a == -2) {  // close world: a padlock over doors
                roundedRectPath(cr, w * 0.28, h * 0.45, w * 0.44, h * 0.36, w * 0.06);
                softFill(cr, pal::gold, w * 0.025);
                // From pi to 2 pi is the upper half of a circle, which stands on the top edge of
                // the lock as its shackle.
                cairo_arc(cr, w / 2, h * 0.45, w * 0.14, M_PI, 2 * M_PI);
                setColor(cr, pal::outline);
                cairo_set_line_width(cr, w * 0.06);
                cairo_stroke(cr);
                ellipsePath(cr, w / 2, h * 0.6, w * 0.04, w * 0.05);
                setColor(cr, pal::outline);
                cairo_fill(cr);
            } else if (p.a == -3) {  // faster eggs: an egg with a clock
                ellipsePath(cr, w * 0.45, h * 0.55, w * 0.26, h * 0.32);
                softFill(cr, pal::cream, w * 0.025);
                ellipsePath(cr, w * 0.68, h * 0.68, w * 0.18, w * 0.18);
                softFill(cr, pal::blue, w * 0.025);
                setColor(cr, pal::white);
                cairo_set_line_width(cr, w * 0.03);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(cr, w * 0.68, h * 0.68);
                cairo_line_to(cr, w * 0.68, h * 0.58);
                // The second move starts a new line from the clock's centre, so both hands are one
                // path and share a single stroke.
                cairo_move_to(cr, w * 0.68, h * 0.68);
                cairo_line_to(cr, w * 0.75, h * 0.7);
                cairo_stroke(cr);
                drawLabel(cr, "x2", w * 0.32, h * 0.28, w * 0.22, pal::white, w * 0.03, pal::outline);
            } else {  // unknown encyclopedia page
                drawLabel(cr, "?", w / 2, h / 2, w * 0.5, pal::purple, w * 0.03, pal::white);
            }
            cairo_restore(cr);
            return true;
        }
        // Painted in layers: sky, far decorations, three bands of ground, then small marks on the
        // ground. Decorations may run below the horizon, because the ground painted later hides
        // their lower ends.
        case Recipe::WorldBackground: {
            const WorldTheme& th = worldTheme(p.a);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(g, 0, th.sky.r, th.sky.g, th.sky.b);
            const Rgb low = th.sky.lighter(0.35);
            // The last colour stop is at 0.6 of the height. Below it a cairo gradient repeats its
            // end colour, so the sky is palest at the horizon and stays so behind the ground.
            cairo_pattern_add_color_stop_rgb(g, 0.6, low.r, low.g, low.b);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            // The context holds its own reference to the pattern while it is the source; this
            // gives back the one obtained when it was created, which would leak otherwise.
            cairo_pattern_destroy(g);
            // One generator, seeded by the world, feeds the decorations and the ground marks.
            // Adding, removing or reordering a draw shifts everything that is drawn from it
            // afterwards, even in unrelated parts of the picture.
            Rng rng(static_cast<uint64_t>(p.a + 100));
            // Far decorations by theme.
            if (th.look == Look::Space || th.look == Look::Crystal) {
                for (int i = 0; i < 90; ++i) {
                    const double x = rng.range(0, w), y = rng.range(0, h * 0.75), r = rng.range(2, 7);
                    starPath(cr, x, y, r * 2, r * 0.8, 4);
                    setColor(cr, pal::white, rng.range(0.4, 0.9));
                    cairo_fill(cr);
                }
                ellipsePath(cr, w * 0.78, h * 0.25, 120, 120);
                softFill(cr, th.accent, 8);
            } else if (th.look == Look::Ocean) {
                for (int i = 0; i < 40; ++i) {
                    const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(6, 22);
                    ellipsePath(cr, x, y, r, r);
                    setColor(cr, pal::white, 0.25);
                    cairo_set_line_width(cr, 4);
                    cairo_stroke(cr);
                }
                for (int i = 0; i < 5; ++i) {
                    // Slanted shafts of light that widen on their way down: the first is 0.06 of
                    // the width at the top, from 0.1 to 0.16, and 0.08 at its foot, from 0.2 to
                    // 0.28. The white is faint so that crossing bubbles stay visible.
                    cairo_move_to(cr, w * (0.1 + 0.2 * i), 0);
                    cairo_line_to(cr, w * (0.2 + 0.2 * i), h * 0.7);
                    cairo_line_to(cr, w * (0.28 + 0.2 * i), h * 0.7);
                    cairo_line_to(cr, w * (0.16 + 0.2 * i), 0);
                    setColor(cr, pal::white, 0.07);
                    cairo_fill(cr);
                }
            } else if (th.look == Look::House) {
                for (int i = 0; i < 12; ++i) {  // wallpaper stripes and a window
                    // A stripe takes w / 24 of each w / 12 step, so stripes and gaps are equally
                    // wide.
                    cairo_rectangle(cr, i * w / 12, 0, w / 24, h * 0.62);
                    setColor(cr, pal::white, 0.18);
                    cairo_fill(cr);
                }
                roundedRectPath(cr, w * 0.3, h * 0.14, w * 0.4, h * 0.2, 30);
                softFill(cr, Rgb::hex(0xBFE8FF), 14);
                cairo_rectangle(cr, w * 0.495, h * 0.14, w * 0.01, h * 0.2);
                setColor(cr, pal::outline, 0.5);
                cairo_fill(cr);
            } else if (th.look == Look::Volcano) {
                cairo_move_to(cr, w * 0.1, h * 0.62);
                cairo_line_to(cr, w * 0.4, h * 0.28);
                cairo_line_to(cr, w * 0.6, h * 0.28);
                cairo_line_to(cr, w * 0.9, h * 0.62);
                cairo_close_path(cr);
                softFill(cr, th.ground.lighter(0.15), 10, 0.15);
                // The glow at the crater reaches 0.12 of the width to each side, while the flat
                // summit is 0.1 to each side, so it spills slightly over both edges.
                blobPath(cr, w * 0.5, h * 0.27, w * 0.12, h * 0.03, 0.2, 5, 1);
                softFill(cr, th.accent, 6);
            } else if (th.look == Look::Desert) {
                // A big sun (low enough to show below the bars) over the sea behind the dunes.
                ellipsePath(cr, w * 0.3, h * 0.32, 120, 120);
                softFill(cr, Rgb::hex(0xFFE27A), 8);
                // The sea ends at 0.54 of the height, below the top of the first ground band at
                // about 0.5, so that the uneven edge of the dunes leaves no strip of sky under it.
                cairo_rectangle(cr, 0, h * 0.44, w, h * 0.1);
                setColor(cr, Rgb::hex(0x6FCBE0));
                cairo_fill(cr);
                for (int i = 0; i < 14; ++i) {  // glints on the water
                    cairo_rectangle(cr, rng.range(0, w - 60), rng.range(h * 0.45, h * 0.52),
                                    rng.range(30, 70), 5);
                    setColor(cr, pal::white, 0.6);
                    cairo_fill(cr);
                }
            } else {
                for (int i = 0; i < 6; ++i) {  // soft clouds
                    const double x = rng.range(0, w), y = rng.range(h * 0.06, h * 0.5);
                    blobPath(cr, x, y, rng.range(90, 170), rng.range(35, 60), 0.12, 5, i);
                    setColor(cr, pal::white, th.look == Look::Cloud ? 0.9 : 0.6);
                    cairo_fill(cr);
                }
            }
            // Rolling ground with the theme's accent dots (flowers, shells, candies...).
            for (int layer = 0; layer < 3; ++layer) {
                // The bands begin at 0.5, 0.6 and 0.7 of the height and are painted from far to
                // near, each covering the lower part of the one before. The band number also
                // shifts the phase of the waves, so the ridges do not run parallel.
                const double top = h * (0.5 + 0.1 * layer);
                cairo_move_to(cr, 0, top);
                for (int i = 0; i <= 8; ++i) {
                    const double x = w * i / 8.0;
                    cairo_curve_to(cr, x - w / 24, top + 40 * std::sin(i + layer), x - w / 48,
                                   top - 40 * std::cos(i * 1.3 + layer), x,
                                   top + 20 * std::sin(i * 2.1 + layer));
                }
                // The wavy edge is closed through the two bottom corners, so each band fills all
                // the way down and no gap opens between bands.
                cairo_line_to(cr, w, h);
                cairo_line_to(cr, 0, h);
                cairo_close_path(cr);
                // Distance is shown by colour: the farthest band has 30 percent of the sky mixed
                // in, the middle one 15 and the nearest none, while the darkening rises from 0 to
                // 12 percent.
                setColor(cr, th.ground.mix(th.sky, 0.3 - 0.15 * layer).darker(0.06 * layer));
                cairo_fill(cr);
            }
            for (int i = 0; i < 60; ++i) {
                const double x = rng.range(0, w), y = rng.range(h * 0.62, h);
                const double r = rng.range(6, 14);
                if (th.look == Look::Safari || th.look == Look::Jungle) {
                    // The step of 1.256 radians is a fifth of a turn, so five petals go evenly
                    // round. Their colours alternate, starting and ending with the accent, and the
                    // gold centre is painted last to cover where they meet.
                    for (int k = 0; k < 5; ++k) {
                        ellipsePath(cr, x + r * std::cos(k * 1.256), y + r * std::sin(k * 1.256), r * 0.6,
                                    r * 0.6);
                        setColor(cr, k % 2 ? pal::white : th.accent, 0.85);
                        cairo_fill(cr);
                    }
                    ellipsePath(cr, x, y, r * 0.45, r * 0.45);
                    setColor(cr, pal::gold);
                    cairo_fill(cr);
                } else {
                    ellipsePath(cr, x, y, r, r * 0.7);
                    setColor(cr, th.accent.lighter(rng.range(0, 0.5)), 0.6);
                    cairo_fill(cr);
                }
            }
            return true;
        }
        case Recipe::WorldOverlay: {
            const WorldTheme& th = worldTheme(p.a);
            // The low bit picks left or right and the value 2 adds bottom, so the code below can
            // draw for the top-left corner and let the mirroring place it. The random seed is p.a
            // * 4 + corner + 7, which differs for each world and corner: world 0, corner 3 gives
            // 10 and world 1, corner 0 gives 11.
            const int corner = p.b;  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
            const bool right = corner % 2 == 1, bottom = corner >= 2;
            cairo_save(cr);
            // Moving the origin to the far side and then negating the axis turns x into w - x, so
            // a blob at 10 lands at w - 10. Corner 3 takes both flips.
            if (right) {
                cairo_translate(cr, w, 0);
                cairo_scale(cr, -1, 1);
            }
            if (bottom) {
                cairo_translate(cr, 0, h);
                cairo_scale(cr, 1, -1);
            }
            // Foliage-like cluster hugging the corner, in the theme's ground and accent colours.
            Rng rng(static_cast<uint64_t>(p.a * 4 + corner + 7));
            for (int i = 0; i < 7; ++i) {
                const double a = rng.range(0, M_PI / 2);
                const double d = rng.range(0.2, 0.75);
                const double r = rng.range(45, 95) * (1.1 - d * 0.5);
                // Keep every blob inside the picture: a cut edge would show where the overlay ends.
                const double x = std::min(w * d * std::cos(a) * 0.9, w - r * 1.15);
                // Just the far edges, right and bottom before the mirroring, are limited; on the
                // near sides blobs may run out at the corner they hug. The margin is wider than
                // the blob's radius of 0.85 r to leave room for its uneven edge and outline.
                const double y = std::min(h * d * std::sin(a) * 0.9, h - r * 1.05);
                blobPath(cr, x, y, r, r * 0.85, 0.1, 5, i);
                const Rgb c = (bottom ? th.ground : th.ground.mix(th.sky, 0.2)).darker(rng.range(0.05, 0.25));
                softFill(cr, c, 6, 0.25);
            }
            for (int i = 0; i < 5; ++i) {
                const double x = rng.range(10, w * 0.5), y = rng.range(10, h * 0.45);
                ellipsePath(cr, x, y, 12, 12);
                softFill(cr, th.accent, 3);
            }
            cairo_restore(cr);
            return true;
        }
        // A p.b of 0 stands for a creature not yet shown, and index 0 is passed whatever p.a is,
        // so the mystery picture is the same for all of them. Otherwise p.a is the index and p.b
        // the level.
        case Recipe::SuperCreature:
            if (p.b == 0)
                drawSuperCreatureBody(cr, 0, 1, w / 2, h * 0.54, w * 0.8, true);
            else
                drawSuperCreatureBody(cr, p.a, p.b, w / 2, h * 0.54, w * 0.8, false);
            return true;
        case Recipe::Indicator: {
            // p.a >= 0: creature index, p.b = level * 2 + (1 on, 0 off); negative p.a: backgrounds.
            const double r = w * 0.46;
            if (p.a == -1 || p.a == -2) {
                ellipsePath(cr, w / 2, h / 2, r, r);
                softFill(cr, p.color, w * 0.035, 0.3);
                ellipsePath(cr, w / 2, h / 2, r * 0.78, r * 0.78);
                setColor(cr, p.color.darker(0.15), 0.6);
                cairo_fill(cr);
                if (p.a == -2) {
                    roundedRectPath(cr, w * 0.36, h * 0.48, w * 0.28, h * 0.22, w * 0.04);
                    softFill(cr, pal::grey.darker(0.2), w * 0.02);
                    cairo_arc(cr, w / 2, h * 0.48, w * 0.09, M_PI, 2 * M_PI);
                    setColor(cr, pal::outline);
                    cairo_set_line_width(cr, w * 0.035);
                    cairo_stroke(cr);
                }
                return true;
            }
            // The same silhouette as in the SuperCreature recipe, here without a disc behind it.
            if (p.a == -3) {
                drawSuperCreatureBody(cr, 0, 1, w / 2, h * 0.52, w * 0.85, true);
                return true;
            }
            // Unpacks the two values held in p.b: 5 is level 2 and on, 4 is level 2 and off.
            const bool on = p.b % 2 == 1;
            const int level = p.b / 2;
            // The "off" picture lies over the "on" one while the creature recharges, and the "on"
            // picture's rising part must show through it.
            if (!on) cairo_push_group(cr);
            // The disc is a little wider than the clip that follows, 0.92 r against 0.88 r, so its
            // outline stays visible round the creature while wings and stars are cut at the rim.
            ellipsePath(cr, w / 2, h / 2, r * 0.92, r * 0.92);
            softFill(cr, on ? superTheme(p.a).color : pal::grey, w * 0.03, 0.3);
            cairo_save(cr);
            ellipsePath(cr, w / 2, h / 2, r * 0.88, r * 0.88);
            cairo_clip(cr);
            drawSuperCreatureBody(cr, p.a, level, w / 2, h * 0.56, w * 0.8, false);
            if (!on) {
                // This mode keeps the hue and brightness of what is already there and takes the
                // saturation from the grey source, which drains the colour but leaves the drawing
                // readable. Inside the group it acts on this picture alone.
                cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
                ellipsePath(cr, w / 2, h / 2, r, r);
                setColor(cr, pal::grey);
                cairo_fill(cr);
                // The dark veil has to be laid on normally; left in the saturation mode, it would
                // change the colourfulness and not darken the picture.
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                ellipsePath(cr, w / 2, h / 2, r, r);
                setColor(cr, Rgb::hex(0x2A1A38), 0.35);
                cairo_fill(cr);
            }
            // The clip and its save must be undone before the group is popped, because cairo needs
            // saves and restores to balance inside a group.
            cairo_restore(cr);
            if (!on) {
                // The group turns the finished picture into one source, so the opacity applies to
                // it once. Fading each fill by itself would let the disc show through the creature
                // and the overlaps look darker.
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, kOffIndicatorAlpha);
            }
            return true;
        }
        case Recipe::SuperEgg: {
            const SuperTheme& th = superTheme(p.a);
            ellipsePath(cr, w / 2, h * 0.54, w * 0.42, h * 0.43);
            softFill(cr, th.color.lighter(0.3), w * 0.04, 0.45);
            Rng rng(static_cast<uint64_t>(p.a + 11));
            // The ranges for the centres keep the stars inside the shell: the farthest, at 0.7 of
            // the width and 0.8 of the height, is still about three quarters of the way from the
            // egg's centre to its edge.
            for (int i = 0; i < 5; ++i) {
                starPath(cr, rng.range(w * 0.3, w * 0.7), rng.range(h * 0.35, h * 0.8), w * 0.08, w * 0.035,
                         5);
                setColor(cr, pal::white, 0.8);
                cairo_fill(cr);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace assetgen
