// One screen of the kit as the player sees it: a button, a text in three tints and a popup over its
// dimmed overlay, drawn headless and written to a PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "additions/FontPlus.h"
#include "common/Button.h"
#include "common/KitFixture.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

class UiKitScreenshotTest : public kit::KitTest {};

TEST_F(UiKitScreenshotTest, ButtonTintedTextsAndPopupOverTheOverlay) {
    const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
    ASSERT_NE(dir, nullptr);
    auto mainPack = engine::AssetPack::load(dir, "2x", &renderer());
    auto fontsPack = engine::AssetPack::load(dir, "fonts_2x", &renderer());
    TexturePackerAssetPack atlas(mainPack, "assets{n}.xml");

    auto& scene = root().addChild(engine::Entity::create("scene"));
    scene.addChild(engine::Entity::create("bg"))
        .emplace<engine::FillSprite>(engine::Color{120, 200, 235, 255}, 540.0f, 960.0f);

    auto& buttonEntity = scene.addChild(engine::Entity::create("button"));
    auto& button =
        buttonEntity.emplace<Button>(atlas.getTexture("not_now"), atlas.getTexture("not_now_pressed"));
    button.setXY(270, 110).centerAnchor();

    const std::uint32_t colours[] = {0xFFFFFF, 0x8144A6, 0xFFD200};
    float y = 200;
    for (const std::uint32_t colour : colours) {
        auto font = std::make_shared<FontPlus>(fontsPack, "luckiest-guy-72-2x", colour);
        auto& text =
            scene.addChild(engine::Entity::create("text")).emplace<engine::TextSprite>(font, "PLIMORA 1.50k");
        text.setXY(270, y).setAnchor(text.naturalWidth() / 2, 0);
        y += 90;
    }

    PopupManager manager(540, 960);
    manager.attach(scene);
    auto popupEntity = engine::Entity::create("popup");
    popupEntity->add(atlas.createSprite("rate_bg"));
    auto& popup = popupEntity->emplace<Popup>("rate", PopupAnimation::tvIn, PopupAnimation::tvOut);
    manager.adopt(std::move(popupEntity));
    popup.widthCenter = 270;
    popup.heightCenter = 730;
    popup.show();
    game.frames(40);
    ASSERT_TRUE(popup.isOpened);

    const auto shot = game.screenshot();
    const auto file = std::filesystem::temp_directory_path() / "plimora-uikit-screen.png";
    shot.savePng(file);
    std::cout << "screenshot: " << file << "\n";

    // Dimmed: the background at the edge is half as bright as the sky colour it was drawn in.
    const auto corner = shot.pixel(5, 940);
    EXPECT_NEAR(corner.r, 60, 3);
    EXPECT_NEAR(corner.g, 100, 3);
    EXPECT_NEAR(corner.b, 118, 3);
    // The popup's picture lies over the overlay at its centre, undimmed.
    const auto centre = shot.pixel(270, 730);
    EXPECT_GT(int{centre.r} + centre.g + centre.b, int{corner.r} + corner.g + corner.b);
}

}  // namespace
}  // namespace plimora
