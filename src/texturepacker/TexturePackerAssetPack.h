// An asset pack over texture atlases: textures by image name without ".png", each looked up once.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/AssetPack.h"
#include "texturepacker/TexturePackerLibrary.h"

namespace engine {
class ImageSprite;
}

namespace plimora {

class TexturePackerAssetPack : public TexturePackerLibrary {
  public:
    TexturePackerAssetPack(std::shared_ptr<engine::AssetPack> pack, const std::string& pattern);

    // Also forgets the names cached as missing, which the new files may hold.
    void addLibraries(const std::shared_ptr<engine::AssetPack>& pack, const std::string& pattern) override;

    // The texture of "name.png" in the first file that has it; the same object on every lookup. A miss
    // raises AssetError "Missing texture" naming `name` when required, else answers null.
    [[nodiscard]] engine::TexturePtr getTexture(const std::string& name, bool required = true);
    // Atlases hold no sounds or files: null, or AssetError "Missing sound" / "Missing file" when required.
    [[nodiscard]] engine::SoundPtr getSound(const std::string& name, bool required = false) const;
    [[nodiscard]] const engine::FileAsset* getFile(const std::string& name, bool required = false) const;
    // Releases nothing: the wrapped pack, the files and the cached textures stay usable.
    void dispose() {}

    // An image sprite of getTexture(name, required), anchored at its top-left corner; for an optional
    // missing name, one without a texture (natural size 0).
    [[nodiscard]] std::unique_ptr<engine::ImageSprite> createSprite(const std::string& name,
                                                                    bool required = true);

    [[nodiscard]] const std::unordered_map<std::string, engine::TexturePtr>& assetMap() const {
        return assetMap_;
    }

  private:
    std::unordered_map<std::string, engine::TexturePtr> assetMap_;  // null: searched and not found
};

}  // namespace plimora
