/*
 * Tests reading a bitmap font from a pack, tinting its page and reporting bad input. The fixture
 * registers a small two-coloured page and a font text that refers to it; the tests then look at
 * glyph values or read pixels back from the tinted page.
 */
#include <gtest/gtest.h>

#include "additions/FontPlus.h"
#include "common/KitFixture.h"
#include "engine/AssetError.h"
#include "engine/ParseError.h"

namespace plimora {
namespace {

using engine::Color;

// The odd lines each set up a case: char 66 runs past the 16x16 page, char 67 names a page without
// a page line, char 10 is the newline, "fancy" is an unknown tag, and the last kerning starts from
// a char the font lacks.
const char* kFont = R"(info face="Title" size=32 bold=0
common lineHeight=40 base=30 scaleW=16 scaleH=16 pages=1
page id=0 file="title_0.png"
chars count=4
char id=65 x=0 y=0 width=8 height=8 xoffset=-2 yoffset=-3 xadvance=9 page=0 chnl=15
char id=66 x=8 y=8 width=20 height=20 xoffset=1 yoffset=1 xadvance=9 page=0
char id=67 x=0 y=8 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=3
char id=10 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=7 page=0
fancy id=65 stuff="ignored"
kernings count=3
kerning first=65 second=66 amount=-2
kerning first=66 second=65 amount=0
kerning first=99 second=65 amount=4
)";

class FontPlusTest : public kit::KitTest {
  protected:
    void SetUp() override {
        kit::KitTest::SetUp();
        // Top half white, bottom half an opaque orange.
        engine::Image page(16, 16);
        // Rows 0 to 7 are white and show a tint as it is; rows 8 to 15 show whether an untinted
        // page keeps its colours.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                page.setPixel(x, y, y < 8 ? Color{255, 255, 255, 255} : Color{200, 100, 50, 255});
        // The font text says "title_0.png"; the font adds its own folder and drops the extension,
        // so the page must be registered under this name.
        pack->addTexture("fonts/title_0", renderer().createTexture(page));
        kit::addFile(*pack, "fonts/title.fnt", kFont);
    }

    // Reads the page through glyph 65, so it sees the tinted texture that the glyphs draw from.
    Color pagePixel(const FontPlus& font, int x, int y) {
        return renderer().readPixels(*font.glyph(65)->page).pixel(x, y);
    }

    std::shared_ptr<engine::AssetPack> pack = newPack("fonts_1x");
};

TEST_F(FontPlusTest, ReadsGlyphsFromTheFontsFolderOfThePack) {
    FontPlus font(pack, "fonts/title");
    EXPECT_EQ(font.size(), 32);
    EXPECT_EQ(font.lineHeight(), 40);
    EXPECT_EQ(font.texturePath, "fonts/title_0");
    const auto* a = font.glyph(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->xOffset, -2) << "offsets keep their sign";
    EXPECT_EQ(a->yOffset, -3);
    EXPECT_EQ(a->xAdvance, 9);
    EXPECT_EQ(a->page, font.tintedTexture);
    // Kerning is kept on the first glyph of the pair and asked for with the id of the second.
    EXPECT_EQ(a->kerningBefore(66), -2);
    const auto* b = font.glyph(66);
    // Char 66 starts at 8 and is 20 wide, so its right edge would be 28 without the clamp.
    EXPECT_EQ(b->x + b->width, 16) << "rectangles are clamped to their page";
    EXPECT_EQ(b->y + b->height, 16);
    EXPECT_EQ(b->kerningBefore(65), 0) << "an amount of 0 changes nothing";
    EXPECT_EQ(font.glyph(67)->page, nullptr) << "a glyph on a page never read draws nothing";
    EXPECT_EQ(font.glyph(10)->xAdvance, 7) << "a char line with id 10 replaces the newline glyph";
    // The kerning line for 99 must not create a glyph.
    EXPECT_EQ(font.glyph(99), nullptr);
}

TEST_F(FontPlusTest, PagesAreTintedAndRegisteredForRestore) {
    FontPlus purple(pack, "fonts/title", 0x8144A6);
    const Color tintedWhite = pagePixel(purple, 3, 3);
    // White times the tint gives the tint itself; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(tintedWhite.r, 0x81, 1);
    EXPECT_NEAR(tintedWhite.g, 0x44, 1);
    EXPECT_NEAR(tintedWhite.b, 0xA6, 1);
    EXPECT_EQ(tintedWhite.a, 255);
    EXPECT_TRUE(renderer().isRestorable(*purple.tintedTexture));

    FontPlus white(pack, "fonts/title");
    EXPECT_EQ(pagePixel(white, 3, 12), (Color{200, 100, 50, 255})) << "white keeps the page's own colours";
}

TEST_F(FontPlusTest, ReTintingReadsAgainAndLetsTheFormerPagesGo) {
    FontPlus font(pack, "fonts/title", 0xFF0000);
    // Held across the colour change, so the former page can still be compared and asked about.
    const auto former = font.tintedTexture;
    ASSERT_TRUE(renderer().isRestorable(*former));
    // Assigning the colour is enough to make the font read its page again.
    font.fontColor = 0x00FF00;
    EXPECT_NE(font.tintedTexture, former);
    EXPECT_FALSE(renderer().isRestorable(*former));
    EXPECT_TRUE(renderer().isRestorable(*font.tintedTexture));
    // Pure green shows that the tint starts from the page's own white: green over the former red
    // would give black.
    EXPECT_EQ(pagePixel(font, 1, 1), (Color{0, 255, 0, 255}));
    EXPECT_EQ(font.glyph(65)->page, font.tintedTexture);
}

TEST_F(FontPlusTest, BadFontsRaiseNamingTheirSource) {
    try {
        FontPlus font(pack, "fonts/absent");
        // Reached only when the constructor did not throw.
        ADD_FAILURE();
    } catch (const engine::AssetError& e) {
        EXPECT_STREQ(e.what(), "Missing file [name=fonts/absent.fnt]");
        EXPECT_EQ(e.name(), "fonts/absent.fnt");
    }
    // This font has no folder in its name, so its page is looked up as plain "gone".
    kit::addFile(*pack, "nopage.fnt", "info size=3\npage id=0 file=\"gone.png\"\n");
    try {
        FontPlus font(pack, "nopage");
        ADD_FAILURE();
    } catch (const engine::AssetError& e) {
        EXPECT_STREQ(e.what(), "Missing texture [name=gone]");
        EXPECT_EQ(e.name(), "gone");
    }
    // Malformed text, a quote-only value among it, raises naming the file and the line.
    const std::pair<const char*, const char*> malformed[] = {
        {"info size=3\npage id=0 file=\"\n", "quote.fnt:2"},
        {"info size=3\ncommon lineHeight=4\nchar id=x\n", "letters.fnt:3"},
    };
    for (const auto& [text, where] : malformed) {
        // The part before the colon is the file to add: "quote.fnt:2" gives "quote.fnt", and the
        // whole text is what the message must contain.
        const std::string file = std::string(where).substr(0, std::string(where).find(':'));
        kit::addFile(*pack, file, text);
        try {
            // Dropping the last 4 characters removes ".fnt", which the font adds by itself.
            FontPlus font(pack, file.substr(0, file.size() - 4));
            ADD_FAILURE() << "accepted " << file;
        } catch (const engine::ParseError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace plimora
