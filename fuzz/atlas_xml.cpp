// Feeds arbitrary bytes to the atlas XML reader: it must parse or raise AtlasError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "texturepacker/AtlasError.h"
#include "texturepacker/AtlasFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto file = plimora::AtlasFile::parse(text, "fuzz.xml");
        (void)file.pageName();
    } catch (const plimora::AtlasError&) {
    }
    return 0;
}
