// Bitmap fonts in the AngelCode BMFont text format, rasterised with FreeType from Debian's free fonts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct FontSpec {
    std::string face;       // "roboto-bold-48": the file name is face + "-" + step + "x"
    std::string file;       // font file to rasterise
    double designSize;      // size in design pixels; pixels at step s = designSize * s / 4
    bool coloured = false;  // drawn in its own colours (gold with an outline) instead of white for tinting
    bool digitsOnly = false;
    // Line pitch in ems; 0 keeps the face's own. The rounded display face's own pitch (1.27 em) is looser
    // than the game's multi-line popup texts are laid out for: their next text would overlap the last line.
    double lineHeightEm = 0;
};

struct FontPaths {
    std::string robotoDir = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";
    std::string display = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    // Tried in order for a character the recipe's face lacks: DejaVu for most signs, Noto's Arabic face
    // for the rial and afghani signs, its Khmer face for the riel sign.
    std::vector<std::string> fallbacks = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                          "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
                                          "/usr/share/fonts/truetype/noto/NotoSansKhmer-Bold.ttf"};
};

std::vector<FontSpec> fontSpecs(const FontPaths& paths);

// Writes face-<step>x.fnt and its page(s) into dir. Throws naming a font file that cannot be read.
void writeFont(const FontSpec& recipe, const std::vector<std::string>& fallbackFiles,
               const std::string& stepText, double step, const std::filesystem::path& dir);

// Code points every text font carries: ASCII, Latin-1 letters and the currency signs of the price texts.
std::vector<char32_t> fontCharset(bool digitsOnly);

}  // namespace assetgen
