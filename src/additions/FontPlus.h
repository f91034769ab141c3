// A bitmap font drawn in a chosen colour: every page is replaced by a tinted copy that survives the loss
// of the GPU context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/AssetPack.h"
#include "engine/BitmapFont.h"
#include "engine/ObservableValue.h"

namespace plimora {

class FontPlus : public engine::BitmapFont {
  public:
    // Reads name + ".fnt" from the pack (AssetError "Missing file") and its pages (AssetError "Missing
    // texture"); a malformed file raises engine::ParseError naming the file and line. The pack is kept for
    // re-reading when the colour changes.
    FontPlus(std::shared_ptr<engine::AssetPack> pack, std::string name, std::uint32_t color = 0xFFFFFF);
    ~FontPlus() override;

    // Reads the file again: new glyphs and new tinted pages; the former pages leave texture restore.
    void reload();
    void onColorChange(std::uint32_t now, std::uint32_t before);

    // 0xRRGGBB; setting another value re-reads the font in that colour.
    engine::ObservableUInt fontColor;
    engine::TexturePtr tintedTexture;  // the tinted copy of the page read last
    std::string texturePath;           // the pack name of the page read last

    [[nodiscard]] const std::shared_ptr<engine::AssetPack>& pack() const { return pack_; }

  private:
    std::shared_ptr<engine::AssetPack> pack_;
    core::SignalConnection colorConnection_;
};

}  // namespace plimora
