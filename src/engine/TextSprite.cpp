/*
 * Setters store a value and mark the layout dirty, and layout() rebuilds it at the next use, so
 * several changes in a row cost one pass. The size queries and draw all go through layout() and
 * thus agree on the same glyphs.
 */
#include "engine/TextSprite.h"

#include "engine/DrawContext.h"

namespace engine {

TextSprite::TextSprite(std::shared_ptr<const BitmapFont> font, std::string text)
    : font_(std::move(font)), text_(std::move(text)) {}

TextSprite& TextSprite::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        dirty_ = true;
    }
    return *this;
}

TextSprite& TextSprite::setFont(std::shared_ptr<const BitmapFont> font) {
    font_ = std::move(font);
    dirty_ = true;
    return *this;
}

TextSprite& TextSprite::setAlign(TextAlign align) {
    options_.align = align;
    dirty_ = true;
    return *this;
}

TextSprite& TextSprite::setWrapWidth(float width) {
    options_.wrapWidth = width;
    dirty_ = true;
    return *this;
}

TextSprite& TextSprite::setLetterSpacing(float spacing) {
    options_.letterSpacing = spacing;
    dirty_ = true;
    return *this;
}

TextSprite& TextSprite::setLineSpacing(float spacing) {
    options_.lineSpacing = spacing;
    dirty_ = true;
    return *this;
}

// Const, yet it may write the mutable cache. Without a font the layout is empty. The returned
// reference is to the member, so its contents change at the next rebuild.
const TextLayout& TextSprite::layout() const {
    if (dirty_) {
        layout_ = font_ ? font_->layout(text_, options_) : TextLayout{};
        dirty_ = false;
    }
    return layout_;
}

// The wrap width is a minimum: text 80 wide with wrapping at 200 reports 200, which also affects
// centerAnchor and hit tests.
float TextSprite::naturalWidth() const { return std::max(layout().width, options_.wrapWidth); }
float TextSprite::naturalHeight() const { return layout().height; }

void TextSprite::draw(DrawContext& ctx) const {
    for (const auto& placed : layout().glyphs) {
        const Glyph& g = *placed.glyph;
        if (!g.page || g.width <= 0 || g.height <= 0) continue;
        ctx.drawSubTexture(*g.page, placed.x, placed.y, static_cast<float>(g.x), static_cast<float>(g.y),
                           static_cast<float>(g.width), static_cast<float>(g.height));
    }
}

}  // namespace engine
