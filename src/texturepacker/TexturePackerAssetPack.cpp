/*
 * Answers texture requests by image name from the base class's list of atlas files and keeps each
 * result, found or not, in one map. Adding files drops only the misses from that map, so the next
 * request for such a name searches the longer list.
 */
#include "texturepacker/TexturePackerAssetPack.h"

#include <utility>

#include "engine/AssetError.h"
#include "engine/ImageSprite.h"

namespace plimora {

// The base constructor calls its own addLibraries, not the override below, because this class is
// not built yet; assetMap_ does not exist at that point.
TexturePackerAssetPack::TexturePackerAssetPack(std::shared_ptr<engine::AssetPack> pack,
                                               const std::string& pattern)
    : TexturePackerLibrary(std::move(pack), pattern) {}

void TexturePackerAssetPack::addLibraries(const std::shared_ptr<engine::AssetPack>& pack,
                                          const std::string& pattern) {
    TexturePackerLibrary::addLibraries(pack, pattern);
    // Found textures stay, so a name already served keeps its old texture even when a new file in
    // front also has it.
    std::erase_if(assetMap_, [](const auto& item) { return item.second == nullptr; });
}

engine::TexturePtr TexturePackerAssetPack::getTexture(const std::string& name, bool required) {
    auto it = assetMap_.find(name);
    if (it == assetMap_.end()) {
        engine::TexturePtr found;
        const std::string entry = name + ".png";
        for (const auto& library : libraries()) {
            // Asked as optional, so a miss in one file moves on to the next instead of throwing.
            if ((found = library->getTexture(entry, false))) break;
        }
        // A miss is stored as null before the check below, so a required call for it throws again
        // without a new search.
        it = assetMap_.emplace(name, std::move(found)).first;
    }
    if (!it->second && required) throw engine::AssetError("Missing texture", name);
    return it->second;
}

engine::SoundPtr TexturePackerAssetPack::getSound(const std::string& name, bool required) const {
    if (required) throw engine::AssetError("Missing sound", name);
    return nullptr;
}

const engine::FileAsset* TexturePackerAssetPack::getFile(const std::string& name, bool required) const {
    if (required) throw engine::AssetError("Missing file", name);
    return nullptr;
}

std::unique_ptr<engine::ImageSprite> TexturePackerAssetPack::createSprite(const std::string& name,
                                                                          bool required) {
    return std::make_unique<engine::ImageSprite>(getTexture(name, required));
}

}  // namespace plimora
