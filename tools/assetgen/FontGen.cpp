/*
 * Turns outline font faces into bitmap fonts: page images holding the glyphs plus a text file
 * saying where each one sits. fontSpecs supplies the recipes, and writeFont takes one recipe at
 * one scale step, loads the characters from fontCharset, packs their bitmaps onto pages, paints
 * the pages, then writes metrics and kerning. Glyph records carry the data between those stages,
 * so packing has to finish before painting and the character rows come last. Each writeFont call
 * opens its own FreeType library and faces, so calls share no FreeType state.
 */
#include "FontGen.h"

#include <ft2build.h>

#include "Draw.h"
#include "MaxRects.h"
#include "Png.h"
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace assetgen {

// Sizes are design pixels that writeFont scales: 48 at step 1.5 becomes 48 * 1.5 / 4 = 18 pixels.
// Entries that stop after the size keep the FontSpec defaults. The first string becomes the output
// file name, so it must be unique even when the rest of two recipes is the same, as for the two
// Roboto Black entries of size 44.
std::vector<FontSpec> fontSpecs(const FontPaths& p) {
    const std::string r = p.robotoDir + "/";
    std::vector<FontSpec> v;
    for (int s : {48, 72, 80, 108})
        v.push_back({"luckiest-guy-" + std::to_string(s), p.display, double(s), false, false, 1.0});
    v.push_back({"luckiest-guy-numbers-big", p.display, 150, true, true, 1.0});
    v.push_back({"roboto-black-44", r + "Roboto-Black.ttf", 44});
    v.push_back({"roboto-black-48", r + "Roboto-Black.ttf", 48});
    v.push_back({"roboto-black-currency-44", r + "Roboto-Black.ttf", 44});
    for (int s : {36, 42, 48, 50, 60})
        v.push_back({"roboto-bold-" + std::to_string(s), r + "Roboto-Bold.ttf", double(s)});
    for (int s : {36, 40, 48, 56, 100})
        v.push_back({"roboto-bold-italic-" + std::to_string(s), r + "Roboto-BoldItalic.ttf", double(s)});
    for (int s : {36, 48, 60})
        v.push_back({"roboto-regular-" + std::to_string(s), r + "Roboto-Regular.ttf", double(s)});
    return v;
}

std::vector<char32_t> fontCharset(bool digitsOnly) {
    std::vector<char32_t> cs;
    if (digitsOnly) {
        for (char c : std::string(" 0123456789.,:+-x/%$KMBTkmbt")) cs.push_back(static_cast<char32_t>(c));
        return cs;
    }
    for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) cs.push_back(c);
    // None of these falls in the two ranges above and none repeats, so each code yields at most
    // one character row. Keep that true when adding signs.
    const char32_t extra[] = {0x0192, 0x010D, 0x0142, 0x0414, 0x0432, 0x0434, 0x0435, 0x0438, 0x043B,
                              0x043D, 0x060B, 0x0E3F, 0x17DB, 0x20A1, 0x20A4, 0x20A6, 0x20A8, 0x20A9,
                              0x20AA, 0x20AB, 0x20AC, 0x20AD, 0x20AE, 0x20B1, 0x20B4, 0x20B9, 0x20BC,
                              0x20BD, 0xFDFC, 0x2026, 0x2019, 0x201C, 0x201D};
    cs.insert(cs.end(), std::begin(extra), std::end(extra));
    return cs;
}

namespace {

// Must outlive each FtFace opened from it, because FT_Done_FreeType also closes the faces that are
// still open. Copying is off so that the handle is released once.
struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() {
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType failed to start");
    }
    ~FtLibrary() { FT_Done_FreeType(lib); }
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;
};

// Opens face index 0 of the file. If the constructor throws, the destructor does not run, so
// FT_Done_Face only sees a face that was opened.
struct FtFace {
    FT_Face face = nullptr;
    FtFace(FT_Library lib, const std::string& path) {
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0)
            throw std::runtime_error("missing font file: " + path);
    }
    ~FtFace() { FT_Done_Face(face); }
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
};

struct Glyph {
    char32_t code = 0;
    int w = 0, h = 0;       // bitmap size including the outline margin
    int left = 0, top = 0;  // bearing of the bitmap's top-left from the pen on the baseline
    int advance = 0;
    std::vector<uint8_t> fill;  // coverage, w * h
    std::vector<uint8_t> edge;  // outline coverage (coloured fonts), w * h
    // Filled in by the packing loop, and only for glyphs that have pixels; a space never gets a
    // place.
    PackRect at;
    int page = 0;
};

std::string utf8Face(const FT_Face f) { return f->family_name ? f->family_name : "font"; }

}  // namespace

void writeFont(const FontSpec& recipe, const std::vector<std::string>& fallbackFiles,
               const std::string& stepText, double step, const std::filesystem::path& dir) {
    FtLibrary lib;
    // The recipe's face first, then the fallbacks in order.
    std::vector<std::unique_ptr<FtFace>> faces;
    // FtFace can be neither copied nor moved, hence the unique_ptr. The vector is declared after
    // the library, so it is destroyed first and the faces close before the library does.
    faces.push_back(std::make_unique<FtFace>(lib.lib, recipe.file));
    const FT_Face main = faces.front()->face;  // its metrics are the font's
    for (const std::string& file : fallbackFiles) faces.push_back(std::make_unique<FtFace>(lib.lib, file));
    const int px = std::max(6, static_cast<int>(std::lround(recipe.designSize * step / 4)));
    // Fallback faces get the same pixel size, so a borrowed sign matches its neighbours. A width
    // of 0 means the same as the height.
    for (const auto& face : faces) FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(px));
    // Outline thickness in pixels. Size 150 at step 1 gives px 38 and 38 / 14 = 2; at step 2 it
    // gives px 75 and a margin of 5.
    const int margin = recipe.coloured ? std::max(2, px / 14) : 0;

    std::vector<Glyph> glyphs;
    for (char32_t code : fontCharset(recipe.digitsOnly)) {
        FT_Face f = main;
        // The space skips the search and comes from the recipe's face, so word gaps follow that
        // face. Other characters take the first face that maps them, index 0 meaning no glyph.
        if (code != 32) {
            const auto drawn = std::find_if(faces.begin(), faces.end(), [&](const auto& face) {
                return FT_Get_Char_Index(face->face, code) != 0;
            });
            if (drawn == faces.end()) continue;  // no free face draws it: the glyph is left out
            f = (*drawn)->face;
        }
        if (FT_Load_Char(f, code, FT_LOAD_RENDER) != 0) continue;
        // The slot belongs to the face and is overwritten by the next load, so the pixels are
        // copied out below.
        const FT_GlyphSlot slot = f->glyph;
        Glyph g;
        g.code = code;
        // FreeType advances are in 1/64 pixel: 600 becomes 9.375 and rounds to 9. A coloured glyph
        // adds one margin although its bitmap grew by two, so the rims of neighbours may share
        // space.
        g.advance = static_cast<int>(std::lround(static_cast<double>(slot->advance.x) / 64.0)) +
                    (recipe.coloured ? margin : 0);
        const int bw = static_cast<int>(slot->bitmap.width), bh = static_cast<int>(slot->bitmap.rows);
        // A glyph without a bitmap, such as the space, keeps w and h at 0 but is still listed with
        // its advance.
        if (bw > 0 && bh > 0) {
            g.w = bw + 2 * margin;
            g.h = bh + 2 * margin;
            // The larger bitmap starts one margin further left and higher. The top bearing counts
            // upwards, hence the plus.
            g.left = slot->bitmap_left - margin;
            g.top = slot->bitmap_top + margin;
            g.fill.assign(static_cast<size_t>(g.w) * g.h, 0);
            // Rows in the FreeType bitmap are pitch bytes apart, which need not equal the width.
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    g.fill[static_cast<size_t>(y + margin) * g.w + x + margin] =
                        slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            if (recipe.coloured) {  // outline by dilating the coverage in a disc
                g.edge.assign(g.fill.size(), 0);
                for (int y = 0; y < g.h; ++y)
                    for (int x = 0; x < g.w; ++x) {
                        // Strongest coverage within the disc. The pixel itself is included, so
                        // edge is never below fill.
                        int best = 0;
                        for (int dy = -margin; dy <= margin; ++dy)
                            for (int dx = -margin; dx <= margin; ++dx) {
                                // Keeps the reach round: with margin 2, offset (2,0) gives 4 and
                                // counts, while (2,1) gives 5 and is skipped.
                                if (dx * dx + dy * dy > margin * margin) continue;
                                const int sx = x + dx, sy = y + dy;
                                if (sx < 0 || sy < 0 || sx >= g.w || sy >= g.h) continue;
                                best = std::max<int>(best, g.fill[static_cast<size_t>(sy) * g.w + sx]);
                            }
                        g.edge[static_cast<size_t>(y) * g.w + x] = static_cast<uint8_t>(best);
                    }
            }
        }
        glyphs.push_back(std::move(g));
    }

    // Pack glyphs, tallest first, onto as few pages as needed.
    std::vector<Glyph*> order;
    // These pointers aim into glyphs, so that vector must not grow or be sorted until the pages
    // are painted.
    for (auto& g : glyphs)
        if (g.w > 0) order.push_back(&g);
    // The character code breaks ties in height, so the packing order is the same on each run.
    std::sort(order.begin(), order.end(),
              [](const Glyph* a, const Glyph* b) { return a->h != b->h ? a->h > b->h : a->code < b->code; });
    const int pad = 2;
    std::vector<std::pair<int, int>> pageSizes;
    std::vector<Glyph*> pending = order;
    // Each round fills one new page and passes on what did not fit. The page number is the count
    // of pages finished so far.
    while (!pending.empty()) {
        MaxRects packer(1024, 1024);
        std::vector<Glyph*> left;
        for (Glyph* g : pending) {
            if (auto r = packer.insert(g->w + pad, g->h + pad)) {
                g->at = *r;
                g->page = static_cast<int>(pageSizes.size());
            } else {
                left.push_back(g);
            }
        }
        // Nothing fitted on an empty page, so another round would fail in the same way and the
        // loop would not end.
        if (left.size() == pending.size())
            throw std::runtime_error("glyph larger than a font page in " + recipe.face);
        pageSizes.emplace_back(std::max(1, packer.usedWidth()), std::max(1, packer.usedHeight()));
        pending = std::move(left);
    }
    // The common line below reads pageSizes[0], so a font without a drawable glyph still gets a 1
    // x 1 page.
    if (pageSizes.empty()) pageSizes.emplace_back(1, 1);

    const std::string base = recipe.face + "-" + stepText + "x";
    std::vector<std::string> pageFiles;
    for (size_t pi = 0; pi < pageSizes.size(); ++pi) {
        const std::string name = pi == 0 ? base + ".png" : base + "_" + std::to_string(pi) + ".png";
        pageFiles.push_back(name);
        SurfacePtr surface = makeSurface(pageSizes[pi].first, pageSizes[pi].second);
        // Cairo needs a flush before its pixels are written directly, and mark_dirty afterwards.
        cairo_surface_flush(surface.get());
        unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (const Glyph* g : order) {
            if (g->page != static_cast<int>(pi)) continue;
            for (int y = 0; y < g->h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(g->at.y + y) * stride);
                for (int x = 0; x < g->w; ++x) {
                    const size_t i = static_cast<size_t>(y) * g->w + x;
                    uint32_t pixel;
                    if (recipe.coloured) {
                        // Gold face over a dark purple rim, premultiplied.
                        const double fa = g->fill[i] / 255.0, ea = g->edge[i] / 255.0;
                        // Darkens the gold from full strength at the top row to about three
                        // quarters at the bottom of each bitmap.
                        const double shade = 1.0 - 0.25 * (static_cast<double>(y) / g->h);
                        const double fr = 1.0, fg = 0.86 * shade, fb = 0.35 * shade;
                        const double er = 0.32, eg = 0.13, eb = 0.44;
                        // The face laid over the rim. With fa 0.5 and ea 1, alpha is 1 and red is
                        // 0.5 + 0.32 * 0.5 = 0.66, stored as 168.
                        const double a = fa + ea * (1 - fa);
                        const double r = fr * fa + er * ea * (1 - fa);
                        const double gg = fg * fa + eg * ea * (1 - fa);
                        const double b = fb * fa + eb * ea * (1 - fa);
                        auto c8 = [](double v) {
                            return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
                        };
                        pixel = (c8(a) << 24) | (c8(r) << 16) | (c8(gg) << 8) | c8(b);
                    } else {
                        // Premultiplied white has all four channels equal to the coverage: 0x80
                        // gives 0x80808080.
                        const uint32_t a = g->fill[i];
                        pixel = (a << 24) | (a << 16) | (a << 8) | a;
                    }
                    row[g->at.x + x] = pixel;
                }
            }
        }
        cairo_surface_mark_dirty(surface.get());
        writePng(surface.get(), dir / name);
    }

    const int ascender =
        static_cast<int>(std::lround(static_cast<double>(main->size->metrics.ascender) / 64.0)) + margin;
    const double facePitch = static_cast<double>(main->size->metrics.height) / 64.0;
    // A pitch set in the recipe replaces the face's own: 1.0 em at px 38 with margin 2 gives 38 +
    // 4 = 42.
    const int lineHeight =
        static_cast<int>(std::lround(recipe.lineHeightEm > 0 ? recipe.lineHeightEm * px : facePitch)) +
        2 * margin;
    std::ofstream out(dir / (base + ".fnt"), std::ios::binary);
    out << "info face=\"" << utf8Face(main) << "\" size=" << px
        << " bold=1 italic=" << (recipe.face.find("italic") != std::string::npos ? 1 : 0)
        << " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << pad << "," << pad
        << " outline=" << margin << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << pageSizes[0].first
        << " scaleH=" << pageSizes[0].second << " pages=" << pageSizes.size()
        << " packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n";
    for (size_t pi = 0; pi < pageFiles.size(); ++pi)
        out << "page id=" << pi << " file=\"" << pageFiles[pi] << "\"\n";
    // Moves the Glyph objects that order points to, so it has to stay after the painting loop.
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        // yoffset runs from the top of the line down to the bitmap: ascender 20 and top 15 give 5.
        // The margin is in both terms and cancels out. Glyphs that were never packed get position
        // 0,0.
        out << "char id=" << static_cast<uint32_t>(g.code) << " x=" << (g.w ? g.at.x : 0)
            << " y=" << (g.w ? g.at.y : 0) << " width=" << g.w << " height=" << g.h << " xoffset=" << g.left
            << " yoffset=" << (ascender - g.top) << " xadvance=" << g.advance << " page=" << g.page
            << " chnl=15\n";
    }
    // Kerning pairs from the face's legacy table, when it has one, over the printable ASCII set.
    std::vector<std::string> kernings;
    // The rows are gathered first because their count is written ahead of them. Kerning is scaled
    // to the pixel size set above, again in 1/64 pixel, and pairs that round to 0 are dropped.
    if (FT_HAS_KERNING(main)) {
        for (char32_t a = 33; a < 127; ++a) {
            const FT_UInt ia = FT_Get_Char_Index(main, a);
            if (!ia) continue;
            for (char32_t b = 33; b < 127; ++b) {
                const FT_UInt ib = FT_Get_Char_Index(main, b);
                if (!ib) continue;
                FT_Vector k;
                if (FT_Get_Kerning(main, ia, ib, FT_KERNING_DEFAULT, &k) != 0) continue;
                const int amount = static_cast<int>(std::lround(static_cast<double>(k.x) / 64.0));
                if (amount != 0)
                    kernings.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
                                       " amount=" + std::to_string(amount));
            }
        }
    }
    out << "kernings count=" << kernings.size() << "\n";
    for (const auto& k : kernings) out << k << "\n";
    // A stream that failed to open or write stays failed, so one test at the end is enough.
    if (!out) throw std::runtime_error("cannot write " + (dir / (base + ".fnt")).string());
}

}  // namespace assetgen
