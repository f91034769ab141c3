// The turn-the-device overlay on the real splash pack: when it shows, how it covers the stage, and the
// one lock to portrait a quarter of a second after it appears, whatever the device reports.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/Log.h"
#include "engine/AssetPack.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/Stage.h"
#include "game/ChangeToPortraitOverlay.h"
#include "game/GameContext.h"
#include "support/HeadlessGame.h"

namespace plimora {
namespace {

using engine::Orientation;

// Each test has its own headless game, but the overlay and the splash pack are reached through
// statics that outlast it. TearDown therefore clears both while the game member still exists.
class ChangeToPortraitOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without the pack.
        ASSERT_NE(dir, nullptr);
        GameContext::splashPack = engine::AssetPack::load(dir, "splash_1x", &game.renderer());
    }
    void TearDown() override {
        ChangeToPortraitOverlay::hide();
        GameContext::resetStatics();
    }

    engine::Stage& stage() { return game.engine().stage(); }
    // Looks only at direct children of the root and adds one for each matching name, so a
    // duplicate overlay shows up as 2.
    int overlaysUnderRoot() {
        int n = 0;
        for (engine::Entity* child : game.root().children())
            n += child->name() == "change_to_portrait_overlay";
        return n;
    }

    support::HeadlessGame game;
};

// The overlay is wanted when the screen is touched and its width is strictly greater than its
// height. The cases run in one game, so update() must also remove the overlay when an upright size
// follows a wide one, and must not add a second when two wide sizes follow each other.
TEST_F(ChangeToPortraitOverlayTest, OnlyATouchScreenWiderThanTallIsAskedToTurn) {
    struct Case {
        int width, height;
        bool touch;
        bool shown;
    };
    const Case cases[] = {
        {960, 540, true, true},    // a phone on its side
        {2000, 1000, true, true},  // a tablet on its side
        {540, 960, true, false},   // a phone upright
        {800, 800, true, false},   // square: not wider than tall
        {960, 540, false, false},  // a desktop window: letterboxed instead
        {540, 960, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.touch ? " touch" : ""));
        stage().resize(c.width, c.height);
        stage().setTouchSupported(c.touch);
        EXPECT_EQ(ChangeToPortraitOverlay::isNeeded(stage()), c.shown);
        EXPECT_EQ(ChangeToPortraitOverlay::update(stage()), c.shown);
        EXPECT_EQ(ChangeToPortraitOverlay::showing() != nullptr, c.shown);
        EXPECT_EQ(overlaysUnderRoot(), c.shown ? 1 : 0) << "never more than one overlay";
        // Laying out again gives the same answer and still one overlay at most.
        EXPECT_EQ(ChangeToPortraitOverlay::update(stage()), c.shown);
        EXPECT_EQ(overlaysUnderRoot(), c.shown ? 1 : 0);
        game.frames(1);
    }
    ChangeToPortraitOverlay::hide();
    ChangeToPortraitOverlay::hide();  // nothing shown: nothing happens
    EXPECT_EQ(overlaysUnderRoot(), 0);
}

TEST_F(ChangeToPortraitOverlayTest, TheFillCoversTheStageAndThePictureFitsItsMiddleOverEverything) {
    // The scene is larger than the stage, so wherever a tap lands it would reach the scene if
    // nothing lay above it.
    auto& scene = game.root()
                      .addChild(engine::Entity::create("scene"))
                      .emplace<engine::FillSprite>(engine::Color{255, 0, 0, 255}, 2000.0f, 2000.0f);
    int scenePresses = 0;
    scene.pointerDown.connect([&](const engine::PointerEvent&) { ++scenePresses; });
    stage().resize(2000, 1000);
    stage().setTouchSupported(true);
    ChangeToPortraitOverlay::show();
    engine::Entity* overlay = ChangeToPortraitOverlay::showing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(game.root().childAt(game.root().childCount() - 1), overlay) << "the last child of the root";
    // The fill comes first and the picture second, so the picture is drawn over the fill.
    ASSERT_EQ(overlay->childCount(), 2u);
    auto* fill = dynamic_cast<engine::FillSprite*>(overlay->childAt(0)->sprite());
    auto* picture = dynamic_cast<engine::ImageSprite*>(overlay->childAt(1)->sprite());
    ASSERT_TRUE(fill && picture);
    EXPECT_EQ(fill->color(), (engine::Color{0x39, 0x2F, 0x3C, 255}));
    EXPECT_FLOAT_EQ(fill->naturalWidth(), 2000);
    EXPECT_FLOAT_EQ(fill->naturalHeight(), 1000);
    const float pw = picture->naturalWidth(), ph = picture->naturalHeight();
    ASSERT_GT(pw, 0);
    // The smaller ratio keeps the whole picture on the stage without distortion. A picture of 500
    // by 400, for example, would get min(4, 2.5) = 2.5 and measure 1250 by 1000.
    EXPECT_FLOAT_EQ(picture->scaleX.get(), std::min(2000 / pw, 1000 / ph));
    EXPECT_FLOAT_EQ(picture->scaleY.get(), picture->scaleX.get());
    EXPECT_FLOAT_EQ(picture->x.get(), 1000);
    EXPECT_FLOAT_EQ(picture->y.get(), 500);
    // Anchored at its own middle and placed at 1000, 500, the picture stays centred at any scale.
    EXPECT_FLOAT_EQ(picture->anchorX.get(), pw / 2);
    EXPECT_FLOAT_EQ(picture->anchorY.get(), ph / 2);
    // The scene under it keeps running but no longer gets the player's touches.
    game.tap({100, 100});
    game.tap({1000, 500});
    EXPECT_EQ(scenePresses, 0);
    ChangeToPortraitOverlay::hide();
    // The same point now reaches the scene, which shows that the count of 0 above came from the
    // overlay and not from a missed tap.
    game.tap({100, 100});
    EXPECT_EQ(scenePresses, 1);
}

// The lock depends on the time since the overlay appeared and on nothing else: not on the size the
// stage has by then, nor on a lock made earlier.
TEST_F(ChangeToPortraitOverlayTest, LocksToPortraitOnceAQuarterSecondAfterShowingWhateverTheDeviceReports) {
    struct Case {
        const char* reported;
        int width, height;
        std::optional<Orientation> lockedBefore;
    };
    const Case cases[] = {
        {"landscape", 960, 540, std::nullopt},
        {"portrait (turned back before the lock)", 540, 960, std::nullopt},
        {"square, no known orientation", 700, 700, std::nullopt},
        {"landscape, locked landscape earlier", 960, 540, Orientation::Landscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        // The lock state lives on in the stage from one case to the next, so it is cleared first
        // and then set as the case asks.
        stage().unlockOrientation();
        if (c.lockedBefore) stage().lockOrientation(*c.lockedBefore);
        stage().resize(960, 540);
        stage().setTouchSupported(true);
        int locks = 0;
        // Connected after the preparation above, so locks counts only what happens from here on.
        // The connection ends with each pass of the loop, before the counter it refers to goes
        // away.
        core::ScopedConnection watch =
            stage().orientationLockChanged.connect([&](std::optional<Orientation>) { ++locks; });
        ASSERT_TRUE(ChangeToPortraitOverlay::update(stage()));
        // The size changes without another update(), so the overlay stays up even when the stage
        // is now upright or square.
        stage().resize(c.width, c.height);
        game.frames(14, 1.0f / 60);  // 0.233 s
        EXPECT_EQ(stage().lockedOrientation(), c.lockedBefore) << "not before a quarter second";
        // 16 frames in all are 0.267 seconds, just past the 0.25 at which the lock is due.
        game.frames(2, 1.0f / 60);
        EXPECT_EQ(stage().lockedOrientation(), Orientation::Portrait);
        EXPECT_EQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), std::string("Portrait PortraitUpsideDown"));
        // Once per overlay, however long it stays.
        stage().unlockOrientation();
        // Two more seconds with the overlay still up: a timer that repeated would lock again and
        // raise the count above 2.
        game.frames(120);
        EXPECT_EQ(stage().lockedOrientation(), std::nullopt);
        EXPECT_EQ(locks, 2) << "the lock and the unlock";
        ChangeToPortraitOverlay::hide();
    }
}

// Each overlay carries its own count, which goes away with it.
TEST_F(ChangeToPortraitOverlayTest, ASecondShowStartsAFreshCountAndHideStopsTheLock) {
    stage().resize(960, 540);
    stage().setTouchSupported(true);
    ChangeToPortraitOverlay::show();
    game.frames(12);  // 0.2 s
    // Kept only to compare addresses; it is not read after the second show() has replaced the
    // overlay.
    engine::Entity* first = ChangeToPortraitOverlay::showing();
    ChangeToPortraitOverlay::show();
    EXPECT_NE(ChangeToPortraitOverlay::showing(), first);
    game.frames(9);  // 0.35 s since the first, 0.15 s since the second
    EXPECT_EQ(stage().lockedOrientation(), std::nullopt);
    // 9 + 6 = 15 frames make 0.25 seconds since the second show(), and the lock is due at exactly
    // that point.
    game.frames(6);
    EXPECT_EQ(stage().lockedOrientation(), Orientation::Portrait);

    // Hidden before its quarter second, an overlay locks nothing.
    stage().unlockOrientation();
    ChangeToPortraitOverlay::show();
    // 5 frames are about 0.08 seconds. The 60 that follow the hide() go well past the quarter
    // second, so a timer left running would be noticed.
    game.frames(5);
    ChangeToPortraitOverlay::hide();
    EXPECT_EQ(ChangeToPortraitOverlay::showing(), nullptr);
    game.frames(60);
    EXPECT_EQ(stage().lockedOrientation(), std::nullopt);
}

// Works without the fixture, because the game needs its own size from the start. It therefore
// loads the pack and clears the statics itself.
TEST(ChangeToPortraitOverlayScreenshot, TheLandscapeOverlay) {
    const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
    ASSERT_NE(dir, nullptr);
    support::HeadlessGame game({.width = 960, .height = 540});
    GameContext::splashPack = engine::AssetPack::load(dir, "splash_1x", &game.renderer());
    game.root()
        .addChild(engine::Entity::create("scene"))
        .emplace<engine::FillSprite>(engine::Color{240, 200, 80, 255}, 960.0f, 540.0f);
    // No touch setting is made here, so this relies on the headless game's stage counting as a
    // touch screen by default.
    ASSERT_TRUE(ChangeToPortraitOverlay::update(game.engine().stage()));
    game.frames(2);
    const auto shot = game.screenshot();
    const auto file = std::filesystem::temp_directory_path() / "plimora-change-to-portrait.png";
    shot.savePng(file);
    std::cout << "screenshot: " << file << "\n";
    // The corners show the overlay's colour, not the scene under it.
    EXPECT_EQ(shot.pixel(2, 2), (engine::Color{0x39, 0x2F, 0x3C, 255}));
    // The third pixel from the right and from the bottom of 960 by 540, the counterpart of 2, 2.
    EXPECT_EQ(shot.pixel(957, 537), (engine::Color{0x39, 0x2F, 0x3C, 255}));
    ChangeToPortraitOverlay::hide();
    GameContext::resetStatics();
}

}  // namespace
}  // namespace plimora
