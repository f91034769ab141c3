#include "additions/FontPlus.h"

#include <utility>

#include "additions/Helpers.h"
#include "engine/AssetError.h"
#include "engine/FileAsset.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace plimora {

namespace {

std::string withoutExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

}  // namespace

FontPlus::FontPlus(std::shared_ptr<engine::AssetPack> pack, std::string name, std::uint32_t color)
    : engine::BitmapFont(std::move(name)), fontColor(color), pack_(std::move(pack)) {
    if (!pack_) throw engine::AssetError("Missing file", this->name() + ".fnt");
    reload();
    colorConnection_ = fontColor.changed.connect(
        [this](std::uint32_t now, std::uint32_t before) { onColorChange(now, before); });
}

FontPlus::~FontPlus() { colorConnection_.dispose(); }

void FontPlus::reload() {
    const std::string fileName = name() + ".fnt";
    const engine::FileAsset* file = pack_->file(fileName, true);
    const std::uint32_t color = fontColor.get();
    // Pages are tinted as the reader meets them; the tint registers each copy for restore.
    const PageLoader loader = [this, color](const std::string& path) -> engine::TexturePtr {
        texturePath = withoutExtension(path);
        const engine::TexturePtr image = pack_->texture(texturePath, true);
        tintedTexture = Helpers::getTintedTexture(*image, color);
        return tintedTexture;
    };
    // Read into a copy of the text: the file's bytes belong to the pack.
    const std::string text(file->text());
    const auto former = pages();
    load(text, fileName, loader);
    // Layouts made before keep drawing the former pages, but they no longer come back after a loss.
    for (const auto& [id, page] : former) {
        if (page && page->renderer()) page->renderer()->forgetTexture(*page);
    }
}

void FontPlus::onColorChange(std::uint32_t, std::uint32_t) { reload(); }

}  // namespace plimora
