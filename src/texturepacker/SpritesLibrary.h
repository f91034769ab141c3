// One parsed atlas file of a pack, bound to its page texture: entries by name (with ".png").
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/AssetPack.h"
#include "texturepacker/AtlasFile.h"
#include "texturepacker/TexturePackerSymbol.h"

namespace plimora {

class SpritesLibrary {
  public:
    // Reads the file (required: AssetError "Missing file"), its page (AssetError "Missing texture") and its
    // entries. Malformed XML and rectangles outside the page raise AtlasError naming the file and line.
    SpritesLibrary(std::shared_ptr<engine::AssetPack> pack, const std::string& fileName);

    // A new sub-texture of the entry (name with ".png"); AssetError "Missing texture" when required.
    [[nodiscard]] std::shared_ptr<engine::Texture> getTexture(const std::string& entryName,
                                                              bool required = true) const;
    [[nodiscard]] const TexturePackerSymbol* symbol(const std::string& entryName) const;

    [[nodiscard]] const std::string& fileName() const { return file_.fileName; }
    [[nodiscard]] const std::unordered_map<std::string, TexturePackerSymbol>& items() const { return items_; }
    [[nodiscard]] const std::shared_ptr<engine::AssetPack>& pack() const { return pack_; }
    [[nodiscard]] const std::shared_ptr<engine::Texture>& page() const { return page_; }

  private:
    std::shared_ptr<engine::AssetPack> pack_;
    AtlasFile file_;
    std::shared_ptr<engine::Texture> page_;
    std::unordered_map<std::string, TexturePackerSymbol> items_;
};

}  // namespace plimora
