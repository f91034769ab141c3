// Packs drawn pictures into numbered atlas pages and writes them in the generic XML layout.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Draw.h"

namespace assetgen {

struct DrawnPicture {
    std::string name;  // without ".png"
    SurfacePtr surface{nullptr, &cairo_surface_destroy};
};

struct AtlasOptions {
    std::string suffix;  // "" or "_native_only": page n is "assets" + n + suffix
    int maxPage = 1024;
    int padding = 2;
};

// Writes "assets0<suffix>.png/.xml", "assets1<suffix>..." into dir; answers the number of pages.
// Throws naming the picture when one is larger than a page.
int writeAtlas(std::vector<DrawnPicture>& pictures, const std::filesystem::path& dir,
               const AtlasOptions& options);

std::string xmlEscape(const std::string& s);

}  // namespace assetgen
