// One texture-atlas file in the generic XML layout, parsed but not yet bound to its page texture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plimora {

class AtlasFile {
  public:
    struct Entry {
        std::string name;  // as exported, with ".png"
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        bool rotated = false;
        bool hasOffset = false;
        std::int32_t offsetX = 0, offsetY = 0, offsetWidth = 0, offsetHeight = 0;
        int line = 0;  // line of the entry in its file, for error texts
    };

    std::string fileName;
    std::string imagePath;       // the root's "imagePath"
    std::vector<Entry> entries;  // document order; a repeated name appears twice (the later one wins)

    // Parses the text; malformed XML, a missing root or a root without "imagePath" raise AtlasError naming
    // the file and the line. Entity references are never resolved beyond XML's own five.
    static AtlasFile parse(std::string_view text, const std::string& fileName);

    // The page's image name: imagePath without its extension (a "." in first place is kept).
    [[nodiscard]] std::string pageName() const;

    // The integer at the start of an attribute value ("12px" gives 12); 0 when there is none; saturated.
    static std::int32_t leadingInt(std::string_view value);
};

}  // namespace plimora
