#include "ContactSheet.h"

#include "Draw.h"
#include "Png.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

struct Cell {
    std::string label;
    SurfacePtr source{nullptr, &cairo_surface_destroy};  // shared page or loose picture
    int x = 0, y = 0, w = 0, h = 0;
};

SurfacePtr loadPng(const fs::path& p) {
    SurfacePtr s(cairo_image_surface_create_from_png(p.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + p.string());
    return s;
}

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

void label(cairo_t* cr, const std::string& text, double x, double y, double size) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

int fontSheet(const std::vector<fs::path>& fonts, const fs::path& out) {
    struct Ch {
        int x, y, w, h, xo, yo, adv, page;
    };
    const int width = 1400;
    struct Loaded {
        std::string name;
        std::map<uint32_t, Ch> chars;
        std::map<std::pair<uint32_t, uint32_t>, int> kern;
        std::vector<SurfacePtr> pages;
        int lineHeight = 0;
    };
    std::vector<Loaded> loaded;
    const std::regex pair(R"(([A-Za-z]+)=("[^"]*"|\S+))");
    for (const fs::path& f : fonts) {
        Loaded L;
        L.name = f.filename().string();
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line)) {
            std::map<std::string, std::string> kv;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
                kv[(*it)[1]] = (*it)[2];
            auto num = [&](const char* k) { return kv.count(k) ? std::atoi(kv[k].c_str()) : 0; };
            if (line.rfind("common", 0) == 0) L.lineHeight = num("lineHeight");
            if (line.rfind("page", 0) == 0) {
                std::string file = kv["file"];
                file = file.substr(1, file.size() - 2);
                L.pages.push_back(loadPng(f.parent_path() / file));
            }
            if (line.rfind("char ", 0) == 0)
                L.chars[static_cast<uint32_t>(num("id"))] = {num("x"), num("y"), num("width"), num("height"),
                                                            num("xoffset"), num("yoffset"), num("xadvance"), num("page")};
            if (line.rfind("kerning ", 0) == 0)
                L.kern[{static_cast<uint32_t>(num("first")), static_cast<uint32_t>(num("second"))}] = num("amount");
        }
        loaded.push_back(std::move(L));
    }
    int height = 20;
    for (const auto& L : loaded) height += 30 + L.lineHeight * 2 + 10;
    SurfacePtr sheet = makeSurface(width, height);
    ContextPtr cr = makeContext(sheet.get());
    cairo_set_source_rgb(cr.get(), 0.55, 0.35, 0.7);
    cairo_paint(cr.get());
    double y = 20;
    const std::u32string lines[] = {U"The quick brown fox jumps 0123456789 AV Wa To",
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
                if (it == L.chars.end()) continue;
                const Ch& g = it->second;
                if (auto k = L.kern.find({prev, static_cast<uint32_t>(c)}); k != L.kern.end()) x += k->second;
                if (g.w > 0 && g.page < static_cast<int>(L.pages.size())) {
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

}  // namespace

int writeContactSheet(const fs::path& dir, const fs::path& out) {
    std::vector<fs::path> xmls, pngs, fonts;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".xml") xmls.push_back(e.path());
        if (ext == ".png") pngs.push_back(e.path());
        if (ext == ".fnt") fonts.push_back(e.path());
    }
    std::sort(xmls.begin(), xmls.end());
    std::sort(pngs.begin(), pngs.end());
    std::sort(fonts.begin(), fonts.end());
    if (!fonts.empty()) return fontSheet(fonts, out);

    std::vector<Cell> cells;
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
    if (cells.empty()) throw std::runtime_error("nothing to show in " + dir.string());
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.label < b.label; });

    // Long packs go on several sheets of 60 cells: out.png, out-1.png, out-2.png, ...
    const int cellW = 180, cellH = 180, labelH = 26, cols = 10, perSheet = 60;
    for (size_t first = 0, sheetNo = 0; first < cells.size(); first += perSheet, ++sheetNo) {
        const size_t count = std::min<size_t>(perSheet, cells.size() - first);
        const int rows = static_cast<int>((count + cols - 1) / cols);
        SurfacePtr sheet = makeSurface(cols * cellW, rows * (cellH + labelH));
        ContextPtr cr = makeContext(sheet.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        for (size_t i = 0; i < count; ++i) {
            const Cell& c = cells[first + i];
            const double x0 = static_cast<double>(i % cols) * cellW, y0 = static_cast<double>(i / cols) * (cellH + labelH);
            checker(cr.get(), x0 + 4, y0 + 4, cellW - 8, cellH - 8);
            const double k = std::min({1.0, (cellW - 12.0) / std::max(1, c.w), (cellH - 12.0) / std::max(1, c.h)});
            cairo_save(cr.get());
            cairo_translate(cr.get(), x0 + (cellW - c.w * k) / 2, y0 + (cellH - c.h * k) / 2);
            cairo_scale(cr.get(), k, k);
            cairo_set_source_surface(cr.get(), c.source.get(), -c.x, -c.y);
            cairo_rectangle(cr.get(), 0, 0, c.w, c.h);
            cairo_fill(cr.get());
            cairo_restore(cr.get());
            std::string text = c.label + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
            if (text.size() > 30) text = text.substr(0, 29) + "~";
            label(cr.get(), text, x0 + 4, y0 + cellH + 16, 11);
        }
        cr.reset();
        fs::path target = out;
        if (sheetNo > 0) target.replace_filename(out.stem().string() + "-" + std::to_string(sheetNo) + out.extension().string());
        writePng(sheet.get(), target);
    }
    return static_cast<int>(cells.size());
}

}  // namespace assetgen
