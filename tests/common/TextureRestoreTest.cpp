// Losing the GPU context and getting a new one brings back every texture the kit relies on, pixel for
// pixel, without any pack being loaded again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/KitFixture.h"
#include "engine/DrawingSurface.h"
#include "engine/Entity.h"
#include "engine/RenderError.h"
#include "engine/RenderTexture.h"
#include "engine/TextSprite.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

class TextureRestoreTest : public kit::KitTest {
  protected:
    static std::filesystem::path assets() {
        const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
        return dir ? dir : "";
    }
};

TEST_F(TextureRestoreTest, AtlasPagesFontPagesAndSavedPicturesComeBackAfterAContextLoss) {
    ASSERT_TRUE(std::filesystem::exists(assets() / "1x")) << "generated assets missing under " << assets();
    auto mainPack = engine::AssetPack::load(assets(), "1x", &renderer());
    auto fontsPack = engine::AssetPack::load(assets(), "fonts_1x", &renderer());
    TexturePackerAssetPack atlas(mainPack, "assets{n}.xml");
    ASSERT_GE(atlas.libraries().size(), 2u);

    std::vector<std::shared_ptr<FontPlus>> fonts;
    const std::uint32_t colours[] = {0xFFFFFF, 0x8144A6, 0xFFD200};
    std::size_t i = 0;
    for (const auto& name : fontsPack->fileNames()) {
        if (!name.ends_with(".fnt")) continue;
        fonts.push_back(
            std::make_shared<FontPlus>(fontsPack, name.substr(0, name.size() - 4), colours[i++ % 3]));
    }
    ASSERT_GE(fonts.size(), 10u);

    // A picture composed at run time and saved by its owner, and a tint (which registers itself).
    auto composed = renderer().createRenderTexture(60, 40);
    composed->surface().drawTexture(*atlas.getTexture("star"), 3, 2);
    composed->surface().fillRect({20, 200, 90, 160}, 30, 10, 20, 20);
    renderer().saveTexture(*composed);
    auto tinted = Helpers::getTintedTexture(*atlas.getTexture("Top_bar"), 0x33CC66);

    std::map<const engine::Texture*, engine::Image> before;
    std::vector<engine::TexturePtr> all;
    for (const auto& library : atlas.libraries()) all.push_back(library->page());
    for (const auto& font : fonts) {
        for (const auto& [id, page] : font->pages()) all.push_back(page);
    }
    all.push_back(composed);
    all.push_back(tinted);
    for (const auto& t : all) {
        ASSERT_TRUE(renderer().isRestorable(*t));
        before[t.get()] = renderer().readPixels(*t);
    }
    // The page must really hold pictures, or the comparison below proves nothing.
    const auto& firstPage = before[atlas.libraries().front()->page().get()];
    int opaque = 0;
    for (int y = 0; y < firstPage.height(); y += 7)
        for (int x = 0; x < firstPage.width(); x += 7) opaque += firstPage.pixel(x, y).a > 0 ? 1 : 0;
    EXPECT_GT(opaque, 10);

    // Text drawn with the fonts, to compare after the loss.
    auto text = engine::Entity::create("text");
    text->emplace<engine::TextSprite>(fonts[1], "Plimora 123");
    const auto drawText = [&] {
        auto target = renderer().createRenderTexture(200, 60);
        target->surface().drawEntity(*text);
        return renderer().readPixels(*target);
    };
    const engine::Image textBefore = drawText();
    const auto starBefore = atlas.getTexture("star");

    const std::size_t texturesBefore = renderer().textureCount();
    int restored = 0;
    renderer().contextRestored.connect([&] { ++restored; });
    renderer().loseContext();
    EXPECT_FALSE(renderer().canRender());
    EXPECT_THROW((void)renderer().readPixels(*composed), engine::RenderError);
    renderer().restoreContext();
    ASSERT_TRUE(renderer().canRender());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(renderer().textureCount(), texturesBefore) << "nothing was loaded again";

    for (const auto& t : all) {
        EXPECT_TRUE(renderer().readPixels(*t) == before[t.get()]) << "texture " << t->id() << " differs";
    }
    // Lookups answer the same texture objects, and text drawn with the restored pages looks as it did.
    EXPECT_EQ(atlas.getTexture("star"), starBefore);
    const engine::Image textAfter = drawText();
    EXPECT_TRUE(textAfter == textBefore);
    int inked = 0;
    for (int y = 0; y < textAfter.height(); ++y)
        for (int x = 0; x < textAfter.width(); ++x) inked += textAfter.pixel(x, y).a > 0 ? 1 : 0;
    EXPECT_GT(inked, 50) << "the text really drew";
}

TEST_F(TextureRestoreTest, SmallSavedTexturesKeepACopyOfTheirOwnSize) {
    // The copy is read from the render texture itself, never through a larger back buffer, so it is the
    // root's size and uploads back exactly.
    auto small = renderer().createRenderTexture(10, 6);
    small->surface().fillRect({250, 20, 30, 255}, 2, 1, 5, 3);
    renderer().saveTexture(*small);
    renderer().saveTexture(*small);  // a second save replaces the first copy
    ASSERT_NE(small->root()->copy(), nullptr);
    EXPECT_EQ(small->root()->copy()->width(), 10);
    EXPECT_EQ(small->root()->copy()->height(), 6);
    const auto before = renderer().readPixels(*small);
    renderer().resetContext();
    EXPECT_TRUE(renderer().readPixels(*small) == before);
    EXPECT_EQ(before.pixel(3, 2), (engine::Color{250, 20, 30, 255}));
    EXPECT_EQ(before.pixel(0, 0).a, 0);
}

TEST_F(TextureRestoreTest, AnUnsavedRenderTextureDrawsNothingButBreaksNothing) {
    auto unsaved = renderer().createRenderTexture(8, 8);
    unsaved->surface().fillRect({255, 0, 0, 255}, 0, 0, 8, 8);
    EXPECT_FALSE(renderer().isRestorable(*unsaved));
    renderer().resetContext();
    const auto pixels = renderer().readPixels(*unsaved);
    EXPECT_EQ(pixels.width(), 8);
    auto target = renderer().createRenderTexture(8, 8);
    target->surface().drawTexture(*unsaved, 0, 0);
    target->surface().fillRect({0, 0, 255, 255}, 0, 0, 4, 4);
    EXPECT_EQ(renderer().readPixels(*target).pixel(1, 1), (engine::Color{0, 0, 255, 255}));
}

}  // namespace
}  // namespace plimora
