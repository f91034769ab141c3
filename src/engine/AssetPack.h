// A named group of assets loaded together from one folder: images as textures and sounds, both by
// name without extension, and every other file by its full name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileAsset.h"
#include "engine/Sound.h"
#include "engine/Texture.h"

namespace engine {

class Renderer;

class AssetPack {
  public:
    explicit AssetPack(std::string name) : name_(std::move(name)) {}
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    // Loads the folder root/name at once (see AssetLoader for step-wise loading with progress).
    static std::shared_ptr<AssetPack> load(const std::filesystem::path& root, const std::string& name,
                                           Renderer* renderer = nullptr);

    [[nodiscard]] const std::string& name() const { return name_; }

    // Paths inside the pack use "/", e.g. "fonts/title" for "fonts/title.png". A missing required
    // asset throws AssetError ("Missing texture", "Missing sound", "Missing file") naming it; a missing
    // optional one answers null.
    [[nodiscard]] TexturePtr texture(std::string_view name, bool required = true) const;
    [[nodiscard]] SoundPtr sound(std::string_view name, bool required = true) const;
    [[nodiscard]] const FileAsset* file(std::string_view name, bool required = true) const;

    [[nodiscard]] std::vector<std::string> textureNames() const;
    [[nodiscard]] std::vector<std::string> soundNames() const;
    [[nodiscard]] std::vector<std::string> fileNames() const;
    [[nodiscard]] std::uint64_t byteSize() const { return bytes_; }

    void addTexture(std::string name, TexturePtr texture);
    void addSound(std::string name, SoundPtr sound);
    void addFile(FileAsset file);
    void addBytes(std::uint64_t bytes) { bytes_ += bytes; }

  private:
    std::string name_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, SoundPtr, std::less<>> sounds_;
    std::map<std::string, FileAsset, std::less<>> files_;
    std::uint64_t bytes_ = 0;
};

using AssetPackPtr = std::shared_ptr<AssetPack>;

}  // namespace engine
