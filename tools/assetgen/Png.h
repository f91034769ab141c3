// PNG output of cairo surfaces (straight alpha, as the game's loader expects) through libpng.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace assetgen {

// Writes the surface as 8-bit RGBA; throws with the path when the file cannot be written.
void writePng(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace assetgen
