/*
 * Turns a cairo image surface into an RGBA PNG, one row at a time. The pixels are read straight
 * from the surface's memory, changed from premultiplied to straight alpha in a reused row buffer
 * and handed to libpng. A file that cannot be opened, or an error inside libpng, ends in an
 * exception that carries the path.
 */
#include "Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace assetgen {

void writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    // Cairo may hold drawing back, so the flush has to come before the pixel memory is read.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed for " + path.string());
    }
    // Constructed before setjmp, so a longjmp out of libpng skips no constructor and the throw
    // below still frees it.
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // cairo keeps premultiplied native-endian ARGB.
            const uint32_t p = src[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Alpha 0 would divide by zero and 255 changes nothing. The a / 2 rounds to nearest: r
            // 64 at a 128 gives (16320 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            unsigned char* d = &row[static_cast<size_t>(x) * 4];
            d[0] = static_cast<unsigned char>(std::min(r, 255u));
            d[1] = static_cast<unsigned char>(std::min(g, 255u));
            d[2] = static_cast<unsigned char>(std::min(b, 255u));
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace assetgen
