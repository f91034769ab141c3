/*
 * Draws pictures for checking generated assets by eye: grids of labelled cells, sample text set in
 * bitmap fonts, and mock game scenes. writeContactSheet scans a folder and either hands it to
 * fontSheet or collects cells from atlas pages and loose PNGs. writeScenePreview loads atlases
 * into an AtlasIndex and places sprites by name, back to front, so the order of its draw calls
 * decides what covers what. Labels need the font that a LabelFont object holds open, and
 * writeContactSheet keeps one for its whole run.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Draw.h"
#include "FontGen.h"
#include "Png.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// A rectangle inside a source surface; x and y stay 0 for a loose picture. AtlasIndex fills in
// just the rectangle and keeps the page surface beside the cell.
struct Cell {
    std::string label;
    SurfacePtr source{nullptr, &cairo_surface_destroy};  // shared page or loose picture
    int x = 0, y = 0, w = 0, h = 0;
};

// On failure cairo returns an error surface rather than null, so the status has to be checked. The
// surface is already owned at that point and is released when the exception leaves.
SurfacePtr loadPng(const fs::path& p) {
    SurfacePtr s(cairo_image_surface_create_from_png(p.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + p.string());
    return s;
}

// The pattern makes transparent parts of a picture visible. Squares are 10 px and the last row and
// column are cut to fit: a width of 172 gives 17 full squares and one of 2 px.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    const double k = 10;
    for (double yy = 0; yy < h; yy += k)
        for (double xx = 0; xx < w; xx += k) {
            const bool dark = (static_cast<int>(xx / k) + static_cast<int>(yy / k)) % 2;
            cairo_rectangle(cr, x + xx, y + yy, std::min(k, w - xx), std::min(k, h - yy));
            cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
            cairo_fill(cr);
        }
}

// Labels use the game's own display face (the toy font API would pull in fontconfig).
void label(cairo_t* cr, const std::string& text, double x, double y, double size, double width = 0) {
    // x is the left edge, while drawLabel is given the middle of the width. Without a width one is
    // estimated from the byte count: 10 bytes at size 16 give 88 px.
    const double w = width > 0 ? width : static_cast<double>(text.size()) * size * 0.55;
    drawLabel(cr, text, x + w / 2, y - size * 0.35, size, Rgb{0.1, 0.1, 0.1}, 0, pal::outline, w);
}

// Ties the label font to a scope, so it is released on exceptions too. Copying is ruled out
// because a copy would release it a second time.
struct LabelFont {
    LabelFont() { initLabelFont(FontPaths{}.display); }
    ~LabelFont() { releaseLabelFont(); }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
};

// key=value pairs of one BMFont line; quoted values keep their quotes.
std::map<std::string, std::string> keyValues(const std::string& line) {
    // Looks for each '=' and walks back over letters to find the key, so the bare word that opens
    // a line is skipped: `char id=65 x=2` gives id and x. A key that appears twice keeps its last
    // value.
    std::map<std::string, std::string> kv;
    size_t i = 0;
    while (i < line.size()) {
        const size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        size_t k = eq;
        while (k > i && std::isalpha(static_cast<unsigned char>(line[k - 1]))) --k;
        size_t end = eq + 1;
        // A quoted value runs past its closing quote and may hold spaces; an unclosed one runs to
        // the end of the line.
        if (end < line.size() && line[end] == '"') {
            end = line.find('"', end + 1);
            end = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        }
        kv[line.substr(k, eq - k)] = line.substr(eq + 1, end - eq - 1);
        // `end` lies past the '=', so every round moves forward, even on an empty value.
        i = end;
    }
    return kv;
}

// Loads every font before drawing, since the sheet's height depends on their line heights. Returns
// the number of fonts.
int fontSheet(const std::vector<fs::path>& fonts, const fs::path& out) {
    struct Ch {
        int x, y, w, h, xo, yo, adv, page;
    };
    const int width = 1400;
    struct Loaded {
        std::string name;
        std::map<uint32_t, Ch> chars;
        // Keyed by the left character, then the right one.
        std::map<std::pair<uint32_t, uint32_t>, int> kern;
        // Filled in the order of the file's page lines and indexed by a glyph's page number, so
        // those lines must come in id order starting at 0.
        std::vector<SurfacePtr> pages;
        int lineHeight = 0;
    };
    std::vector<Loaded> loaded;
    for (const fs::path& f : fonts) {
        Loaded L;
        L.name = f.filename().string();
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line)) {
            std::map<std::string, std::string> kv = keyValues(line);
            // A missing key reads as 0.
            auto num = [&](const char* k) { return kv.count(k) ? std::atoi(kv[k].c_str()) : 0; };
            if (line.rfind("common", 0) == 0) L.lineHeight = num("lineHeight");
            if (line.rfind("page", 0) == 0) {
                std::string file = kv["file"];
                // Removes the quotes that keyValues keeps. The page image is looked up beside the
                // font file.
                file = file.substr(1, file.size() - 2);
                L.pages.push_back(loadPng(f.parent_path() / file));
            }
            // The trailing space keeps the "chars count=" line out; "kerning " below does the same
            // for "kernings".
            if (line.rfind("char ", 0) == 0)
                L.chars[static_cast<uint32_t>(num("id"))] = {num("x"),        num("y"),       num("width"),
                                                             num("height"),   num("xoffset"), num("yoffset"),
                                                             num("xadvance"), num("page")};
            if (line.rfind("kerning ", 0) == 0)
                L.kern[{static_cast<uint32_t>(num("first")), static_cast<uint32_t>(num("second"))}] =
                    num("amount");
        }
        loaded.push_back(std::move(L));
    }
    int height = 20;
    // Reserves slightly more than the drawing loop uses: for a line height of 40, 120 px against
    // 26 + 80 + 10 = 116. Keep the two in step when changing the spacing.
    for (const auto& L : loaded) height += 30 + L.lineHeight * 2 + 10;
    SurfacePtr sheet = makeSurface(width, height);
    ContextPtr cr = makeContext(sheet.get());
    cairo_set_source_rgb(cr.get(), 0.55, 0.35, 0.7);
    cairo_paint(cr.get());
    double y = 20;
    const std::u32string lines[] = {
        U"The quick brown fox jumps 0123456789 AV Wa To",
        U"$ \u20AC \u00A3 \u00A5 \u20B9 \u20BD \u20A9 \u20BA z\u0142 K\u010D \u043B\u0432 \u0E3F"};
    for (const auto& L : loaded) {
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        label(cr.get(), L.name, 10, y + 16, 16);
        y += 26;
        for (const auto& text : lines) {
            double x = 10;
            uint32_t prev = 0;
            for (char32_t c : text) {
                auto it = L.chars.find(static_cast<uint32_t>(c));
                // A character the font lacks takes no room and leaves prev alone, so kerning
                // applies between the two drawn neighbours.
                if (it == L.chars.end()) continue;
                const Ch& g = it->second;
                // Kerning moves the pen itself, and with it the rest of the line.
                if (auto k = L.kern.find({prev, static_cast<uint32_t>(c)}); k != L.kern.end()) x += k->second;
                // Glyphs without width, such as a space, still advance the pen below. The page
                // test keeps a bad page number from indexing past the vector.
                if (g.w > 0 && g.page < static_cast<int>(L.pages.size())) {
                    // Shifts the whole page so that the glyph's corner meets the pen, and the
                    // rectangle then cuts out just that glyph. With x = 100, xo = 2 and g.x = 40
                    // the page starts at 62 and the glyph at 102.
                    cairo_set_source_surface(cr.get(), L.pages[g.page].get(), x + g.xo - g.x, y + g.yo - g.y);
                    cairo_rectangle(cr.get(), x + g.xo, y + g.yo, g.w, g.h);
                    cairo_fill(cr.get());
                }
                x += g.adv;
                prev = static_cast<uint32_t>(c);
            }
            y += L.lineHeight;
        }
        y += 10;
    }
    cr.reset();
    writePng(sheet.get(), out);
    return static_cast<int>(loaded.size());
}

struct AtlasIndex {
    // Sprites of one page share its surface, which lives until the last of them is gone.
    std::map<std::string, std::pair<std::shared_ptr<cairo_surface_t>, Cell>> sprites;

    // Reads assets0.xml, assets1.xml and so on, and stops at the first missing number. A folder
    // without assets0.xml therefore adds nothing and raises no error here; a later draw reports
    // the missing picture by name.
    void add(const fs::path& dir) {
        for (int n = 0;; ++n) {
            const fs::path x = dir / ("assets" + std::to_string(n) + ".xml");
            if (!fs::exists(x)) break;
            pugi::xml_document doc;
            if (!doc.load_file(x.c_str())) throw std::runtime_error("cannot parse " + x.string());
            // By default pugixml drops the XML declaration, so the first child is the atlas
            // element itself.
            const pugi::xml_node root = doc.first_child();
            // Ownership passes from the unique pointer to a shared one, which needs the cairo
            // deleter again.
            std::shared_ptr<cairo_surface_t> page(
                loadPng(dir / root.attribute("imagePath").as_string()).release(), &cairo_surface_destroy);
            for (const pugi::xml_node sp : root.children()) {
                std::string name = sp.attribute("n").as_string();
                // Cuts the four characters of ".png", so callers ask for "coin" and not
                // "coin.png".
                name = name.substr(0, name.size() - 4);
                Cell c;
                c.x = sp.attribute("x").as_int();
                c.y = sp.attribute("y").as_int();
                c.w = sp.attribute("w").as_int();
                c.h = sp.attribute("h").as_int();
                // A name already present is replaced, so the folder added last wins.
                sprites[name] = {page, std::move(c)};
            }
        }
    }

    // Draws a picture with its anchor (ax, ay as fractions of its size) at (x, y).
    void draw(cairo_t* cr, const std::string& name, double x, double y, double ax = 0, double ay = 0,
              double scale = 1) const {
        // Throws for an unknown name rather than leaving a gap. width and height throw as well,
        // through at().
        auto it = sprites.find(name);
        if (it == sprites.end()) throw std::runtime_error("preview: missing picture " + name);
        const Cell& c = it->second.second;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        // Cairo applies the transform set last to the points first: the anchor moves to the
        // origin, then comes the scale, then the shift to (x, y). For a 100x40 picture with ax =
        // 0.5 and ay = 1, the point (50, 40) lands on (x, y).
        cairo_translate(cr, -ax * c.w, -ay * c.h);
        // Puts the sprite's corner at the origin; the rectangle of its size keeps neighbours on
        // the page out of view.
        cairo_set_source_surface(cr, it->second.first.get(), -c.x, -c.y);
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    [[nodiscard]] double width(const std::string& n) const { return sprites.at(n).second.w; }
    [[nodiscard]] double height(const std::string& n) const { return sprites.at(n).second.h; }
};

}  // namespace

namespace {

// The two popup frames stacked as the game composes them (top, repeated fill, bottom), with art.
void popupPreview(const AtlasIndex& a, const fs::path& out) {
    // Each popup gets a screen of 540x960, side by side on one sheet. Design pixels are multiplied
    // by sm.
    const double W = 540, H = 960, sm = 0.5;
    SurfacePtr sheet = makeSurface(static_cast<int>(W * 2), static_cast<int>(H));
    ContextPtr cr = makeContext(sheet.get());
    cairo_set_source_rgb(cr.get(), 0.3, 0.25, 0.35);
    cairo_paint(cr.get());
    // Draws one frame centred vertically and returns its top edge, from which the caller places
    // the art.
    auto frame = [&](const std::string& kind, double x0, double height) {
        const std::string top = "popup_bg_top_" + kind, fill = "popup_bg_fill_" + kind,
                          bottom = "popup_bg_bottom_" + kind;
        const double y0 = (H - height) / 2;
        // Rounding up leaves no gap. The last fill may run into the bottom piece, which is drawn
        // afterwards and covers it. A gap of 382 px with a fill of 20 px needs 20 pieces.
        const double n = std::ceil((height - a.height(top) - a.height(bottom)) / a.height(fill));
        a.draw(cr.get(), top, x0, y0);
        for (int i = 0; i < n; ++i) a.draw(cr.get(), fill, x0, y0 + a.height(top) + i * a.height(fill));
        a.draw(cr.get(), bottom, x0, y0 + height - a.height(bottom));
        return y0;
    };
    const double hw = a.width("popup_bg_top_purple");
    const double y1 = frame("purple", (W - hw) / 2, std::floor(984 * sm));
    a.draw(cr.get(), "popup_half_time", W / 2, y1 + std::floor(984 * sm) / 2 - 50 * sm, 0.5, 0);
    a.draw(cr.get(), "close_button", (W - hw) / 2 + 0.83 * hw, y1 + 10, 0, 0);
    const double pw = a.width("popup_bg_top_white");
    // The extra W moves this frame into the right half of the sheet.
    const double y2 = frame("white", W + (W - pw) / 2, std::floor(900 * sm));
    a.draw(cr.get(), "popup_ad_oops", W + W / 2, y2 + std::floor(900 * sm) / 2 - 100 * sm, 0.5, 0.5);
    a.draw(cr.get(), "watch_ad", W + W / 2 + 100, y2 + std::floor(900 * sm) - 70, 0.5, 0.5);
    a.draw(cr.get(), "nope", W + W / 2 - 100, y2 + std::floor(900 * sm) - 70, 0.5, 0.5);
    cr.reset();
    writePng(sheet.get(), out);
}

}  // namespace

// A negative world selects the popup preview, which needs just the common atlas. Otherwise the
// common atlas and that world's atlas are loaded together, and any picture missing from both stops
// the preview with an exception.
void writeScenePreview(const fs::path& root, int world, const fs::path& out) {
    if (world < 0) {
        AtlasIndex a;
        a.add(root / "2x");
        popupPreview(a, out);
        return;
    }
    AtlasIndex a;
    a.add(root / "2x");
    a.add(root / ("world_" + std::to_string(world) + "_2x"));
    const double W = 540, H = 960, sm = 0.5;  // layout at step 2: design px * 0.5
    SurfacePtr sheet = makeSurface(static_cast<int>(W), static_cast<int>(H));
    ContextPtr cr = makeContext(sheet.get());
    char ww[16];
    // Folders count worlds from 0 but picture names count from 1 with two digits: world 0 reads
    // "world_0_2x" and draws "BG_earth_level01".
    std::snprintf(ww, sizeof ww, "%02d", world + 1);
    const std::string w2 = ww;
    a.draw(cr.get(), "BG_earth_level" + w2, 0, 0);
    // The top overlays hang below both bars and the bottom ones stand on the indicator bar, so the
    // heights are needed before the bars are drawn.
    const double topH = a.height("Top_bar") + a.height("mid_bar");
    const double botH = a.height("spobbo_indicators_bar");
    a.draw(cr.get(), "overlay_top_left_earth_level" + w2, 0, topH);
    a.draw(cr.get(), "overlay_top_right_earth_level" + w2, W, topH, 1, 0);
    a.draw(cr.get(), "overlay_bottom_left_earth_level" + w2, 0, H - botH, 0, 1);
    a.draw(cr.get(), "overlay_bottom_right_earth_level" + w2, W, H - botH, 1, 1);
    // Creatures stand on their foot point.
    std::vector<std::string> creatures;
    // The map is sorted by name, so the same creatures get the same spots on every run. Egg and
    // eye pictures share the prefix and are filtered out.
    for (const auto& [name, v] : a.sprites)
        if (name.rfind("earth_level" + w2 + "-0", 0) == 0 && name.find("egg") == std::string::npos &&
            name.find("_eye") == std::string::npos)
            creatures.push_back(name);
    // Fractions of the screen: {0.25, 0.5} is the point (135, 480). Further down the list of
    // creatures, those beyond six are not drawn.
    const double spots[][2] = {{0.25, 0.5}, {0.7, 0.47},  {0.45, 0.62},
                               {0.2, 0.75}, {0.75, 0.72}, {0.5, 0.84}};
    for (size_t i = 0; i < creatures.size() && i < 6; ++i)
        a.draw(cr.get(), creatures[i], W * spots[i][0], H * spots[i][1], 0.5, 1);
    a.draw(cr.get(), "earth_level" + w2 + "-00egg", W * 0.82, H * 0.58, 0.5, 1);
    a.draw(cr.get(), "present", W * 0.15, H * 0.6, 0.5, 0.5);
    a.draw(cr.get(), "present_fx2", W * 0.15, H * 0.6, 0.5, 0.5);
    a.draw(cr.get(), "arrow_up", W / 2, 355 * sm, 0.5, 0.5);
    a.draw(cr.get(), "arrow_down", W / 2, H - 320 * sm, 0.5, 0.5);
    // Top bar with its six buttons, the second strip with coins and stars.
    a.draw(cr.get(), "Top_bar", 0, 0);
    const char* buttons[] = {"GUI_wiki",  "GUI_achievements", "GUI_spobbo",
                             "GUI_store", "GUI_camera",       "GUI_settings"};
    // The margin is 112.5 px and the step 63 px, which puts the button centres from 112.5 to
    // 427.5.
    const double m = 225 * sm, step = (W - 2 * m) / 5;
    for (int i = 0; i < 6; ++i) a.draw(cr.get(), buttons[i], m + i * step, a.height("Top_bar") / 2, 0.5, 0.5);
    // Tied to the button with index 3, GUI_store; reordering the buttons means changing this
    // factor.
    a.draw(cr.get(), "Shop_badge", m + 3 * step + 0.05 * a.width("GUI_store"),
           a.height("Top_bar") / 2 - 0.42 * a.height("GUI_store"));
    a.draw(cr.get(), "mid_bar", 0, a.height("Top_bar"));
    const double mid = a.height("Top_bar") + a.height("mid_bar") / 2;
    // The coin is anchored at its right edge and the star at its left, each 20 px from the middle,
    // which leaves room for the divider between them.
    a.draw(cr.get(), "coin", W / 2 - 40 * sm, mid, 1, 0.5);
    a.draw(cr.get(), "star", W / 2 + 40 * sm, mid, 0, 0.5);
    cairo_rectangle(cr.get(), W / 2 - 2.5 * sm, mid - 42.5 * sm, 5 * sm, 85 * sm);
    cairo_set_source_rgb(cr.get(), 0xCF / 255.0, 0xA3 / 255.0, 0xC2 / 255.0);
    cairo_fill(cr.get());
    // Level bar (right) and egg bar (left) with their tracks half full.
    const double lw = a.width("Level_progress_bg"), lh = a.height("Level_progress_bg");
    a.draw(cr.get(), "Level_progress_bg", W, 406 * sm, 1, 1);
    // The track's top edge sits at half the height of the bar, whose bottom is at 203.
    const double tx = W - lw + 0.087 * lw, ty = 406 * sm - lh + lh / 2;
    a.draw(cr.get(), "Progress_bar_bg", tx, ty);
    // The clip keeps the shifted fill inside the track. Without the save and restore around it,
    // everything drawn later would be clipped as well.
    cairo_save(cr.get());
    cairo_rectangle(cr.get(), tx, ty, a.width("Progress_bar_bg"), a.height("Progress_bar_bg"));
    cairo_clip(cr.get());
    // Sliding the fill left by 40% of its width pushes that part out of the clip, so the track
    // looks partly filled.
    a.draw(cr.get(), "Level_progress_fill", tx - a.width("Level_progress_fill") * 0.4, ty);
    cairo_restore(cr.get());
    const double ew = a.width("Egg_progress_bg"), eh = a.height("Egg_progress_bg");
    a.draw(cr.get(), "Egg_progress_bg", 0, 406 * sm, 0, 1);
    // Here half the track's height is taken off too, so the track is centred on the bar instead of
    // starting at its middle.
    const double ex = 0.252 * ew, ey = 406 * sm - eh + eh / 2 - a.height("Progress_bar_bg") / 2;
    a.draw(cr.get(), "Progress_bar_bg", ex, ey);
    cairo_save(cr.get());
    cairo_rectangle(cr.get(), ex, ey, a.width("Progress_bar_bg"), a.height("Progress_bar_bg"));
    cairo_clip(cr.get());
    a.draw(cr.get(), "Present_progress_fill", ex - a.width("Present_progress_fill") * 0.6, ey);
    cairo_restore(cr.get());
    // Super-creature bar: five indicators centred on its top edge.
    a.draw(cr.get(), "spobbo_indicators_bar", 0, H - botH);
    const char* supers[] = {"omegasus", "kappatron", "omicron", "zetarion", "alphazoid"};
    // Gives a margin of 140 px and a step of 65 px, so the centres are at 140, 205, 270, 335 and
    // 400.
    const double sm2 = 280 * sm, sstep = (W - 2 * sm2) / 4;
    for (int i = 0; i < 5; ++i) {
        const double cx = sm2 + i * sstep, cy = H - botH;
        a.draw(cr.get(), "spobbo_indicator_star_bg", cx, cy, 0.5, 1);
        for (int k = 0; k < 4; ++k) {
            // The angles -117, -99, -81 and -63 lie evenly around -90, which is straight up
            // because y grows downwards. The stars form an arc of radius 62.5 px.
            const double ang = (-117 + 18 * k) * M_PI / 180;
            // The first four indicators show one to four lit stars; the fifth wraps round to one.
            a.draw(cr.get(), k <= i % 4 ? "spobbo_indicator_star_on" : "spobbo_indicator_star_off",
                   cx + 125 * sm * std::cos(ang), cy + 125 * sm * std::sin(ang), 0.5, 0.5);
        }
        // The last indicator shows the locked look without a creature; of the others, the second
        // shows its "off" picture, so the preview covers all three states.
        if (i == 4) {
            a.draw(cr.get(), "Spobbo_indicator_bg_locked", cx, cy, 0.5, 0.5);
        } else {
            a.draw(cr.get(), "Spobbo_indicator_bg", cx, cy, 0.5, 0.5);
            a.draw(cr.get(), std::string("Spobbo_indicator_") + supers[i] + "_1_" + (i == 1 ? "off" : "on"),
                   cx, cy, 0.5, 0.5);
        }
    }
    cr.reset();
    writePng(sheet.get(), out);
}

// Returns the number of fonts for a font folder, otherwise the number of cells across all sheets.
int writeContactSheet(const fs::path& dir, const fs::path& out) {
    const LabelFont font;
    std::vector<fs::path> xmls, pngs, fonts;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".xml") xmls.push_back(e.path());
        if (ext == ".png") pngs.push_back(e.path());
        if (ext == ".fnt") fonts.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(xmls.begin(), xmls.end());
    std::sort(pngs.begin(), pngs.end());
    std::sort(fonts.begin(), fonts.end());
    // A single .fnt file makes the whole folder count as a font pack; its other pictures are then
    // not listed.
    if (!fonts.empty()) return fontSheet(fonts, out);

    std::vector<Cell> cells;
    // Page images named by an atlas, remembered so that the loose-picture pass does not show them
    // again as whole pages.
    std::vector<std::string> pagesUsed;
    for (const fs::path& x : xmls) {
        pugi::xml_document doc;
        if (!doc.load_file(x.c_str())) throw std::runtime_error("cannot parse " + x.string());
        const pugi::xml_node root = doc.first_child();
        const std::string page = root.attribute("imagePath").as_string();
        pagesUsed.push_back(page);
        SurfacePtr pageSurface = loadPng(dir / page);
        for (const pugi::xml_node s : root.children()) {
            Cell c;
            c.label = s.attribute("n").as_string();
            // Each cell takes its own reference, and its deleter gives one back, so the page stays
            // loaded until its last cell is gone.
            c.source = SurfacePtr(cairo_surface_reference(pageSurface.get()), &cairo_surface_destroy);
            c.x = s.attribute("x").as_int();
            c.y = s.attribute("y").as_int();
            c.w = s.attribute("w").as_int();
            c.h = s.attribute("h").as_int();
            cells.push_back(std::move(c));
        }
    }
    for (const fs::path& p : pngs) {
        if (std::find(pagesUsed.begin(), pagesUsed.end(), p.filename().string()) != pagesUsed.end()) continue;
        Cell c;
        c.label = p.filename().string();
        c.source = loadPng(p);
        c.w = cairo_image_surface_get_width(c.source.get());
        c.h = cairo_image_surface_get_height(c.source.get());
        cells.push_back(std::move(c));
    }
    // From here on there is at least one cell, so at least one sheet gets written.
    if (cells.empty()) throw std::runtime_error("nothing to show in " + dir.string());
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.label < b.label; });

    // Long packs go on several sheets of 60 cells: out.png, out-1.png, out-2.png, ...
    const int cellW = 180, cellH = 180, labelH = 26, cols = 10, perSheet = 60;
    for (size_t first = 0, sheetNo = 0; first < cells.size(); first += perSheet, ++sheetNo) {
        const size_t count = std::min<size_t>(perSheet, cells.size() - first);
        // Rounds up: 10 cells take one row, 11 take two. The last sheet is just as tall as its
        // rows need.
        const int rows = static_cast<int>((count + cols - 1) / cols);
        SurfacePtr sheet = makeSurface(cols * cellW, rows * (cellH + labelH));
        ContextPtr cr = makeContext(sheet.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        for (size_t i = 0; i < count; ++i) {
            const Cell& c = cells[first + i];
            const size_t row = i / cols;
            const double x0 = static_cast<double>(i % cols) * cellW,
                         y0 = static_cast<double>(row) * (cellH + labelH);
            checker(cr.get(), x0 + 4, y0 + 4, cellW - 8, cellH - 8);
            // Shrinks to fit but never enlarges: a 336x84 picture gets 168 / 336 = 0.5, while a
            // 20x20 one stays at 1. The max guards against dividing by a zero size.
            const double k =
                std::min({1.0, (cellW - 12.0) / std::max(1, c.w), (cellH - 12.0) / std::max(1, c.h)});
            cairo_save(cr.get());
            // Centres the scaled picture in its cell.
            cairo_translate(cr.get(), x0 + (cellW - c.w * k) / 2, y0 + (cellH - c.h * k) / 2);
            cairo_scale(cr.get(), k, k);
            cairo_set_source_surface(cr.get(), c.source.get(), -c.x, -c.y);
            cairo_rectangle(cr.get(), 0, 0, c.w, c.h);
            cairo_fill(cr.get());
            cairo_restore(cr.get());
            std::string text = c.label + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
            // Cuts at 29 bytes plus the "~", so a label never exceeds 30 bytes.
            if (text.size() > 30) text = text.substr(0, 29) + "~";
            label(cr.get(), text, x0 + 4, y0 + cellH + 16, 12, cellW - 8);
        }
        cr.reset();
        fs::path target = out;
        // The first sheet keeps the requested name, so a small pack yields exactly the file the
        // caller asked for.
        if (sheetNo > 0)
            target.replace_filename(out.stem().string() + "-" + std::to_string(sheetNo) +
                                    out.extension().string());
        writePng(sheet.get(), target);
    }
    return static_cast<int>(cells.size());
}

}  // namespace assetgen
