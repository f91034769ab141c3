/*
 * Holds the loaded assets in three ordered maps and answers lookups by name. Loading goes through
 * an AssetLoader made for the call, and the add methods fill the maps. A lookup that misses either
 * throws or answers null, as the caller asks.
 */
#include "engine/AssetPack.h"

#include "engine/AssetError.h"
#include "engine/AssetLoader.h"

namespace engine {

std::shared_ptr<AssetPack> AssetPack::load(const std::filesystem::path& root, const std::string& name,
                                           Renderer* renderer) {
    return AssetLoader(root, name, renderer).loadAll();
}

TexturePtr AssetPack::texture(std::string_view name, bool required) const {
    if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (required) throw AssetError("Missing texture", std::string(name));
    return nullptr;
}

SoundPtr AssetPack::sound(std::string_view name, bool required) const {
    if (const auto it = sounds_.find(name); it != sounds_.end()) return it->second;
    if (required) throw AssetError("Missing sound", std::string(name));
    return nullptr;
}

const FileAsset* AssetPack::file(std::string_view name, bool required) const {
    // The pointer aims into the map node, so it stays valid while other files are added; adding
    // the same name again overwrites the asset it points to.
    if (const auto it = files_.find(name); it != files_.end()) return &it->second;
    if (required) throw AssetError("Missing file", std::string(name));
    return nullptr;
}

namespace {
template <typename Map>
std::vector<std::string> keysOf(const Map& map) {
    std::vector<std::string> out;
    out.reserve(map.size());
    // Keys leave in map order, so the names are sorted.
    for (const auto& [key, value] : map) out.push_back(key);
    return out;
}
}  // namespace

std::vector<std::string> AssetPack::textureNames() const { return keysOf(textures_); }
std::vector<std::string> AssetPack::soundNames() const { return keysOf(sounds_); }
std::vector<std::string> AssetPack::fileNames() const { return keysOf(files_); }

void AssetPack::addTexture(std::string name, TexturePtr texture) {
    textures_[std::move(name)] = std::move(texture);
}
void AssetPack::addSound(std::string name, SoundPtr sound) { sounds_[std::move(name)] = std::move(sound); }
void AssetPack::addFile(FileAsset file) {
    // The key is copied first, because the assignment below moves the whole file, name included.
    std::string key = file.name;
    files_[std::move(key)] = std::move(file);
}

}  // namespace engine
