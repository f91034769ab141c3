/*
 * Loads one atlas file through a pack, fetches the page texture it names and turns its entries
 * into symbols stored by name. The constructor does all the reading and checking, so a later
 * lookup is only a map search. Both lookups share that map: getTexture goes through symbol and
 * then has the symbol cut its rectangle out of the page.
 */
#include "texturepacker/SpritesLibrary.h"

#include <utility>

#include "engine/AssetError.h"
#include "engine/FileAsset.h"
#include "texturepacker/AtlasError.h"

namespace plimora {

SpritesLibrary::SpritesLibrary(std::shared_ptr<engine::AssetPack> pack, const std::string& fileName)
    : pack_(std::move(pack)) {
    if (!pack_) throw engine::AssetError("Missing file", fileName);
    const engine::FileAsset* file = pack_->file(fileName, true);
    file_ = AtlasFile::parse(file->text(), fileName);
    // The pack knows pages without extension: an imagePath of "ui.png" asks for "ui".
    page_ = pack_->texture(file_.pageName(), true);
    const std::int64_t pageWidth = page_->width(), pageHeight = page_->height();
    for (const auto& e : file_.entries) {
        // 64-bit sums: x + w cannot overflow whatever the file says.
        const bool inside = e.x >= 0 && e.y >= 0 && e.width >= 0 && e.height >= 0 &&
                            std::int64_t{e.x} + e.width <= pageWidth &&
                            std::int64_t{e.y} + e.height <= pageHeight;
        // An edge may touch the page's edge: on a page 64 wide, x 60 with width 4 passes and width
        // 5 throws.
        if (!inside) {
            throw AtlasError("Sprite outside its page",
                             {{"atlas", fileName},
                              {"line", std::to_string(e.line)},
                              {"name", e.name},
                              {"rect", std::to_string(e.x) + "," + std::to_string(e.y) + "," +
                                           std::to_string(e.width) + "," + std::to_string(e.height)},
                              {"page", std::to_string(pageWidth) + "x" + std::to_string(pageHeight)}});
        }
        TexturePackerSymbol symbol(e.name, page_, e.x, e.y, e.width, e.height, e.rotated);
        if (e.hasOffset) symbol.setOffset(e.offsetX, e.offsetY, e.offsetWidth, e.offsetHeight);
        // Assigning over an existing key lets the later of two equal names win; a plain emplace
        // would keep the first.
        items_.insert_or_assign(e.name, std::move(symbol));
    }
}

const TexturePackerSymbol* SpritesLibrary::symbol(const std::string& entryName) const {
    const auto it = items_.find(entryName);
    // Points into the map, which nothing changes after construction, so it holds as long as the
    // library does.
    return it == items_.end() ? nullptr : &it->second;
}

std::shared_ptr<engine::Texture> SpritesLibrary::getTexture(const std::string& entryName,
                                                            bool required) const {
    if (const TexturePackerSymbol* s = symbol(entryName)) return s->getSubTexture();
    if (required) throw engine::AssetError("Missing texture", entryName);
    return nullptr;
}

}  // namespace plimora
