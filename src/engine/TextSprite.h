// A sprite that draws text in a bitmap font; lays it out again when the text or a setting changes.
#pragma once

#include <memory>
#include <string>

#include "engine/BitmapFont.h"
#include "engine/Sprite.h"

namespace engine {

class TextSprite : public Sprite {
  public:
    TextSprite(std::shared_ptr<const BitmapFont> font, std::string text = {});

    [[nodiscard]] const std::string& text() const { return text_; }
    TextSprite& setText(std::string text);
    [[nodiscard]] const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    TextSprite& setFont(std::shared_ptr<const BitmapFont> font);
    [[nodiscard]] const TextLayoutOptions& options() const { return options_; }
    TextSprite& setAlign(TextAlign align);
    // 0: no wrapping.
    TextSprite& setWrapWidth(float width);
    TextSprite& setLetterSpacing(float spacing);
    TextSprite& setLineSpacing(float spacing);

    // The layout in force (made now when a change is pending).
    [[nodiscard]] const TextLayout& layout() const;

    [[nodiscard]] float naturalWidth() const override;
    [[nodiscard]] float naturalHeight() const override;
    void draw(DrawContext& ctx) const override;

  private:
    std::shared_ptr<const BitmapFont> font_;
    std::string text_;
    TextLayoutOptions options_;
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
};

}  // namespace engine
