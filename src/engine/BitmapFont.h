// A bitmap font: glyphs on page textures, kerning pairs, line metrics, text layout, and the reader of
// the AngelCode BMFont text format.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class AssetPack;

struct Glyph {
    int id = 0;
    TexturePtr page;                          // null: the glyph takes its room but draws nothing
    int x = 0, y = 0, width = 0, height = 0;  // on the page, clamped to it
    int xOffset = 0, yOffset = 0;             // may be negative
    int xAdvance = 0;
    std::unordered_map<int, int> kerning;  // amount by the following character's code

    [[nodiscard]] int kerningBefore(int next) const {
        const auto it = kerning.find(next);
        return it == kerning.end() ? 0 : it->second;
    }
};

enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
    TextAlign align = TextAlign::Left;
    float wrapWidth = 0;  // 0: lines break only at "\n"
    float letterSpacing = 0;
    float lineSpacing = 0;  // added between lines
};

struct PlacedGlyph {
    std::shared_ptr<const Glyph> glyph;
    float x = 0, y = 0;  // top-left of the glyph's picture in the text's space
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float width = 0;
    float height = 0;
};

class BitmapFont {
  public:
    // Gives the page texture for a page file (the path as written, relative to the font's folder
    // joined to that folder); null when there is none.
    using PageLoader = std::function<TexturePtr(const std::string& path)>;

    explicit BitmapFont(std::string name = {});
    virtual ~BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads BMFont text. Throws ParseError naming fileName and the line for a malformed record.
    static std::shared_ptr<BitmapFont> parse(std::string_view text, const std::string& fileName,
                                             const PageLoader& pageLoader);
    // name + ".fnt" from the pack (throws AssetError "Missing file"); pages are the pack's images
    // by path without extension (a missing page draws nothing and is logged).
    static std::shared_ptr<BitmapFont> fromPack(const AssetPack& pack, const std::string& name);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int size() const { return size_; }
    [[nodiscard]] int lineHeight() const { return lineHeight_; }
    [[nodiscard]] int base() const { return base_; }
    void setSize(int size) { size_ = size; }
    void setLineHeight(int lineHeight) { lineHeight_ = lineHeight; }
    void setBase(int base) { base_ = base; }

    // Code 10 is always present (all measures 0) unless a file replaces it.
    [[nodiscard]] const Glyph* glyph(int code) const;
    [[nodiscard]] std::shared_ptr<const Glyph> glyphPtr(int code) const;
    void setGlyph(Glyph glyph);
    [[nodiscard]] const std::map<int, std::shared_ptr<const Glyph>>& glyphs() const { return glyphs_; }
    [[nodiscard]] const std::map<int, TexturePtr>& pages() const { return pages_; }

    // Lays out UTF-8 text; characters without a glyph are skipped. Layouts keep the glyphs they were
    // made with, also when the font is read again.
    [[nodiscard]] TextLayout layout(std::string_view utf8, const TextLayoutOptions& options = {}) const;

  protected:
    // Drops every glyph and page and reads text anew (a subclass re-reads to re-tint its pages).
    void load(std::string_view text, const std::string& fileName, const PageLoader& pageLoader);

  private:
    void resetGlyphs();

    std::string name_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    std::map<int, std::shared_ptr<const Glyph>> glyphs_;
    std::map<int, TexturePtr> pages_;
};

}  // namespace engine
