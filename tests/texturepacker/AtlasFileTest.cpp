/*
 * Checks how atlas XML is parsed: entry order and fields, lenient integers, page names, error
 * messages and entity handling. Each test feeds literal text to the parser or sets a field
 * directly, so no pack or texture is needed.
 */
#include <gtest/gtest.h>

#include <array>

#include "texturepacker/AtlasError.h"
#include "texturepacker/AtlasFile.h"

namespace plimora {
namespace {

// The element names do not matter, as the entry called "anything" is read like the others; the
// attributes do. Leaving out "r" and the "o" attributes gives an entry that is neither rotated nor
// offset.
TEST(AtlasFileTest, ReadsRootAndEntriesInOrder) {
    const auto file = AtlasFile::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- made by the exporter -->
<TextureAtlas imagePath="assets0.png" width="64" height="64">
    <sprite n="coin.png" x="1" y="2" w="10" h="12" pX="0.5" pY="0.5"/>
    <anything n="star.png" x="20" y="0" w="8" h="8" r="y" oX="1" oY="2" oW="10" oH="11"/>
    <sprite n="odd.png" x="12px" y="abc" w=" 3" h="-4"/>
</TextureAtlas>)",
                                       "assets0.xml");
    EXPECT_EQ(file.imagePath, "assets0.png");
    EXPECT_EQ(file.pageName(), "assets0");
    ASSERT_EQ(file.entries.size(), 3u);
    const auto& coin = file.entries[0];
    EXPECT_EQ(coin.name, "coin.png");
    EXPECT_EQ((std::array{coin.x, coin.y, coin.width, coin.height}), (std::array{1, 2, 10, 12}));
    EXPECT_FALSE(coin.rotated);
    EXPECT_FALSE(coin.hasOffset);
    // Lines count from 1 at the XML declaration, so the comment is 2, the root 3 and the coin 4.
    EXPECT_EQ(coin.line, 4);
    const auto& star = file.entries[1];
    EXPECT_TRUE(star.rotated);
    EXPECT_TRUE(star.hasOffset);
    EXPECT_EQ((std::array{star.offsetX, star.offsetY, star.offsetWidth, star.offsetHeight}),
              (std::array{1, 2, 10, 11}));
    const auto& odd = file.entries[2];
    // Numbers are read leniently: "12px" gives 12, "abc" gives 0 and " 3" gives 3. The height of
    // -4 is kept, so parsing does not reject a negative size.
    EXPECT_EQ((std::array{odd.x, odd.y, odd.width, odd.height}), (std::array{12, 0, 3, -4}));
}

// Reading stops at the first character that is not a digit, and text without leading digits gives
// 0. Values beyond 32 bits are held at the nearest limit instead of wrapping. The lowest one is
// written as a subtraction because 2147483648 alone does not fit a 32-bit int.
TEST(AtlasFileTest, LeadingIntegers) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12},
        {"12.7", 12},
        {"-3", -3},
        {"+5", 5},
        {"x1", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(AtlasFile::leadingInt(text), value) << text;
}

// Only the part after the last dot goes, so "a.b.png" gives "a.b", and a dot at the very start
// does not begin an extension.
TEST(AtlasFileTest, PageNameStripsOnlyARealExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"assets0.png", "assets0"}, {"a.b.png", "a.b"}, {".hidden", ".hidden"}, {"plain", "plain"}};
    for (const auto& [path, page] : cases) {
        AtlasFile f;
        f.imagePath = path;
        EXPECT_EQ(f.pageName(), page) << path;
    }
}

TEST(AtlasFileTest, MalformedXmlNamesTheFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"<TextureAtlas imagePath=\"a.png\">\n<sprite n=\"x\"\n</TextureAtlas>", "line=3"},
        {"", "line=1"},
        {"just text", "line=1"},
        {"<TextureAtlas width=\"4\">\n</TextureAtlas>", "imagePath"},
        {"<TextureAtlas imagePath=\"\"/>", "imagePath"},
    };
    for (const auto& [text, detail] : cases) {
        try {
            (void)AtlasFile::parse(text, "broken.xml");
            ADD_FAILURE() << "parsed: " << text;
        } catch (const AtlasError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Malformed atlas XML"), std::string::npos) << what;
            EXPECT_NE(what.find("file=broken.xml"), std::string::npos) << what;
            EXPECT_NE(what.find(detail), std::string::npos) << what;
        }
    }
}

TEST(AtlasFileTest, NeverResolvesEntities) {
    // A document type with an external entity is skipped; the reference stays literal text or fails to parse,
    // and no file is ever read.
    const char* text = R"(<?xml version="1.0"?>
<!DOCTYPE TextureAtlas [ <!ENTITY xxe SYSTEM "file:///etc/passwd"> ]>
<TextureAtlas imagePath="assets0.png"><sprite n="&xxe;" x="0" y="0" w="1" h="1"/></TextureAtlas>)";
    try {
        const auto file = AtlasFile::parse(text, "evil.xml");
        ASSERT_EQ(file.entries.size(), 1u);
        // The root account's line in that system file starts with "root:", so its absence from the
        // name shows that the content was not pulled in.
        EXPECT_EQ(file.entries[0].name.find("root:"), std::string::npos);
    } catch (const AtlasError& e) {
        EXPECT_NE(std::string(e.what()).find("evil.xml"), std::string::npos);
    }
    // The entities predefined by XML are still decoded, in the root's attributes and in the
    // entries'.
    const auto escaped = AtlasFile::parse(R"(<a imagePath="p&amp;q.png"><s n="&lt;b&gt;"/></a>)", "ok.xml");
    EXPECT_EQ(escaped.imagePath, "p&q.png");
    EXPECT_EQ(escaped.entries.at(0).name, "<b>");
}

}  // namespace
}  // namespace plimora
