/*
 * Packs pictures greedily into pages: writeAtlas sorts them, fills one MaxRects page, draws and
 * writes it, then carries what did not fit into the next round until nothing is left. Each round
 * writes a PNG and an XML under the same base name, numbered from 0. The rectangles in the XML
 * leave out the padding that was reserved during packing.
 */
#include "Atlas.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "MaxRects.h"
#include "Png.h"

namespace assetgen {

// Works in one pass over the input, so the ampersands it adds are not escaped again. A single
// quote passes through unchanged, which fits the double-quoted attributes written below.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

int writeAtlas(std::vector<DrawnPicture>& pictures, const std::filesystem::path& dir, const AtlasOptions& o) {
    struct Item {
        DrawnPicture* pic;
        int w, h;
        PackRect at;
    };
    std::vector<Item> pending;
    for (auto& p : pictures) {
        const int w = cairo_image_surface_get_width(p.surface.get());
        const int h = cairo_image_surface_get_height(p.surface.get());
        // Without this check an oversized picture would land in `left` on every round and the loop
        // below would never end. Padding counts too: with the defaults 1024 and 2, the longest
        // allowed side is 1022.
        if (w + o.padding > o.maxPage || h + o.padding > o.maxPage)
            throw std::runtime_error("picture \"" + p.name + "\" (" + std::to_string(w) + "x" +
                                     std::to_string(h) + ") is larger than an atlas page");
        pending.push_back({&p, w, h, {}});
    }
    // Big pictures first: the packer fills around them.
    std::stable_sort(pending.begin(), pending.end(), [](const Item& a, const Item& b) {
        // Longer side first, then area: 100x20 goes before 80x80, and 100x50 before 100x20.
        return std::max(a.w, a.h) != std::max(b.w, b.h) ? std::max(a.w, a.h) > std::max(b.w, b.h)
                                                        : a.w * a.h > b.w * b.h;
    });

    int page = 0;
    while (!pending.empty()) {
        MaxRects packer(o.maxPage, o.maxPage);
        std::vector<Item> placed, left;
        for (Item& it : pending) {
            if (auto r = packer.insert(it.w + o.padding, it.h + o.padding)) {
                it.at = *r;
                placed.push_back(it);
            } else {
                left.push_back(it);
            }
        }
        const int pw = packer.usedWidth(), ph = packer.usedHeight();
        SurfacePtr pageSurface = makeSurface(pw, ph);
        ContextPtr cr = makeContext(pageSurface.get());
        // SOURCE copies the pixels with their alpha instead of blending them onto the page.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        for (const Item& it : placed) {
            cairo_set_source_surface(cr.get(), it.pic->surface.get(), it.at.x, it.at.y);
            cairo_rectangle(cr.get(), it.at.x, it.at.y, it.w, it.h);
            cairo_fill(cr.get());
        }
        cr.reset();
        const std::string base = "assets" + std::to_string(page) + o.suffix;
        writePng(pageSurface.get(), dir / (base + ".png"));

        // Sorting by name makes the XML order independent of the packing order.
        std::sort(placed.begin(), placed.end(),
                  [](const Item& a, const Item& b) { return a.pic->name < b.pic->name; });
        std::ofstream xml(dir / (base + ".xml"), std::ios::binary);
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        xml << "<TextureAtlas imagePath=\"" << base << ".png\" width=\"" << pw << "\" height=\"" << ph
            << "\">\n";
        for (const Item& it : placed) {
            xml << "    <sprite n=\"" << xmlEscape(it.pic->name) << ".png\" x=\"" << it.at.x << "\" y=\""
                << it.at.y << "\" w=\"" << it.w << "\" h=\"" << it.h << "\" pX=\"0.5\" pY=\"0.5\"/>\n";
        }
        xml << "</TextureAtlas>\n";
        if (!xml) throw std::runtime_error("cannot write " + (dir / (base + ".xml")).string());
        // `left` was filled in sorted order, so the next page again starts with the biggest
        // picture remaining.
        pending = std::move(left);
        ++page;
    }
    return page;
}

}  // namespace assetgen
