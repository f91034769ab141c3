/*
 * Checks the table that turns currency codes into signs, then checks that the generated currency
 * fonts can draw those signs. The table tests compare plain values and need no game. The font
 * tests share a fixture that takes the asset folder from PLIMORA_ASSETS_DIR and fails in set-up
 * without it. One of them lays every non-empty sign out at three font steps and inspects the
 * glyphs; the other draws prices on white and counts dark pixels where the sign belongs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "additions/FontPlus.h"
#include "common/CurrencySignMap.h"
#include "common/KitFixture.h"
#include "engine/BitmapFont.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"

namespace plimora {
namespace {

TEST(CurrencySignMapTest, HoldsTheWholeTable) { EXPECT_EQ(CurrencySignMap::size(), 116u); }

TEST(CurrencySignMapTest, SignsByCode) {
    // An unknown code answers "?", and so does an empty one. The lookup is case-sensitive: "USD"
    // is found while "usd" is not.
    const std::pair<const char*, const char*> cases[] = {
        {"USD", "$"},
        {"usd", "?"},
        {"TRY", ""},
        {"XXX", "?"},
        {"", "?"},
        {"GBP", "\u00A3"},
        {"EUR", "\u20AC"},
        {"JPY", "\u00A5"},
        {"SAR", "\uFDFC"},
        {"CZK", "K\u010D"},
        {"RSD", "\u0414\u0438\u043D."},
        {"MKD", "\u0434\u0435\u043D"},
        {"PLN", "z\u0142"},
        {"BYR", "p."},
        {"PAB", "B/."},
        {"UYU", "$U"},
        {"ZWD", "Z$"},
        {"THB", "\u0E3F"},
    };
    for (const auto& [code, sign] : cases) EXPECT_EQ(CurrencySignMap::getSign(code), sign) << code;
}

std::size_t codePoints(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The prices are drawn in the generated currency font: a sign it lacks would show as nothing.
class CurrencyFontTest : public kit::KitTest {
  protected:
    void SetUp() override {
        kit::KitTest::SetUp();
        const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
        // The check comes before the assignment because a path must not be built from a null
        // pointer. A fatal failure in SetUp also makes GoogleTest skip the test body.
        ASSERT_NE(dir, nullptr);
        assets = dir;
    }
    std::filesystem::path assets;
};

TEST_F(CurrencyFontTest, EverySignOfTheTableHasAGlyphAtEveryStep) {
    // A set, so a sign shared by several codes is laid out once per step.
    std::set<std::string> signs;
    for (const auto& [code, sign] : CurrencySignMap::currenctToSignMap())
        if (!sign.empty()) signs.insert(sign);
    for (const char* step : {"1", "1.5", "2"}) {
        SCOPED_TRACE(step);
        // The step is part of both names: "1.5" loads the pack fonts_1.5x and the font
        // roboto-black-currency-44-1.5x.
        const auto pack = engine::AssetPack::load(assets, std::string("fonts_") + step + "x", &renderer());
        const auto font =
            engine::BitmapFont::fromPack(*pack, std::string("roboto-black-currency-44-") + step + "x");
        for (const std::string& sign : signs) {
            const engine::TextLayout layout = font->layout(sign);
            // One glyph is expected per character, so a shorter list means that the font lacks one
            // of them.
            EXPECT_EQ(layout.glyphs.size(), codePoints(sign))
                << "a character of \"" << sign << "\" is missing";
            for (const auto& placed : layout.glyphs) {
                // An entry in the font is not enough: without a page or a width the glyph would
                // draw nothing.
                EXPECT_NE(placed.glyph->page, nullptr) << sign;
                EXPECT_GT(placed.glyph->width, 0) << sign;
            }
        }
    }
}

// The signs that need a face beyond Roboto and DejaVu, drawn as the star-pack row shows a price.
TEST_F(CurrencyFontTest, PricesInTheRialsAfghaniAndRielDrawTheirSigns) {
    auto fontsPack = engine::AssetPack::load(assets, "fonts_2x", &renderer());
    auto font = std::make_shared<FontPlus>(fontsPack, "roboto-black-currency-44-2x", 0x154C72);
    auto& scene = root().addChild(engine::Entity::create("scene"));
    scene.addChild(engine::Entity::create("bg"))
        .emplace<engine::FillSprite>(engine::Color{255, 255, 255, 255}, 540.0f, 960.0f);
    const std::string amount = "4.99 ";
    // The amount ends in a space, so its width marks where the sign starts and keeps the dark
    // digits out of the measured area.
    const float amountWidth = font->layout(amount).width;
    struct Shown {
        const char* code;
        engine::Rect sign;  // where the sign is drawn, after the amount and its space
    };
    std::vector<Shown> shown;
    // Nine rows at a distance of 100 run from y 40 to 840, inside the 960 high background.
    float y = 40;
    for (const char* code : {"IRR", "OMR", "QAR", "SAR", "YER", "AFN", "KHR", "USD", "EUR"}) {
        auto& text = scene.addChild(engine::Entity::create(code))
                         .emplace<engine::TextSprite>(font, amount + CurrencySignMap::getSign(code));
        // Centres the text on x 270, the middle of the 540 wide background.
        const float left = 270 - text.naturalWidth() / 2;
        text.setXY(left, y);
        shown.push_back(
            {code, {left + amountWidth, y, text.naturalWidth() - amountWidth, text.naturalHeight()}});
        y += 100;
    }
    game.frames(2);
    const auto shot = game.screenshot();
    // Saved before the checks, so the picture is there to look at when one of them fails.
    const auto file = std::filesystem::temp_directory_path() / "plimora-currency-signs.png";
    shot.savePng(file);
    std::cout << "screenshot: " << file << "\n";

    for (const Shown& s : shown) {
        // Red alone tells ink from paper: the text colour 0x154C72 has red 21, the white
        // background 255.
        int ink = 0;
        for (int py = static_cast<int>(s.sign.y); py < static_cast<int>(s.sign.bottom()); ++py)
            for (int px = static_cast<int>(s.sign.x); px < static_cast<int>(s.sign.right()); ++px)
                if (shot.pixel(px, py).r < 160) ++ink;
        EXPECT_GE(ink, 15) << s.code << ": its sign draws next to nothing";
    }
}

}  // namespace
}  // namespace plimora
