/*
 * Feeds small font descriptions to BitmapFont::parse as strings and checks the metrics, glyphs,
 * kerning and page textures that come out, the errors for broken input, and the positions layout()
 * gives to text. The fixture's loader stands between parser and renderer: it records each path
 * asked for and returns a blank 64x64 texture, or null for one reserved file name. One well-formed
 * font serves both the parsing and the layout tests, so changing its numbers changes the expected
 * values in both.
 */
#include <gtest/gtest.h>

#include "engine/BitmapFont.h"
#include "engine/ParseError.h"
#include "support/HeadlessWindow.h"

namespace {

using engine::BitmapFont;
using engine::TexturePtr;

// Each record is here for a case. V sits on the second page, the space has no area, and B starts
// at (60, 58), so its 10x10 box runs past the 64-pixel page. One kerning pair names a glyph that
// does not exist and another has the amount 0.
constexpr const char* kGoodFont = R"(info face="Test Face" size=32 bold=0 padding=0,0,0,0 spacing=1,1
common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=2
page id=0 file="test_0.png"
page id=1 file="test_1.png"
chars count=4
char id=65   x=0  y=0  width=10 height=12 xoffset=-2 yoffset=+3 xadvance=9  page=0 chnl=15
char id=86   x=10 y=0  width=12 height=12 xoffset=0  yoffset=-4 xadvance=11 page=1 chnl=15
char id=32   x=0  y=0  width=0  height=0  xoffset=0  yoffset=0  xadvance=5  page=0 chnl=15
char id=66   x=60 y=58 width=10 height=10 xoffset=0  yoffset=0  xadvance=8  page=0 chnl=15
kernings count=2
kerning first=65 second=86 amount=-3
kerning first=999 second=65 amount=4
kerning first=86 second=65 amount=0
)";

class BitmapFontTest : public ::testing::Test {
  protected:
    // The lambda captures this, so it must not be called after the fixture is gone. Paths are
    // recorded before the missing-file check, so failed requests are listed too.
    BitmapFont::PageLoader loader() {
        return [this](const std::string& path) -> TexturePtr {
            requested_.push_back(path);
            if (path.ends_with("missing.png")) return nullptr;
            return window_.renderer().createTexture(engine::Image(64, 64));
        };
    }
    // Textures come from this window's renderer. Fonts are locals of the test bodies and are
    // destroyed before the fixture's members, so the window outlives them.
    support::HeadlessWindow window_{8, 8};
    std::vector<std::string> requested_;
};

TEST_F(BitmapFontTest, ReadsMetricsGlyphsSignedOffsetsAndKerning) {
    auto font = BitmapFont::parse(kGoodFont, "fonts/test.fnt", loader());
    // Page names are resolved against the folder of the font file, and each page is requested
    // once, in file order, though three glyphs share page 0.
    EXPECT_EQ(requested_, (std::vector<std::string>{"fonts/test_0.png", "fonts/test_1.png"}));
    EXPECT_EQ(font->size(), 32);
    EXPECT_EQ(font->lineHeight(), 40);
    EXPECT_EQ(font->base(), 30);
    const auto* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->xOffset, -2);
    // The font writes this offset as +3, so the integer reader has to accept a leading plus sign.
    EXPECT_EQ(a->yOffset, 3);
    EXPECT_EQ(a->xAdvance, 9);
    EXPECT_EQ(a->page, font->pages().at(0));
    EXPECT_EQ(font->glyph('V')->page, font->pages().at(1));
    EXPECT_EQ(font->glyph('V')->yOffset, -4);
    // Kerning has a direction: it is asked of the first glyph with the id of the one that follows.
    // The pair 65, 86 answers here, and the reverse pair has its own record.
    EXPECT_EQ(a->kerningBefore('V'), -3);
    EXPECT_EQ(font->glyph('V')->kerningBefore('A'), 0) << "amount 0 adds nothing";
    EXPECT_EQ(font->glyph(999), nullptr) << "kerning of an unknown glyph makes none";
    // Only what lies on the page is kept: 64 - 60 = 4 columns and 64 - 58 = 6 rows of the declared
    // 10x10.
    const auto* b = font->glyph('B');
    EXPECT_EQ(b->width, 4) << "clamped to the 64-pixel page";
    EXPECT_EQ(b->height, 6);
    // The font text has no record with id 10, so the parser must have added this glyph itself.
    ASSERT_NE(font->glyph(10), nullptr) << "the newline glyph is always there";
}

// The message is a fragment looked for inside the full error text, not the whole of it.
struct BadLine {
    const char* line;
    const char* message;
};

TEST_F(BitmapFontTest, MalformedLinesNameFileAndLine) {
    // Each line breaks one rule: a value of the wrong kind, a required key left out, a quote never
    // closed, a page path that climbs out of the font's folder, or an id too large for a 32-bit
    // integer. Quoting matters both ways: a page file must be quoted, an id must not be.
    const BadLine cases[] = {
        {"char id=65 x=abc", "x must be an integer"},
        {"char x=1 y=2", "char record without id"},
        {"page id=0 file=plain.png", "page file must be a quoted text"},
        {"page id=0 file=\"", "unterminated quoted value"},
        {"page id=0", "page record without file"},
        {"page id=0 file=\"../../etc/passwd\"", "leaves the font's folder"},
        {"kerning first=65 second=66", "kerning record without amount"},
        {"char id=65 width", "expected key=value"},
        {"=== junk", "expected a record name"},
        {"char id=99999999999", "id must be an integer"},
        {"char id=\"65\"", "id must be an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("info size=10\ncommon lineHeight=12\n\n") + c.line + "\n";
        try {
            (void)BitmapFont::parse(text, "fonts/bad.fnt", loader());
            // Reached only when parse returns normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::ParseError& e) {
            EXPECT_EQ(e.file(), "fonts/bad.fnt");
            EXPECT_EQ(e.line(), 4);
            EXPECT_NE(std::string(e.what()).find("fonts/bad.fnt:4: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A font without a single glyph (an empty or cut-short file) would draw nothing without a word: it is an
// error that names the file.
TEST_F(BitmapFontTest, AFontWithoutGlyphsIsAnErrorNamingTheFile) {
    // The third text has valid header records and a page that loads, which shows that a font is
    // judged by its char records alone.
    for (const char* text :
         {"", "\n  \n", "info size=10\ncommon lineHeight=12\npage id=0 file=\"a.png\"\n"}) {
        SCOPED_TRACE(text);
        try {
            (void)BitmapFont::parse(text, "fonts/empty.fnt", loader());
            ADD_FAILURE() << "no error";
        } catch (const engine::ParseError& e) {
            EXPECT_EQ(e.file(), "fonts/empty.fnt");
            EXPECT_NE(std::string(e.what()).find("no glyphs"), std::string::npos) << e.what();
        }
    }
}

TEST_F(BitmapFontTest, MissingPagesDrawNothingAndNewlineCanBeReplaced) {
    // Two ways to end up without a page: A names page 0, whose file the loader refuses, and B
    // names page 7, which no record declares. Both glyphs must survive with a null page. The
    // record with id 10 takes the place of the automatic newline glyph, and the unknown record at
    // the end is skipped without an error.
    const char* text =
        "common lineHeight=10\npage id=0 file=\"missing.png\"\nchar id=65 width=4 height=4 xadvance=5 "
        "page=0\n"
        "char id=66 width=4 height=4 xadvance=6 page=7\nchar id=10 xadvance=3\nunknownrecord a=1 b=\"x\"\n";
    auto font = BitmapFont::parse(text, "f.fnt", loader());
    EXPECT_EQ(font->glyph('A')->page, nullptr);
    EXPECT_EQ(font->glyph('B')->page, nullptr) << "a page never read";
    EXPECT_EQ(font->glyph(10)->xAdvance, 3);
}

struct LayoutCase {
    const char* name;
    const char* text;
    engine::TextLayoutOptions options;
    // Positions include the glyph's own offsets, so the first A of a left-aligned line is at x =
    // -2, not 0.
    std::vector<std::pair<float, float>> positions;  // of each placed glyph
    float width;
    float height;
};

// In "AV" the V lands at 9 - 3 + 0 = 6 and the width is 6 + 11 = 17. For "A" above "VV" the lines
// are 9 and 22 wide: right alignment shifts A by 13 to x = 11, and centring by 6.5, where the
// expected 5 shows that positions come out in whole pixels.
TEST_F(BitmapFontTest, LaysOutTextWithKerningAlignmentAndWrapping) {
    // The wrapping case has a limit of 30: "AA" takes 18, the space makes 23, and one more A would
    // reach 32, so the line breaks at the space, which then does not count towards the width of
    // 18. Letter spacing is not added after a line's last glyph (width 9), and line spacing goes
    // between lines only: 40 + 5 + 40 = 85.
    auto font = BitmapFont::parse(kGoodFont, "fonts/test.fnt", loader());
    // A: advance 9, offsets (-2, 3); V: advance 11, offsets (0, -4); space: advance 5; A->V kerning -3.
    const LayoutCase cases[] = {
        {"kerning", "AV", {}, {{-2, 3}, {6, -4}}, 17, 40},
        {"no kerning the other way", "VA", {}, {{0, -4}, {9, 3}}, 20, 40},
        {"unknown characters are skipped", "A?A", {}, {{-2, 3}, {7, 3}}, 18, 40},
        {"line break", "A\nVV", {}, {{-2, 3}, {0, 36}, {11, 36}}, 22, 80},
        {"centre", "A\nVV", {engine::TextAlign::Center}, {{5, 3}, {0, 36}, {11, 36}}, 22, 80},
        {"right", "A\nVV", {engine::TextAlign::Right}, {{11, 3}, {0, 36}, {11, 36}}, 22, 80},
        {"letter and line spacing", "A\nA", {engine::TextAlign::Left, 0, 2, 5}, {{-2, 3}, {-2, 48}}, 9, 85},
        {"wraps at the last space",
         "AA AA",
         {engine::TextAlign::Left, 0 + 30},
         {{-2, 3}, {7, 3}, {-2, 43}, {7, 43}},
         18,
         80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = font->layout(c.text, c.options);
        std::vector<std::pair<float, float>> got;
        // Spaces are filtered out because the table lists only glyphs with something to draw.
        for (const auto& g : layout.glyphs)
            if (g.glyph->id != ' ') got.emplace_back(g.x, g.y);
        EXPECT_EQ(got, c.positions);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
}

TEST_F(BitmapFontTest, LayoutKeepsItsGlyphsWhenTheFontIsReadAgain) {
    // The using declaration makes load() callable from the test, so one font object can be filled
    // twice.
    struct Reloadable : BitmapFont {
        using BitmapFont::BitmapFont;
        using BitmapFont::load;
    };
    Reloadable font("fonts/test");
    font.load(kGoodFont, "fonts/test.fnt", loader());
    const auto layout = font.layout("A");
    // A second load replaces the whole glyph set instead of merging into it: V is gone afterwards.
    font.load("char id=65 xadvance=1\n", "fonts/test.fnt", loader());
    EXPECT_EQ(font.glyph('A')->xAdvance, 1);
    EXPECT_EQ(font.glyph('V'), nullptr);
    // The layout still reads the first A, with its advance of 9. A layout that only pointed into
    // the font's table would be left dangling by the reload.
    EXPECT_EQ(layout.glyphs.at(0).glyph->xAdvance, 9);
}

}  // namespace
