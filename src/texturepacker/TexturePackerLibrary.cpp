#include "texturepacker/TexturePackerLibrary.h"

#include <utility>

namespace plimora {

namespace {

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size())) {
        text.replace(pos, what.size(), with);
    }
    return text;
}

}  // namespace

TexturePackerLibrary::TexturePackerLibrary(std::shared_ptr<engine::AssetPack> pack,
                                           const std::string& pattern)
    : pack_(std::move(pack)) {
    addLibraries(pack_, pattern);
}

void TexturePackerLibrary::addLibraries(const std::shared_ptr<engine::AssetPack>& pack,
                                        const std::string& pattern) {
    std::vector<std::unique_ptr<SpritesLibrary>> found;
    if (pattern.find("{n}") != std::string::npos) {
        for (int n = 0; pack; ++n) {
            const std::string fileName = replaceAll(pattern, "{n}", std::to_string(n));
            if (!pack->file(fileName, false)) break;
            found.push_back(std::make_unique<SpritesLibrary>(pack, fileName));
        }
    } else {
        found.push_back(std::make_unique<SpritesLibrary>(pack, pattern));
    }
    // Highest number first, and every new file before the older ones. Parsing all first keeps the list
    // unchanged when one of the files is bad.
    for (auto& library : found) libraries_.insert(libraries_.begin(), std::move(library));
}

}  // namespace plimora
