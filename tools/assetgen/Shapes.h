// Small drawn objects shared by several recipes: coins, stars, eggs, presents, icons.
#pragma once

#include "Draw.h"

namespace assetgen {

void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawStarShape(cairo_t* cr, double cx, double cy, double r, bool lit);
void drawEggShape(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb color, int pattern);
void drawPresentBox(cairo_t* cr, double cx, double cy, double size, Rgb box, Rgb ribbon, bool pressed);
void drawTrophyShape(cairo_t* cr, double cx, double cy, double size);
// Icon glyphs: 0 book, 1 trophy, 2 super egg, 3 bag, 4 camera, 5 gear, 6 cross, 7 play, 8 clock, 9 heart.
void drawGlyph(cairo_t* cr, int glyph, double cx, double cy, double size, Rgb color);
void drawHandShape(cairo_t* cr, double x, double y, double size, bool pressed);

}  // namespace assetgen
