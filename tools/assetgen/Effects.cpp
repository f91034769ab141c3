// Frame sequences, particle pictures, the splash, the turn-the-device picture and the story pages.
#include <cmath>

#include "Pictures.h"
#include "Shapes.h"

namespace assetgen {

namespace {

// Progress through a sequence, from frame b out of c: with c 5, frames 0 to 4 give 0, 0.25, 0.5,
// 0.75 and 1. A count of 1 or less gives 0 instead of dividing by zero.
double frameT(const Params& p) { return p.c > 1 ? static_cast<double>(p.b) / (p.c - 1) : 0.0; }

void sparkle(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    starPath(cr, x, y, r, r * 0.28, 4);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

// Opacity runs from a0 at the centre to a1 at the rim; a1 above 0 leaves a visible edge. The arc
// starts no sub-path of its own, so a leftover current point would be joined to it by a line.
void radialSoft(cairo_t* cr, double cx, double cy, double r, Rgb c, double a0, double a1) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, a0);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, a1);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawParticle(cairo_t* cr, const Picture& pic) {
    const double w = pic.w, h = pic.h;
    const int kind = pic.p.a;
    switch (kind) {
        case 0:  // leaf
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, 0.6);
            cairo_move_to(cr, 0, -h * 0.42);
            cairo_curve_to(cr, w * 0.38, -h * 0.2, w * 0.3, h * 0.3, 0, h * 0.42);
            cairo_curve_to(cr, -w * 0.3, h * 0.3, -w * 0.38, -h * 0.2, 0, -h * 0.42);
            cairo_close_path(cr);
            // Undone before painting so that softFill measures and shades the leaf upright: the
            // gradient stays vertical although the leaf is tilted.
            cairo_restore(cr);
            softFill(cr, pal::green, w * 0.05, 0.3);
            break;
        case 1:  // snowflake
            // Without a restore the round caps stay on the context. They add 0.05 of the width to
            // a 0.42 spoke, so the level tips end at 0.47, just inside the picture.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 6; ++i) {
                const double a = i * M_PI / 3;
                cairo_move_to(cr, w / 2, h / 2);
                cairo_line_to(cr, w / 2 + w * 0.42 * std::cos(a), h / 2 + h * 0.42 * std::sin(a));
            }
            setColor(cr, pal::white);
            cairo_set_line_width(cr, w * 0.1);
            cairo_stroke(cr);
            radialSoft(cr, w / 2, h / 2, w * 0.2, pal::white, 1, 0.6);
            break;
        case 2:  // star
            starPath(cr, w / 2, h / 2, w * 0.46, w * 0.2, 5);
            setColor(cr, Rgb::hex(0xFFF3B0));
            cairo_fill(cr);
            radialSoft(cr, w / 2, h / 2, w * 0.2, pal::white, 0.9, 0);
            break;
        case 3:  // bubble
            ellipsePath(cr, w / 2, h / 2, w * 0.44, h * 0.44);
            setColor(cr, Rgb::hex(0xDFF8FF), 0.25);
            cairo_fill_preserve(cr);
            setColor(cr, pal::white, 0.85);
            cairo_set_line_width(cr, w * 0.06);
            cairo_stroke(cr);
            ellipsePath(cr, w * 0.36, h * 0.34, w * 0.1, h * 0.07);
            setColor(cr, pal::white, 0.9);
            cairo_fill(cr);
            break;
        case 4:  // smoke puff (white; tinted by blending in the game)
            radialSoft(cr, w / 2, h / 2, w * 0.48, pal::white, 0.85, 0);
            break;
        case 5:  // egg shell crumb, white so it can be tinted
            radialSoft(cr, w / 2, h / 2, w * 0.45, pal::white, 1, 0);
            break;
        default: {  // super-creature sparkles, one colour per creature and a rainbow one
            // Kinds count from 10 here, so 10 is theme 0; an index at or past kSuperCount takes
            // light purple.
            const int i = kind - 10;
            const Rgb c = i < kSuperCount ? superTheme(i).color.lighter(0.3) : pal::lightPurple;
            radialSoft(cr, w / 2, h / 2, w * 0.48, c, 0.7, 0);
            sparkle(cr, w / 2, h / 2, w * 0.42, pal::white, 0.95);
        }
    }
}

void drawScEffect(cairo_t* cr, const Picture& pic) {
    // Five effects, one per super creature, each a looping motif.
    const double w = pic.w, h = pic.h, t = frameT(pic.p);
    const double cx = w / 2, cy = h / 2;
    const int n = pic.p.a;
    // Seeded from the effect number, not the frame, so each frame draws the same starting places
    // and t alone moves the items.
    Rng rng(static_cast<uint64_t>(n * 13));
    switch (n) {
        case 1:  // eggs rising
            for (int i = 0; i < 6; ++i) {
                const double x = rng.range(w * 0.1, w * 0.9);
                // Rises half the height over the sequence, wrapping at the top. With h 600 and a
                // drawn value of 400, y starts at 700 mod 600 = 100, reaches 0, reappears at the
                // bottom and ends at 400.
                const double y = std::fmod(rng.range(0, h) + (1 - t) * h * 0.5, h);
                drawEggShape(cr, x, y, 20, 26, pal::cream, i);
            }
            break;
        case 2:  // orbiting merge rings
            for (int i = 0; i < 3; ++i) {
                // The turn over a whole sequence equals the spacing between rings, 120 degrees, so
                // at t = 1 each ring stands where its neighbour began and the loop closes.
                const double a = t * 2 * M_PI / 3 + i * 2 * M_PI / 3;
                ellipsePath(cr, cx + 240 * std::cos(a), cy + 240 * std::sin(a), 34, 34);
                softFill(cr, pal::green, 6);
            }
            break;
        case 3:  // coin rain
            for (int i = 0; i < 9; ++i) {
                const double x = rng.range(w * 0.05, w * 0.95);
                const double y = std::fmod(rng.range(0, h) + t * h * 0.5, h);
                drawCoin(cr, x, y, 24);
            }
            break;
        case 4:  // presents bouncing
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2 + t * M_PI / 2;
                drawPresentBox(cr, cx + 250 * std::cos(a), cy + 250 * std::sin(a), 80, pal::pink, pal::gold,
                               false);
            }
            break;
        default:  // clock ticks
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6 + t * M_PI / 6;
                // Radius and size are fixed units, not shares of the picture: 270 plus 22 needs at
                // least 584 on a side to stay in view.
                sparkle(cr, cx + 270 * std::cos(a), cy + 270 * std::sin(a), 22, pal::white, 0.9);
            }
    }
}

void drawStoryPage(cairo_t* cr, const Picture& pic) {
    const double w = pic.w, h = pic.h;
    // Must lie within that range, because k - 1 indexes both skies and captions directly.
    const int k = pic.p.a;  // 1..6
    roundedRectPath(cr, 8, 8, w - 16, h - 16, 60);
    softFill(cr, pal::cream, 12, 0.1);
    cairo_save(cr);
    roundedRectPath(cr, 40, 40, w - 80, h - 260, 44);
    // One path serves as clip and as sky. The panel ends at h - 220, which leaves the band below
    // it for the caption.
    cairo_clip_preserve(cr);
    const Rgb skies[] = {Rgb::hex(0x2B1F5C), Rgb::hex(0x3A2F7A), Rgb::hex(0xA8E6F5),
                         Rgb::hex(0xA8E6F5), Rgb::hex(0xFFD9F0), Rgb::hex(0xFFE8A8)};
    setColor(cr, skies[k - 1]);
    cairo_fill(cr);
    Rng rng(static_cast<uint64_t>(k * 3));
    if (k <= 2) {
        for (int i = 0; i < 40; ++i)
            sparkle(cr, rng.range(40, w - 40), rng.range(40, h * 0.6), rng.range(6, 14), pal::white, 0.8);
    }
    // Ground.
    ellipsePath(cr, w / 2, h - 160, w * 0.8, 300);
    // The ellipse reaches up to h - 460 and is wider than the panel, so the clip trims it to a
    // gentle hill ending at h - 220.
    setColor(cr, k <= 2 ? Rgb::hex(0x4A3A8C) : Rgb::hex(0x9BD26A));
    cairo_fill(cr);
    switch (k) {
        case 1:  // a shooting egg falls from the sky
            drawEggShape(cr, w * 0.6, h * 0.3, 60, 75, pal::gold, 2);
            // The trail climbs to the right while shrinking from 19 to 10, so the egg seems to
            // fall towards the lower left.
            for (int i = 1; i < 5; ++i)
                sparkle(cr, w * 0.6 + i * 45, h * 0.3 - i * 50, 22 - i * 3, pal::white, 0.9);
            break;
        case 2:  // it lands glowing
            radialSoft(cr, w / 2, h * 0.62, 260, pal::gold, 0.6, 0);
            drawEggShape(cr, w / 2, h * 0.62, 90, 110, pal::gold, 2);
            break;
        case 3:  // it cracks, a little vedoro peeks out
            drawEggShape(cr, w / 2, h * 0.66, 110, 130, pal::cream, 0);
            drawCreatureBody(cr, 0, 0, w / 2, h * 0.6, 260, false);
            break;
        case 4:  // two friends meet
            drawCreatureBody(cr, 0, 0, w * 0.32, h * 0.72, 320, false);
            drawCreatureBody(cr, 0, 0, w * 0.68, h * 0.72, 320, true);
            drawGlyph(cr, 9, w / 2, h * 0.35, 140, pal::pink);
            break;
        case 5:  // they merge into a bigger one
            radialSoft(cr, w / 2, h * 0.55, 300, pal::white, 0.9, 0);
            drawCreatureBody(cr, 0, 2, w / 2, h * 0.74, 480, false);
            for (int i = 0; i < 8; ++i)
                sparkle(cr, w / 2 + 300 * std::cos(i * 0.8), h * 0.5 + 260 * std::sin(i * 0.8), 26, pal::gold,
                        1);
            break;
        default:  // and the worlds wait to be filled
            for (int i = 0; i < 4; ++i)
                drawCreatureBody(cr, i * 3, i, w * (0.2 + 0.2 * i), h * 0.74, 240, false);
            drawCoin(cr, w * 0.25, h * 0.28, 50);
            drawStarShape(cr, w * 0.75, h * 0.25, 60, true);
    }
    // Lifts the clip; otherwise the caption, centred at h - 120, would fall outside the panel and
    // vanish.
    cairo_restore(cr);
    const char* captions[] = {"A STAR FELL...",     "...AND LANDED SOFTLY.", "SOMETHING HATCHED!",
                              "IT FOUND A FRIEND.", "TOGETHER THEY GREW!",   "HELP THEM FILL THE WORLDS!"};
    drawLabel(cr, captions[k - 1], w / 2, h - 120, 76, pal::purple, 0, pal::outline, w - 120);
}

}  // namespace

// Returns true once the recipe is painted and false, with nothing painted, for a recipe it does
// not handle, so a caller can tell the two apart.
bool drawEffectRecipe(cairo_t* cr, const Picture& pic) {
    const Params& p = pic.p;
    const double w = pic.w, h = pic.h;
    const double t = frameT(p);
    const double cx = w / 2, cy = h / 2;
    switch (pic.recipe) {
        case Recipe::Particle:
            drawParticle(cr, pic);
            return true;
        case Recipe::Spinner:
            for (int i = 0; i < 8; ++i) {
                // Counts in frames, not t: each frame turns the dots by 22.5 degrees, half their
                // spacing.
                const double a = i * M_PI / 4 + p.b * M_PI / 8;
                ellipsePath(cr, cx + w * 0.34 * std::cos(a), cy + h * 0.34 * std::sin(a), w * 0.07, w * 0.07);
                // The brightness ramp also shifts by two dots a frame. On frame 0 dot 7 is at 1.0
                // and dot 0 at 0.3; on frame 1 dot 5 is brightest and dot 6 faintest.
                setColor(cr, pal::white, 0.3 + 0.7 * ((i + p.b * 2) % 8) / 7.0);
                cairo_fill(cr);
            }
            return true;
        case Recipe::MergeFx: {  // expanding ring with sparkles, fading out
            // Grows from 0.12 to 0.46 of the width. The ring keeps a tenth of its opacity on the
            // last frame, while the glow is gone by then.
            const double r = w * (0.12 + 0.34 * t);
            const double a = 1 - t * 0.9;
            radialSoft(cr, cx, cy, r * 1.1, pal::white, 0.8 * (1 - t), 0);
            ellipsePath(cr, cx, cy, r, r);
            setColor(cr, pal::gold, a);
            cairo_set_line_width(cr, w * 0.05 * (1 - t * 0.6));
            cairo_stroke(cr);
            for (int i = 0; i < 8; ++i) {
                const double an = i * M_PI / 4 + 0.3;
                sparkle(cr, cx + r * 1.05 * std::cos(an), cy + r * 1.05 * std::sin(an),
                        w * 0.05 * (1 - t * 0.5), i % 2 ? pal::white : pal::gold, a);
            }
            return true;
        }
        case Recipe::EggFx: {  // shell pieces flying apart
            const double d = w * 0.4 * t;
            for (int i = 0; i < 7; ++i) {
                const double an = i * 2 * M_PI / 7 - M_PI / 2;
                cairo_save(cr);
                // The squared term acts like gravity: halfway through, a piece has dropped 0.0375
                // of the height, at the end 0.15.
                cairo_translate(cr, cx + d * std::cos(an), cy + d * std::sin(an) + t * t * h * 0.15);
                cairo_rotate(cr, an + t * 3);
                cairo_move_to(cr, -w * 0.06, 0);
                cairo_line_to(cr, 0, -w * 0.07);
                cairo_line_to(cr, w * 0.07, w * 0.01);
                cairo_line_to(cr, 0, w * 0.05);
                cairo_close_path(cr);
                cairo_restore(cr);
                setColor(cr, pal::cream, 1 - t * 0.8);
                cairo_fill_preserve(cr);
                setColor(cr, pal::outline, 1 - t * 0.8);
                cairo_set_line_width(cr, w * 0.012);
                cairo_stroke(cr);
            }
            // Painted last so the flash covers the shell pieces while they are still stacked at
            // the centre on frame 0, where it is strongest.
            radialSoft(cr, cx, cy, w * (0.1 + 0.3 * t), pal::white, 0.9 * (1 - t), 0);
            return true;
        }
        case Recipe::PresentWings: {  // two flapping wings either side of the present
            // Zero at t = 0, 0.5 and 1, so the loop closes with the wings at rest; the swing is
            // 0.3 radians either way.
            const double flap = std::sin(t * 2 * M_PI);
            for (int s = -1; s <= 1; s += 2) {
                cairo_save(cr);
                cairo_translate(cr, cx + s * w * 0.2, cy);
                // Mirrors the left wing. Rotating inside the mirrored space makes the two flap as
                // reflections of each other from one angle.
                cairo_scale(cr, s, 1);
                cairo_rotate(cr, -0.3 * flap);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, w * 0.1, -h * 0.45, w * 0.3, -h * 0.4, w * 0.28, -h * 0.15);
                cairo_curve_to(cr, w * 0.25, 0, w * 0.12, h * 0.05, 0, h * 0.08);
                cairo_close_path(cr);
                cairo_restore(cr);
                softFill(cr, pal::white, w * 0.012, 0.2);
            }
            return true;
        }
        case Recipe::PresentClickFx: {  // a pulsing ring while held
            // Starts and ends at 0.3 of the width and peaks at 0.42 halfway, so repeats join
            // without a jump in size.
            const double r = w * (0.3 + 0.12 * std::sin(t * M_PI));
            ellipsePath(cr, cx, cy, r, r);
            setColor(cr, pal::gold, 0.8);
            cairo_set_line_width(cr, w * 0.04);
            cairo_stroke(cr);
            for (int i = 0; i < 6; ++i)
                sparkle(cr, cx + r * std::cos(i + t * 2), cy + r * std::sin(i + t * 2), w * 0.05, pal::white,
                        0.9);
            return true;
        }
        case Recipe::BurstFx: {  // burst of confetti, stars or coins
            radialSoft(cr, cx, cy, w * (0.15 + 0.3 * t), p.color.lighter(0.5), 0.8 * (1 - t), 0);
            // Reseeded with the same value for each frame of a kind, so a piece keeps its
            // direction and speed and moves outwards with t. Both values are drawn before the kind
            // is looked at.
            Rng rng(static_cast<uint64_t>(p.a + 5));
            for (int i = 0; i < 10; ++i) {
                const double an = rng.range(0, 2 * M_PI), sp = rng.range(0.6, 1.0);
                const double x = cx + w * 0.42 * sp * t * std::cos(an),
                             y = cy + h * 0.42 * sp * t * std::sin(an);
                const double s = w * 0.07 * (1 - t * 0.5);
                if (p.a == 1)
                    drawStarShape(cr, x, y, s, true);
                else if (p.a == 2)
                    drawCoin(cr, x, y, s);
                else {
                    const Rgb c[] = {pal::pink, pal::gold, pal::blue, pal::green};
                    roundedRectPath(cr, x - s / 2, y - s / 4, s, s / 2, s * 0.1);
                    setColor(cr, c[i % 4], 1 - t * 0.7);
                    cairo_fill(cr);
                }
            }
            return true;
        }
        case Recipe::Trophy: {
            if (p.a == 0) {  // trophy pops in, then shines
                // Reaches full size at t = 0.375. The sine term fills out the growth midway, 0.575
                // instead of 0.5, and is zero at full size, so the trophy settles without a jump.
                const double grow = std::min(1.0, 0.25 + t * 2.0);
                const double s = grow * (1 + 0.15 * std::sin(grow * M_PI));
                if (s > 0.01) drawTrophyShape(cr, cx, cy, w * 0.85 * s);
                // Starts at about 0.01 of the width, since t - 0.4 is already 0.1 by then, and
                // ends at 0.06.
                if (t > 0.5) sparkle(cr, cx + w * 0.25, cy - h * 0.28, w * 0.1 * (t - 0.4), pal::white, 1);
            } else {  // star with rays
                for (int i = 0; i < 8; ++i) {
                    const double an = i * M_PI / 4 + t * M_PI / 4;
                    cairo_move_to(cr, cx, cy);
                    cairo_arc(cr, cx, cy, w * 0.48, an - 0.15, an + 0.15);
                    cairo_close_path(cr);
                    setColor(cr, pal::gold, 0.35);
                    cairo_fill(cr);
                }
                drawStarShape(cr, cx, cy, w * 0.3 * (0.9 + 0.1 * std::sin(t * 2 * M_PI)), true);
            }
            return true;
        }
        case Recipe::Flower: {
            // Petals slide from 0.175 to 0.25 of the width. Fully open, their inner edge is at
            // 0.1, still under the 0.17 centre disc, which is painted last to cover the ends.
            const double open = 0.7 + 0.3 * t;
            for (int i = 0; i < 8; ++i) {
                const double an = i * M_PI / 4;
                ellipsePath(cr, cx + w * 0.25 * open * std::cos(an), cy + h * 0.25 * open * std::sin(an),
                            w * 0.15, w * 0.15);
                softFill(cr, i % 2 ? pal::pink : pal::lightPurple, w * 0.02);
            }
            ellipsePath(cr, cx, cy, w * 0.17, w * 0.17);
            softFill(cr, pal::gold, w * 0.02, 0.4);
            return true;
        }
        case Recipe::PeekCreature:  // a creature peeking over the popup's top edge
            // The y passed is below the bottom edge, going from 1.25 of the height to 1.2 halfway
            // and back, a small bob. Frame 2 alone sets the final flag.
            drawCreatureBody(cr, 0, 3, cx, h * (1.25 - 0.05 * std::sin(t * M_PI)), w * 0.75, p.b == 2);
            return true;
        case Recipe::ScFrame: {  // rotating ray frame, white (tinted in the game)
            for (int i = 0; i < 12; ++i) {
                // Same closing turn as the clock ticks: one 30 degree ray spacing per sequence.
                const double an = i * M_PI / 6 + t * M_PI / 6;
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, w * 0.5, an - 0.12, an + 0.12);
                cairo_close_path(cr);
                setColor(cr, pal::white, 0.35);
                cairo_fill(cr);
            }
            ellipsePath(cr, cx, cy, w * 0.36, w * 0.36);
            setColor(cr, pal::white, 0.9);
            cairo_set_line_width(cr, w * 0.04);
            cairo_stroke(cr);
            return true;
        }
        case Recipe::ScOverlay: {
            // Fixed seed and three draws per sparkle in a fixed order: angle, distance, size.
            // Dropping or adding one changes the sparkles after it.
            Rng rng(7);
            for (int i = 0; i < 14; ++i) {
                const double an = rng.range(0, 2 * M_PI) + t * 0.5, d = rng.range(0.25, 0.45);
                // Adding i to the phase keeps the sparkles from twinkling in step; the opacity
                // stays within 0 to 1.
                sparkle(cr, cx + w * d * std::cos(an), cy + h * d * std::sin(an), w * rng.range(0.02, 0.05),
                        pal::white, 0.5 + 0.5 * std::sin(t * 2 * M_PI + i));
            }
            return true;
        }
        case Recipe::ScEffect:
            drawScEffect(cr, pic);
            return true;
        case Recipe::Splash: {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.33, 0.75);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.32, 0.13, 0.44);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            Rng rng(3);
            for (int i = 0; i < 60; ++i)
                sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(6, 16), pal::white,
                        rng.range(0.3, 0.8));
            drawLabel(cr, "PLIMORA", w / 2, h * 0.28, 200, pal::gold, 22, pal::darkPurple, w * 0.85);
            // The comparison counts as 0 or 1, so the middle creature sits 40 higher and is 60
            // larger than its neighbours, 360 against 300.
            for (int i = 0; i < 3; ++i)
                drawCreatureBody(cr, i * 4, 2 + i, w * (0.25 + 0.25 * i), h * 0.56 - (i == 1) * 40,
                                 300 + (i == 1) * 60, false);
            return true;
        }
        case Recipe::Portrait: {
            roundedRectPath(cr, w * 0.32, h * 0.18, w * 0.36, h * 0.6, 40);
            softFill(cr, pal::lilac, 14, 0.3);
            roundedRectPath(cr, w * 0.36, h * 0.24, w * 0.28, h * 0.46, 16);
            setColor(cr, pal::darkPurple);
            cairo_fill(cr);
            // The preceding fill emptied the path, so no line joins the arc to the screen. It
            // sweeps from 207 to 288 degrees, over the upper left to just past the top.
            cairo_arc(cr, w / 2, h * 0.48, w * 0.4, M_PI * 1.15, M_PI * 1.6);
            setColor(cr, pal::gold);
            cairo_set_line_width(cr, 22);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            drawLabel(cr, "PLEASE TURN YOUR DEVICE", w / 2, h * 0.9, 56, pal::white, 0, pal::outline,
                      w * 0.95);
            return true;
        }
        case Recipe::StoryPage:
            drawStoryPage(cr, pic);
            return true;
        default:
            return false;
    }
}

}  // namespace assetgen
