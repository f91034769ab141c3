// The search list of the atlas files of one or more packs, latest pattern and highest number first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "texturepacker/SpritesLibrary.h"

namespace plimora {

class TexturePackerLibrary {
  public:
    // A pattern with "{n}" reads file 0, 1, 2 ... up to the first that is missing; one without it names a
    // single required file.
    TexturePackerLibrary(std::shared_ptr<engine::AssetPack> pack, const std::string& pattern);
    virtual ~TexturePackerLibrary() = default;
    TexturePackerLibrary(const TexturePackerLibrary&) = delete;
    TexturePackerLibrary& operator=(const TexturePackerLibrary&) = delete;

    // Puts the files of a further pattern in front of those already in the list.
    virtual void addLibraries(const std::shared_ptr<engine::AssetPack>& pack, const std::string& pattern);

    [[nodiscard]] const std::shared_ptr<engine::AssetPack>& pack() const { return pack_; }
    // Front first; empty when no file was found.
    [[nodiscard]] const std::vector<std::unique_ptr<SpritesLibrary>>& libraries() const { return libraries_; }
    [[nodiscard]] const SpritesLibrary* firstLibrary() const {
        return libraries_.empty() ? nullptr : libraries_.front().get();
    }

  private:
    std::shared_ptr<engine::AssetPack> pack_;
    std::vector<std::unique_ptr<SpritesLibrary>> libraries_;
};

}  // namespace plimora
