// Interface pictures: panels, popup pieces, buttons, icons, bars and the small objects of the worlds.
#include <cmath>

#include "Pictures.h"
#include "Shapes.h"

namespace assetgen {

namespace {

// The path is inset by lw / 2 on each side, so a stroke of width lw centred on it ends exactly at
// the given rectangle. With lw 8 and w 200 from x 0, the path runs from 4 to 196.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double lw,
           double hl = 0.25) {
    roundedRectPath(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, r);
    softFill(cr, c, lw, hl);
}

// Looks sunken through two fills. The second starts 4% lower but ends at the same bottom, so a
// strip of the first shade stays visible along the top, 8 px of it at h 200.
void insetPanel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c) {
    roundedRectPath(cr, x, y, w, h, r);
    setColor(cr, c.darker(0.12));
    cairo_fill(cr);
    roundedRectPath(cr, x, y + h * 0.04, w, h * 0.96, r);
    setColor(cr, c);
    cairo_fill(cr);
}

// A header frame's title band: its highlight, then the cream body from below the titles' glyphs (65 to
// 173 px from the top) down to bodyBottom.
void titleBandAndBody(cairo_t* cr, double w, double bodyBottom) {
    ellipsePath(cr, w * 0.5, 50, w * 0.42, 26);
    setColor(cr, pal::white, 0.18);
    cairo_fill(cr);
    // Both body rectangles end at bodyBottom, but the second starts 6 px lower, which leaves a
    // shaded lip at the top. The 30 px side margins must match the strip that drawPopupPiece
    // paints in its fill piece, or the body would step sideways at the join.
    roundedRectPath(cr, 30, 186, w - 60, bodyBottom - 186, 44);
    setColor(cr, pal::cream.darker(0.12));
    cairo_fill(cr);
    roundedRectPath(cr, 30, 192, w - 60, bodyBottom - 192, 44);
    setColor(cr, pal::cream);
    cairo_fill(cr);
}

// A panel with only some corners rounded (top or bottom), filling the full width.
void barPath(cairo_t* cr, double w, double h, double r, bool roundTop, bool roundBottom) {
    // Without a new sub-path, cairo_arc would first draw a line from whatever current point an
    // earlier call left behind. The corners are then added clockwise, and the straight edges
    // between them come from the lines that cairo_arc draws to its own start.
    cairo_new_sub_path(cr);
    if (roundTop) {
        cairo_arc(cr, r, r, r, M_PI, 1.5 * M_PI);
        cairo_arc(cr, w - r, r, r, 1.5 * M_PI, 2 * M_PI);
    } else {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
    }
    if (roundBottom) {
        cairo_arc(cr, w - r, h - r, r, 0, 0.5 * M_PI);
        cairo_arc(cr, r, h - r, r, 0.5 * M_PI, M_PI);
    } else {
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
    }
    cairo_close_path(cr);
}

// Paints a panel over the whole picture in the style picked by p.a. The case numbers are not in
// order, and values without a case, 0 among them, get the plain panel at the end. Many offsets are
// fixed pixels, so a style does not simply scale with the picture.
void drawPanel(cairo_t* cr, const Picture& pic) {
    const double w = pic.w, h = pic.h;
    const Rgb c = pic.p.color;
    const double lw = 8;
    switch (pic.p.a) {
        case 2:  // top bar
            // Ending the bar 4 px above the picture's bottom leaves room for the outer half of an
            // 8 px outline there. The square top and the sides lie on the picture's edge.
            barPath(cr, w, h - 4, 48, false, true);
            softFill(cr, c, lw, 0.2);
            for (int i = 0; i < 10; ++i) {
                ellipsePath(cr, 60 + i * 108, h * 0.3, 14, 14);
                setColor(cr, pal::white, 0.08);
                cairo_fill(cr);
            }
            break;
        case 3:  // second strip
            barPath(cr, w, h - 4, 40, false, true);
            softFill(cr, c, 6, 0.0);
            break;
        case 4:  // bottom bar
            barPath(cr, w, h, 56, true, false);
            softFill(cr, c, lw, 0.2);
            break;
        case 5:  // band behind the level stars: an arc of radius 125 around the bottom centre
            // Angles grow clockwise because y points down, so 1.5 pi is straight up. The ends at
            // 1.27 pi and 1.73 pi lie 0.23 pi to either side of it, which makes a symmetric arc of
            // about 83 degrees.
            cairo_arc(cr, w / 2, h, 125, M_PI * 1.27, M_PI * 1.73);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, c.darker(0.6), 0.9);
            cairo_set_line_width(cr, 58);
            // Preserving the path lets the narrower stroke follow the same arc, so (58 - 48) / 2 =
            // 5 px of the darker colour remain on both sides.
            cairo_stroke_preserve(cr);
            setColor(cr, c, 0.9);
            cairo_set_line_width(cr, 48);
            cairo_stroke(cr);
            break;
        case 6:
        case 8:
            insetPanel(cr, 4, 4, w - 8, h - 8, 40, c);
            break;
        case 7: {  // level-up background with rays
            panel(cr, 0, 0, w, h, 70, c, lw, 0.15);
            // The clip keeps the long rays inside the panel's border: it is inset by lw and its
            // radius is 70 - 8 = 62. The save and restore pair is needed because a cairo clip can
            // otherwise only shrink.
            cairo_save(cr);
            roundedRectPath(cr, lw, lw, w - 2 * lw, h - 2 * lw, 62);
            cairo_clip(cr);
            for (int i = 0; i < 16; ++i) {
                // Rays start every pi / 8 and are pi / 16 wide, so rays and gaps are equal, 11.25
                // degrees each. Their 1200 px length is meant to overshoot; the clip trims them.
                const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
                cairo_move_to(cr, w / 2, 200);
                cairo_line_to(cr, w / 2 + 1200 * std::cos(a0), 200 + 1200 * std::sin(a0));
                cairo_line_to(cr, w / 2 + 1200 * std::cos(a1), 200 + 1200 * std::sin(a1));
                cairo_close_path(cr);
                setColor(cr, pal::white, 0.07);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            break;
        }
        case 10:  // store header
            barPath(cr, w, h, 70, true, false);
            softFill(cr, c, lw, 0.12);
            for (int i = 0; i < 12; ++i) {
                // The multiplied indices wrapped by a modulus scatter the stars in a way that is
                // the same on every run. At w 1000, star 5 lands at x 80 + 865 % 840 = 105. The
                // picture must be wider than 160 and higher than 120, since the modulus may not be
                // zero.
                starPath(cr, 80 + (i * 173) % static_cast<int>(w - 160),
                         60 + (i * 97) % static_cast<int>(h - 120), 14, 6, 5);
                setColor(cr, pal::white, 0.25);
                cairo_fill(cr);
            }
            break;
        case 11:
        case 12:  // list rows and tiles
            // The shadow goes down first and ends at h - 2, while the panel over it ends at h - 8,
            // so 6 px of shadow show below the row.
            roundedRectPath(cr, 6, 12, w - 12, h - 14, 36);
            setColor(cr, pal::outline, 0.18);
            cairo_fill(cr);
            panel(cr, 0, 0, w, h - 8, 36, c, 6, 0.2);
            break;
        case 13:  // achievements bottom
            barPath(cr, w, h, 70, false, true);
            softFill(cr, c, lw, 0.12);
            break;
        case 14:  // locked row
            panel(cr, 0, 0, w, h, 36, c, 6, 0.15);
            // The padlock's body starts at h / 2 - 10, the same height as the centre of the
            // shackle's half circle, so the ends of the shackle meet the body's top edge.
            roundedRectPath(cr, w / 2 - 50, h / 2 - 10, 100, 80, 14);
            softFill(cr, pal::gold, 6);
            cairo_arc(cr, w / 2, h / 2 - 10, 32, M_PI, 2 * M_PI);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
            break;
        case 15:  // ring around an achievement icon
            ellipsePath(cr, w / 2, h / 2, w * 0.46, h * 0.46);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, w * 0.09);
            // The second, narrower stroke reuses this path. At w 200 the widths are 18 and 11,
            // which leaves a 3.5 px rim inside and outside the ring.
            cairo_stroke_preserve(cr);
            setColor(cr, c);
            cairo_set_line_width(cr, w * 0.055);
            cairo_stroke(cr);
            break;
        case 16:  // ruled panel
            insetPanel(cr, 4, 4, w - 8, h - 8, 36, c);
            // The first rule is at 90 and none is drawn within 30 px of the bottom. At h 400 the
            // rules fall at 90, 170, 250 and 330.
            for (double y = 90; y < h - 30; y += 80) {
                cairo_move_to(cr, 40, y);
                cairo_line_to(cr, w - 40, y);
                setColor(cr, c.darker(0.2), 0.6);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
            break;
        case 17:  // toast
            roundedRectPath(cr, 6, 14, w - 12, h - 16, h * 0.35);
            setColor(cr, pal::outline, 0.25);
            cairo_fill(cr);
            panel(cr, 0, 0, w, h - 8, h * 0.35, c, 7, 0.25);
            break;
        case 18:  // store-badge backdrop
            roundedRectPath(cr, 0, 0, w, h, 50);
            setColor(cr, c, 0.55);
            cairo_fill(cr);
            break;
        case 1:  // a header frame in one picture, flat as the composed ones so their titles read alike
        case 9:  // the same, big: the stores and the achievements
            // The two styles differ only in corner radius. The body stops at h - 30, so the frame
            // is as thick at the bottom as at the sides.
            roundedRectPath(cr, lw / 2, lw / 2, w - lw, h - lw, pic.p.a == 9 ? 70 : 60);
            flatFill(cr, c, lw);
            titleBandAndBody(cr, w, h - 30);
            break;
        case 19:  // the rate question: the stars and buttons are laid on it from y 540 down
            panel(cr, 0, 0, w, h, std::min(60.0, h * 0.3), c, lw, 0.2);
            drawLabel(cr, "ENJOYING PLIMORA?", w / 2, 110, 76, pal::gold, 10, pal::darkPurple, w - 80);
            drawCreatureBody(cr, 0, 2, w / 2, 410, 210, false);
            drawLabel(cr, "Tap the stars to rate us!", w / 2, 480, 44, pal::purple, 0, pal::outline, w - 80);
            break;
        default:
            // The radius is 30% of the height, so low panels keep their proportions, and from 200
            // px up the cap of 60 takes over. A 100 px panel gets 30.
            panel(cr, 0, 0, w, h, std::min(60.0, h * 0.3), c, lw, 0.2);
    }
}

// Popup frame pieces: the fill piece repeats vertically, so its edges carry only the side outline.
void drawPopupPiece(cairo_t* cr, const Picture& pic) {
    // Pieces 0 to 2 make up a header frame and the later ones a plain frame, with p.a % 3 giving
    // the position: 4 is the plain fill. The three positions share lw, r and the 30 px body
    // margin, so changing one of these for a single piece would break the joins.
    const double w = pic.w, h = pic.h, lw = 8, r = 60;
    const Rgb c = pic.p.color;
    const bool header = pic.p.a < 3;
    const int part = pic.p.a % 3;  // 0 top, 1 fill, 2 bottom
    // In a plain frame body equals c, so the expression header ? c : body below yields c in both
    // kinds of frame. Body is a colour of its own only inside a header frame.
    const Rgb body = header ? pal::cream : c;
    // Strokes two separate vertical lines, centred lw / 2 in from the edges so that they cover the
    // outer 8 px. No horizontal line is drawn, which would show up as a seam wherever pieces meet.
    auto sides = [&](double y0, double y1) {
        cairo_move_to(cr, lw / 2, y0);
        cairo_line_to(cr, lw / 2, y1);
        cairo_move_to(cr, w - lw / 2, y0);
        cairo_line_to(cr, w - lw / 2, y1);
        setColor(cr, (header ? c : body).darker(0.72));
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    };
    if (part == 1) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, header ? c : body);
        cairo_fill(cr);
        if (header) {
            // Same 30 px margins as the body in the top and bottom pieces, so the cream column
            // runs through unbroken.
            cairo_rectangle(cr, 30, 0, w - 60, h);
            setColor(cr, body);
            cairo_fill(cr);
        }
        sides(0, h);
        return;
    }
    if (part == 0) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        // Inset by half the outline so the sides line up with the fill piece's.
        cairo_save(cr);
        cairo_translate(cr, lw / 2, lw / 2);
        // The bar is made r higher than the piece, which puts its bottom edge at h + 64, outside
        // the clip. Only the rounded top and the sides of its outline are left to see.
        barPath(cr, w - lw, h + r, r, true, false);
        // Restoring drops the translation but keeps the path, because cairo does not save the path
        // with the graphics state.
        cairo_restore(cr);
        setColor(cr, header ? c : body);
        cairo_fill_preserve(cr);
        setColor(cr, (header ? c : body).darker(0.72));
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        // The body runs on past the piece (it is clipped) into the fill piece.
        if (header) titleBandAndBody(cr, w, h + 192);
        cairo_restore(cr);
        return;
    }
    // Bottom piece.
    cairo_save(cr);
    // Moving the bar up by r hides its square top 60 px above the piece. Its bottom lands at -60 +
    // h + 56 = h - 4, so the outer half of the 8 px stroke ends exactly at h.
    cairo_translate(cr, lw / 2, -r);
    barPath(cr, w - lw, h + r - lw / 2, r, false, true);
    cairo_restore(cr);
    setColor(cr, header ? c : body);
    cairo_fill_preserve(cr);
    setColor(cr, (header ? c : body).darker(0.72));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    if (header) {
        cairo_save(cr);
        // The shift puts the body's rounded top corners between y -60 and -16, out of sight, so it
        // enters the piece with straight sides. Its bottom is at -60 + h + 30 = h - 30, matching
        // the side margins.
        cairo_translate(cr, 0, -60);
        roundedRectPath(cr, 30, 0, w - 60, h + 60 - 30, 44);
        cairo_restore(cr);
        setColor(cr, body);
        cairo_fill(cr);
    }
    // Repaint the top edge without outline so the join with the fill piece is seamless.
    cairo_rectangle(cr, lw, 0, w - 2 * lw, lw);
    setColor(cr, header ? c : body);
    cairo_fill(cr);
    if (header) {
        cairo_rectangle(cr, 30, 0, w - 60, lw * 2);
        setColor(cr, body);
        cairo_fill(cr);
    }
    // The corners start to curve at h - 64, so these 30 px of straight side stay on the outline as
    // long as the piece is at least 94 px high.
    sides(0, r * 0.5);
}

// Draws a base and a face over it, then an optional icon and text. Pressing (p.a 1) darkens both
// layers and moves the face, icon and text down while the base stays put, so less of the base
// shows: at h 100 the paths' bottoms are 14 px apart when up and 8 when pressed.
void drawButton(cairo_t* cr, const Picture& pic) {
    const double w = pic.w, h = pic.h;
    const bool pressed = pic.p.a == 1;
    const Rgb c = pressed ? pic.p.color.darker(0.15) : pic.p.color;
    // Low buttons keep a visible outline: 7% of h 50 would be 3.5, so 4 is used, while h 100 gives
    // 7.
    const double lw = std::max(4.0, h * 0.07);
    const double off = pressed ? h * 0.06 : 0;
    const double r = h * 0.42;
    // Base (the button's depth), then the face.
    roundedRectPath(cr, lw / 2, h * 0.1 + lw / 2, w - lw, h * 0.9 - lw, r);
    setColor(cr, c.darker(0.45));
    cairo_fill(cr);
    roundedRectPath(cr, lw / 2, lw / 2 + off, w - lw, h * 0.86 - lw, r);
    softFill(cr, c, lw, pressed ? 0.2 : 0.38);
    const double cy = (h * 0.86) / 2 + off;
    double textX = w / 2;
    double avail = w - 2 * r;
    if (pic.p.b != 0) {
        const double s = h * 0.62;
        // With text the icon moves close to the left end; without it, it sits at 24% of the width.
        // At h 100 a labelled button has r 42 and s 62, so ix is 37.8 + 6.2 = 44.
        const double ix = pic.p.text.empty() ? w * 0.24 : r * 0.9 + s * 0.1;
        if (pic.p.b == 1) drawGlyph(cr, 7, ix, cy, s * 0.9, pal::white);
        if (pic.p.b == 2) drawStarShape(cr, ix, cy, s * 0.42, true);
        if (pic.p.b == 3) drawCoin(cr, ix, cy, s * 0.4);
        // The label is centred between the icon's right side and a margin of 0.6 r at the right
        // end, and avail is the distance between those two. For a 300 by 100 button they are 75
        // and 274.8, so textX is 174.9 and avail 199.8.
        textX = (ix + s * 0.5 + w - r * 0.6) / 2;
        avail = w - ix - s * 0.5 - r * 0.6;
    }
    if (!pic.p.text.empty())
        drawLabel(cr, pic.p.text, textX, cy, h * 0.46, pal::white, h * 0.08, c.darker(0.6), avail);
}

void drawRoundIcon(cairo_t* cr, const Picture& pic) {
    const double w = pic.w, h = pic.h;
    const double r = std::min(w, h) * 0.45;
    // Painted before the disc and 12% of the radius lower, so that a crescent of it shows
    // underneath.
    shadowEllipse(cr, w / 2, h / 2 + r * 0.12, r, r, 0.3);
    ellipsePath(cr, w / 2, h / 2, r, r);
    softFill(cr, pic.p.color, r * 0.09, 0.4);
    ellipsePath(cr, w / 2, h / 2, r * 0.8, r * 0.8);
    setColor(cr, pal::white, 0.18);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    drawGlyph(cr, pic.p.a, w / 2, h / 2, r * 1.3, pic.p.a == 6 ? pal::white : pal::cream);
}

void drawArrow(cairo_t* cr, const Picture& pic) {
    const double w = pic.w, h = pic.h;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // 0 up, 1 down, 2 left, 3 right; drawn as "up" and turned.
    const double turn[] = {0, M_PI, -M_PI / 2, M_PI / 2};
    // The modulus keeps the index inside the table for any p.a from 0 up. With y pointing down, a
    // positive angle turns clockwise, so pi / 2 takes the tip from up to right.
    cairo_rotate(cr, turn[pic.p.a % 4]);
    const bool side = pic.p.a >= 2;
    // After a quarter turn the arrow's length lies along the picture's width, so the two extents
    // take their base from the other dimension. A right arrow in a 200 by 100 picture has aw 42
    // and ah 84, which puts the tip 84 px right of the centre.
    const double aw = side ? h * 0.42 : w * 0.45, ah = side ? w * 0.42 : h * 0.42;
    cairo_move_to(cr, 0, -ah);
    cairo_line_to(cr, aw, ah * 0.3);
    cairo_line_to(cr, aw * 0.45, ah * 0.3);
    cairo_line_to(cr, aw * 0.45, ah);
    cairo_line_to(cr, -aw * 0.45, ah);
    cairo_line_to(cr, -aw * 0.45, ah * 0.3);
    cairo_line_to(cr, -aw, ah * 0.3);
    cairo_close_path(cr);
    // The turned path outlives the restore, so softFill works on it in upright coordinates instead
    // of the rotated ones.
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    softFill(cr, pic.p.color, std::min(w, h) * 0.06, 0.4);
}

}  // namespace

// Draws the picture if its recipe belongs to this group and returns true; for other recipes it
// returns false with nothing drawn. The meaning of p.a and p.b changes from case to case: usually
// p.a is a variant and p.b, where it is read, a frame or an extra.
bool drawUiRecipe(cairo_t* cr, const Picture& pic) {
    const Params& p = pic.p;
    const double w = pic.w, h = pic.h;
    switch (pic.recipe) {
        case Recipe::Panel:
            drawPanel(cr, pic);
            return true;
        case Recipe::PopupPiece:
            drawPopupPiece(cr, pic);
            return true;
        case Recipe::Button:
            drawButton(cr, pic);
            return true;
        case Recipe::RoundIcon:
            drawRoundIcon(cr, pic);
            return true;
        case Recipe::Coin:
            drawCoin(cr, w / 2, h / 2, std::min(w, h) * 0.46);
            return true;
        case Recipe::Star:
            drawStarShape(cr, w / 2, h / 2, std::min(w, h) * 0.48, p.a == 0);
            return true;
        case Recipe::Egg:
            shadowEllipse(cr, w / 2, h * 0.94, w * 0.36, h * 0.05, 0.3);
            // A negative p.a is drawn as variant 0.
            drawEggShape(cr, w / 2, h * 0.5, w * 0.42, h * 0.44, p.color, p.a < 0 ? 0 : p.a);
            return true;
        case Recipe::EggPlace:  // a cloud puff (under eggs of the cloud world, behind presents)
            // The five shaded puffs are finished before the first front puff is painted. In a
            // single loop each new shaded puff would cover part of the front before it. The fronts
            // are smaller and 5% of h higher, so the shade remains as a rim, mostly below.
            for (int i = 0; i < 5; ++i) {
                blobPath(cr, w * (0.2 + 0.15 * i), h * (0.55 - 0.12 * std::sin(i * 1.3)), w * 0.17, h * 0.32,
                         0.06, 4, i);
                setColor(cr, Rgb::hex(0xC8D8F0));
                cairo_fill(cr);
            }
            for (int i = 0; i < 5; ++i) {
                blobPath(cr, w * (0.2 + 0.15 * i), h * (0.5 - 0.12 * std::sin(i * 1.3)), w * 0.15, h * 0.28,
                         0.06, 4, i);
                setColor(cr, p.color);
                cairo_fill(cr);
            }
            return true;
        case Recipe::Present: {
            // Two choices are packed into p.a: odd values are pressed, and values from 2 up are
            // the purple box with glyph 7. So 3 is a purple box, pressed.
            const bool pressed = p.a % 2 == 1;
            const Rgb box = p.a >= 2 ? pal::purple : p.color;
            const Rgb ribbon = pal::gold;
            shadowEllipse(cr, w / 2, h * 0.9, w * 0.35, h * 0.05, 0.3);
            drawPresentBox(cr, w / 2, h * 0.58, w, box, ribbon, pressed);
            if (p.a >= 2) drawGlyph(cr, 7, w / 2 + w * 0.2, h * 0.7, w * 0.28, pal::white);
            return true;
        }
        case Recipe::Arrow:
            drawArrow(cr, pic);
            return true;
        case Recipe::Dot:
            ellipsePath(cr, w / 2, h / 2, w * 0.4, h * 0.4);
            softFill(cr, p.color, w * 0.08, p.a ? 0.4 : 0.1);
            return true;
        case Recipe::Badge:
            ellipsePath(cr, w / 2, h / 2, w * 0.44, h * 0.44);
            softFill(cr, p.color, w * 0.08, 0.35);
            drawLabel(cr, p.text, w / 2, h / 2, h * 0.6, pal::white);
            return true;
        case Recipe::Check:
            cairo_move_to(cr, w * 0.12, h * 0.55);
            cairo_line_to(cr, w * 0.4, h * 0.82);
            cairo_line_to(cr, w * 0.9, h * 0.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, p.color.darker(0.72));
            cairo_set_line_width(cr, w * 0.26);
            // The wide dark stroke goes first and the path is kept for the coloured one. At w 100
            // they are 26 and 15 px wide, which leaves a 5.5 px outline.
            cairo_stroke_preserve(cr);
            setColor(cr, p.color);
            cairo_set_line_width(cr, w * 0.15);
            cairo_stroke(cr);
            return true;
        case Recipe::Lock: {
            // Frames: the shackle opens a little more on each.
            const double lift = p.b * h * 0.06;
            // The shackle is stroked before the body so that the body hides its lower end. At h
            // 100 the body starts at 45 and the right leg reaches 50 on frame 0, behind it; on
            // frame 2 the lift is 12 and the leg ends at 38, clear of the body.
            cairo_arc(cr, w / 2, h * 0.45 - lift, w * 0.24, M_PI, 2 * M_PI);
            cairo_line_to(cr, w / 2 + w * 0.24, h * 0.5 - lift);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, w * 0.14);
            cairo_stroke_preserve(cr);
            setColor(cr, pal::grey.lighter(0.3));
            cairo_set_line_width(cr, w * 0.07);
            cairo_stroke(cr);
            roundedRectPath(cr, w * 0.14, h * 0.45, w * 0.72, h * 0.5, w * 0.1);
            softFill(cr, pal::gold, w * 0.05);
            ellipsePath(cr, w / 2, h * 0.66, w * 0.07, w * 0.08);
            setColor(cr, pal::outline);
            cairo_fill(cr);
            return true;
        }
        case Recipe::Track:
            // The radius is half the inner height, so the ends are full half circles: h 40 gives a
            // 36 px high shape with radius 18.
            roundedRectPath(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
            if (p.a == 0) {
                setColor(cr, p.color, 0.85);
                cairo_fill(cr);
            } else {
                softFill(cr, p.color, 0, 0.45);
            }
            return true;
        case Recipe::BarFrame: {
            // 0: level bar (badge at the right for the number); 1: egg bar (egg at the left).
            panel(cr, 0, 8, w, h - 12, (h - 12) / 2, p.color, 6, 0.2);
            // The slot sits below the middle, from h / 2 - 4 to h / 2 + 42. Its length of 338 px
            // and the badge's centre at x 425 are fixed, whereas its start follows w, so changing
            // the picture's width moves these parts against each other.
            roundedRectPath(cr, 0.087 * w - 4, h / 2 - 4, 338, 46, 23);
            setColor(cr, pal::darkPurple.darker(0.3));
            cairo_fill(cr);
            if (p.a == 0) {
                ellipsePath(cr, 425, h / 2, 41, 41);
                softFill(cr, pal::gold, 6, 0.45);
            } else {
                drawEggShape(cr, 0.12 * w, h / 2, 34, 44, pal::cream, 0);
            }
            return true;
        }
        case Recipe::Separator:
            roundedRectPath(cr, 0, h * 0.3, w, h * 0.4, h * 0.2);
            setColor(cr, p.color, 0.8);
            cairo_fill(cr);
            if (p.a == 1) {
                starPath(cr, w / 2, h / 2, h * 0.5, h * 0.22, 5);
                softFill(cr, pal::gold, 3);
            }
            return true;
        case Recipe::Hand: {
            // For p.a 0 the hand is down on frame 1 alone; for other values it is down on every
            // odd frame.
            const bool pressed = p.a == 0 ? p.b == 1 : p.b % 2 == 1;
            if (p.a == 1 || pressed) {
                // Variant 1 gains a ring per frame, whether or not the hand is down; otherwise a
                // pressed hand gets one ring. On frame 2 of variant 1 there are three, with radii
                // of 0.12, 0.18 and 0.24 w and opacities of 0.7, 0.55 and 0.4, so the outer ones
                // fade. Both radii use w, which keeps the rings round in a picture that is not
                // square.
                for (int k = 0; k < 1 + (p.a == 1 ? p.b : 0); ++k) {
                    ellipsePath(cr, w * 0.3, h * 0.22, w * (0.12 + 0.06 * k), w * (0.12 + 0.06 * k));
                    setColor(cr, pal::white, 0.7 - 0.15 * k);
                    cairo_set_line_width(cr, w * 0.03);
                    cairo_stroke(cr);
                }
            }
            drawHandShape(cr, w * 0.3, h * 0.2, w * 0.95, pressed);
            return true;
        }
        case Recipe::Door: {
            const bool top = p.a == 0;
            cairo_rectangle(cr, 0, 0, w, h);
            softFill(cr, Rgb::hex(0x9B6BC2), 0, 0.1);
            for (int i = 0; i < 6; ++i) {
                // Because h is a double, i * h / 6 is not cut to whole pixels, and the six seams
                // stay evenly spaced at any height.
                cairo_rectangle(cr, 0, i * h / 6, w, 10);
                setColor(cr, pal::darkPurple, 0.35);
                cairo_fill(cr);
            }
            // The beam lies along the bottom of the upper half and the top of the lower half, the
            // two edges that face each other when one is placed above the other.
            const double edge = top ? h - 60 : 0;
            cairo_rectangle(cr, 0, edge, w, 60);
            softFill(cr, pal::gold, 6);
            // Nine rivets from x 60 to 1020 are symmetric when the door is 1080 px wide.
            for (int i = 0; i < 9; ++i) {
                ellipsePath(cr, 60 + i * 120, edge + 30, 12, 12);
                setColor(cr, pal::outline, 0.6);
                cairo_fill(cr);
            }
            return true;
        }
        case Recipe::TextPicture:
            if (p.a == 2) {  // a caption near the bottom of an otherwise clear picture
                drawLabel(cr, p.text, w / 2, h * 0.86, h * 0.2, p.color, 0, pal::outline, w * 0.8);
                return true;
            }
            // Variant 1 adds a pill behind the text and then falls through to the same label as
            // the plain variant.
            if (p.a == 1) {
                roundedRectPath(cr, 10, 10, w - 20, h - 20, (h - 20) / 2);
                softFill(cr, pal::purple, 8, 0.3);
            }
            drawLabel(cr, p.text, w / 2, h / 2, h * 0.45, p.color, h * 0.08, pal::darkPurple, w * 0.9);
            return true;
        case Recipe::Tooltip:
            // Points right, at the button it stands beside, so it hides none of the row's prices.
            roundedRectPath(cr, 6, 6, w * 0.84 - 6, h - 12, 30);
            // The pointer's base lies exactly on the body's right edge, 6 + (w * 0.84 - 6) = w *
            // 0.84. Both outlines are part of one path, so a single softFill paints them together,
            // and the text is centred on the body, not on the picture.
            cairo_move_to(cr, w * 0.84, h * 0.32);
            cairo_line_to(cr, w - 6, h / 2);
            cairo_line_to(cr, w * 0.84, h * 0.68);
            cairo_close_path(cr);
            softFill(cr, p.color, 6, 0.1);
            drawLabel(cr, p.text, w * 0.43, h / 2, h * 0.42, pal::purple, 0, pal::outline, w * 0.7);
            return true;
        case Recipe::ScrollThumb:
            roundedRectPath(cr, 2, 2, w - 4, h - 4, w / 2);
            softFill(cr, p.color, 3, 0.4);
            return true;
        case Recipe::Glow: {
            cairo_pattern_t* g =
                cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::max(w, h) / 2);
            if (p.a == 1) {
                // A ring glow around an indicator: clear inside and brightest on the ring itself, so the
                // pulse reads at a glance.
                cairo_pattern_add_color_stop_rgba(g, 0.58, p.color.r, p.color.g, p.color.b, 0);
                // On a 200 px square the radius is 100: clear up to 58 px from the centre,
                // brightest at 84 and clear again at 100. Inside the first stop cairo goes on with
                // that stop's colour, which has zero alpha.
                cairo_pattern_add_color_stop_rgba(g, 0.84, p.color.r, p.color.g, p.color.b, 0.95);
                cairo_pattern_add_color_stop_rgba(g, 1, p.color.r, p.color.g, p.color.b, 0);
                cairo_rectangle(cr, 0, 0, w, h);
                cairo_set_source(cr, g);
                cairo_fill(cr);
            } else {
                cairo_pattern_add_color_stop_rgba(g, 0, p.color.r, p.color.g, p.color.b, 0.9);
                cairo_pattern_add_color_stop_rgba(g, 0.55, p.color.r, p.color.g, p.color.b, 0.5);
                cairo_pattern_add_color_stop_rgba(g, 1, p.color.r, p.color.g, p.color.b, 0);
                // In a wide picture the gradient is still strong at the top and bottom edges: at
                // 300 by 100 its alpha is about 0.66 at the top centre. The pill-shaped path is
                // what rounds the glow there.
                roundedRectPath(cr, 0, 0, w, h, h / 2);
                cairo_set_source(cr, g);
                cairo_fill(cr);
            }
            // The context holds its own reference to the source pattern, so releasing this one
            // right after the fill is correct, and skipping it would leak the pattern.
            cairo_pattern_destroy(g);
            return true;
        }
        case Recipe::AchievementIcon: {
            // The table's length and the 13 in the modulus have to change together. Values from 12
            // up take the "UP" art but still cycle through the colours, so 14 gets the disc colour
            // of 1. Negative values would index outside the table.
            const Rgb colors[] = {pal::green,       pal::teal,   pal::cream, pal::pink, pal::blue,
                                  pal::lightPurple, pal::orange, pal::gold,  pal::gold, pal::blue,
                                  pal::pink,        pal::green,  pal::purple};
            ellipsePath(cr, w / 2, h / 2, w * 0.44, h * 0.44);
            softFill(cr, colors[p.a % 13], w * 0.04, 0.35);
            switch (p.a) {
                case 0:
                    drawCreatureBody(cr, 0, 1, w / 2, h * 0.82, w * 0.7, false);
                    break;
                case 1:
                    drawCreatureBody(cr, 3, 0, w * 0.36, h * 0.8, w * 0.5, false);
                    drawCreatureBody(cr, 6, 1, w * 0.64, h * 0.8, w * 0.5, false);
                    break;
                case 2:
                    drawEggShape(cr, w / 2, h / 2, w * 0.24, h * 0.3, pal::cream, 0);
                    break;
                case 3:
                    drawEggShape(cr, w / 2, h / 2, w * 0.24, h * 0.3, pal::pink, 2);
                    break;
                case 4:
                    drawGlyph(cr, 7, w / 2, h / 2, w * 0.7, pal::white);
                    break;
                case 5:
                    drawCreatureBody(cr, 2, 2, w * 0.5, h * 0.82, w * 0.62, false);
                    drawLabel(cr, "+", w * 0.78, h * 0.25, h * 0.3, pal::white, 4, pal::outline);
                    break;
                case 6:
                    drawSuperCreatureBody(cr, 2, 2, w / 2, h / 2, w * 0.7, false);
                    break;
                case 7:
                    drawCoin(cr, w / 2, h / 2, w * 0.28);
                    break;
                case 8:
                    drawStarShape(cr, w / 2, h / 2, w * 0.3, true);
                    break;
                case 9:
                    drawGlyph(cr, 8, w / 2, h / 2, w * 0.8, pal::white);
                    break;
                case 10:
                    drawPresentBox(cr, w / 2, h * 0.56, w * 0.65, pal::pink, pal::gold, false);
                    break;
                case 11:
                    drawGlyph(cr, 3, w / 2, h / 2, w * 0.75, pal::white);
                    break;
                default:
                    drawLabel(cr, "UP", w / 2, h / 2, h * 0.32, pal::white, 4, pal::outline);
                    break;
            }
            return true;
        }
        case Recipe::StarPack: {
            // Growing piles of stars.
            const int n = std::min(1 + p.a * 2, 11);
            // Seeding with the pack number ties the jitter to the pack and not to the time or the
            // order in which pictures are made.
            Rng rng(static_cast<uint64_t>(p.a));
            // Counting down paints the upper rows first, so the lower stars overlap them.
            for (int i = n - 1; i >= 0; --i) {
                // Row k holds the indices from k * k to k * k + 2k, so rows have room for 1, 3, 5
                // and 7 stars, starting at the bottom. Subtracting row * row + row centres them: i
                // 4 to 8 give -2 to 2, and i 6 is in the middle.
                const double row = std::floor(std::sqrt(i));
                const double x = w / 2 + (i - row * row - row) * w * 0.1 + rng.range(-4, 4);
                // Packs above 3 set their rows 20% closer together, which keeps the taller piles
                // lower.
                const double y = h * 0.72 - row * h * 0.18 * (p.a > 3 ? 0.8 : 1);
                drawStarShape(cr, x, y, std::min(w, h) * (0.22 - 0.01 * p.a), true);
            }
            if (p.a >= 5)
                drawLabel(cr, p.a == 6 ? "BEST!" : "HOT!", w * 0.78, h * 0.16, h * 0.2, pal::white, 5,
                          pal::red);
            return true;
        }
        case Recipe::PopupArt: {
            switch (p.a) {
                case 0:  // feedback: a creature with a heart
                    drawCreatureBody(cr, 2, 1, w * 0.4, h * 0.98, h * 0.95, false);
                    drawGlyph(cr, 9, w * 0.78, h * 0.3, h * 0.5, pal::pink);
                    break;
                case 1:  // area full: a crowd
                    // The seven figures stand from 0.1 to 0.88 of the width, and later ones
                    // overlap earlier ones. Remainders of i vary the kind, size, height and last
                    // flag, so neighbours differ without any random numbers.
                    for (int i = 0; i < 7; ++i)
                        drawCreatureBody(cr, i % 3, (i * 2) % 6, w * (0.1 + 0.13 * i),
                                         h * (0.98 - 0.05 * (i % 2)), h * (0.6 + 0.06 * (i % 3)), i % 3 == 1);
                    break;
                case 2:  // faster eggs
                    drawEggShape(cr, w * 0.38, h * 0.55, w * 0.18, h * 0.32, pal::cream, 0);
                    drawGlyph(cr, 8, w * 0.68, h * 0.6, h * 0.55, pal::blue);
                    drawLabel(cr, "x2", w * 0.72, h * 0.18, h * 0.2, pal::white, 6, pal::purple);
                    break;
                case 3:  // oops: a sad little creature
                    drawCreatureBody(cr, 3, 0, w / 2, h * 0.98, h * 0.95, true);
                    break;
                case 4:  // a pile of stars
                    // The comparison i == 1 counts as 1 or 0, so the middle star is at 0.4 h and
                    // the outer two at 0.6 h.
                    for (int i = 0; i < 3; ++i)
                        drawStarShape(cr, w * (0.3 + 0.2 * i), h * (0.6 - 0.2 * (i == 1)), w * 0.2, true);
                    break;
                case 5:  // super creatures
                    drawSuperCreatureBody(cr, 1, 2, w * 0.3, h * 0.55, h * 0.7, false);
                    drawSuperCreatureBody(cr, 4, 2, w * 0.7, h * 0.55, h * 0.7, false);
                    break;
                case 6:  // error: a cloud with a cross
                    blobPath(cr, w / 2, h * 0.5, w * 0.4, h * 0.3, 0.1, 5, 1);
                    softFill(cr, pal::lilac, 8);
                    drawGlyph(cr, 6, w / 2, h * 0.52, h * 0.45, pal::red);
                    break;
                case 7:  // already played: a creature waving from a cloud
                    drawCreatureBody(cr, 0, 3, w / 2, h * 0.9, h * 0.85, false);
                    break;
                default:  // rich: coins around a creature
                    drawCreatureBody(cr, 0, 4, w / 2, h * 0.98, h * 0.9, false);
                    // Drawn after the creature, so the coins lie in front of it, in a zigzag
                    // between 0.25 and 0.35 of the height.
                    for (int i = 0; i < 6; ++i)
                        drawCoin(cr, w * (0.1 + 0.16 * i), h * (0.25 + 0.1 * (i % 2)), h * 0.1);
            }
            return true;
        }
        case Recipe::StoreBadge:
            roundedRectPath(cr, 3, 3, w - 6, h - 6, 20);
            softFill(cr, Rgb::hex(0x221A28), 4, 0.1);
            drawGlyph(cr, p.a == 0 ? 7 : 9, h * 0.5, h / 2, h * 0.7, p.a == 0 ? pal::green : pal::white);
            drawLabel(cr, p.a == 0 ? "GET IT ON PLAY" : "APP STORE", w * 0.6, h / 2, h * 0.3, pal::white, 0,
                      pal::outline, w * 0.6);
            return true;
        case Recipe::MoreGames:
            if (p.a == 0) {
                // This variant is laid out in fixed pixels for an 820 by 360 picture, with a 10 px
                // margin on every side; w and h are not used.
                roundedRectPath(cr, 10, 10, 800, 340, 60);
                softFill(cr, pal::blue, 10, 0.3);
                drawCreatureBody(cr, 4, 2, 180, 320, 240, false);
                drawLabel(cr, "MORE", 540, 125, 110, pal::white, 12, pal::darkPurple);
                drawLabel(cr, "GAMES", 540, 250, 110, pal::gold, 12, pal::darkPurple);
            } else {
                // A temporary picture of the same size lets drawButton do the whole layout. Of its
                // fields, drawButton reads just the size and the parameters.
                drawButton(cr, Picture{"", PackKind::Main, -1, w, h, Recipe::Button,
                                       Params{0, 1, 0, pal::blue, "MORE GAMES"}});
            }
            return true;
        case Recipe::TabBar: {
            const double split = 358;
            const double widths[] = {split, w - split};
            const char* labels[] = {"VEDORO", "SUPERVEDORO"};
            const Rgb colors[] = {pal::pink, pal::teal};
            for (int i = 0; i < 2; ++i) {
                const bool active = p.a == i;
                const double x = i == 0 ? 0 : split;
                // The inactive tab starts 22 px lower, but both end at h - 4, so the active one
                // stands taller on a common base line. If p.a is neither 0 nor 1, both tabs are
                // drawn inactive.
                const double top = active ? 0 : 22;
                roundedRectPath(cr, x + 4, top + 4, widths[i] - 8, h - top - 8, 34);
                softFill(cr, active ? colors[i] : colors[i].mix(pal::grey, 0.6), 7, active ? 0.35 : 0.15);
                drawLabel(cr, labels[i], x + widths[i] / 2, (top + h) / 2, h * 0.36, pal::white, 6,
                          (active ? colors[i] : pal::grey).darker(0.6), widths[i] - 60);
            }
            return true;
        }
        // Returning true without drawing marks the recipe as handled and leaves the surface as it
        // was.
        case Recipe::Pixel:
            return true;  // one fully transparent pixel
        default:
            return false;
    }
}

}  // namespace assetgen
