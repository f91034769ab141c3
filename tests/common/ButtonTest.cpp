/*
 * Checks how a Button turns touches into presses, clicks, pictures and sounds. Each test builds
 * its button at (100, 100) with a 100 by 50 picture, so (150, 120) lies over it and (400, 400)
 * lies off it, and a listener in the fixture counts the clicks. Much depends on timing: events
 * submitted straight to the pointer wait for the next frame, and a frame between two events can
 * change the outcome. The sound tests also set static members of Button and GameContext, which
 * outlive a test and are put back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Button.h"
#include "common/KitFixture.h"
#include "engine/Entity.h"
#include "engine/SoundSystem.h"
#include "game/GameContext.h"

namespace plimora {
namespace {

class ButtonTest : public kit::KitTest {
  protected:
    void SetUp() override {
        kit::KitTest::SetUp();
        up = texture(100, 50);
        down = texture(100, 50);
        hover = texture(100, 50);
    }

    // Pictures left out are passed on as null. The entity is moved into the root's tree, so the
    // returned reference is good only while the entity lives there.
    Button& make(engine::TexturePtr downTexture = nullptr, engine::TexturePtr hoverTexture = nullptr) {
        auto e = engine::Entity::create("button");
        auto& b = e->emplace<Button>(up, std::move(downTexture), std::move(hoverTexture));
        b.setXY(100, 100);
        root().addChild(std::move(e));
        b.clicked.connect([this](engine::Entity* entity) {
            ++clicks;
            clickedEntity = entity;
        });
        game.frames(1);  // starts the button
        return b;
    }

    // Three separate textures of equal size, so comparing pointers tells which picture is showing.
    engine::TexturePtr up, down, hover;
    int clicks = 0;
    engine::Entity* clickedEntity = nullptr;
};

TEST_F(ButtonTest, ClicksInTheUpdateAfterTheRelease) {
    Button& b = make();
    game.press({150, 120});
    EXPECT_TRUE(b.isDown.get());
    // Goes straight to the pointer without running a frame, which lets the count be checked
    // between the release and the update.
    engine().pointer().submitTouchUp(0, 150, 120);
    EXPECT_EQ(clicks, 0) << "the release is noticed by the next update";
    game.frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedEntity, b.owner());
    EXPECT_FALSE(b.isDown.get());
    // Further frames show that one release gives one click, not one per frame.
    game.frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ShowsThePressedPictureOnlyWhileOverIt) {
    Button& b = make(down);
    game.press({150, 120});
    EXPECT_EQ(b.texture(), down);
    game.moveTo({400, 400});
    game.frames(1);
    EXPECT_EQ(b.texture(), up) << "leaving takes effect one update later";
    game.moveTo({150, 120});
    EXPECT_EQ(b.texture(), down);
    game.release({150, 120});
    EXPECT_EQ(clicks, 1) << "dragging off and back still clicks";
    EXPECT_EQ(b.texture(), up);
}

// The frame between the move and the release is what makes the leave count. The next test makes
// the same moves without it and gets a click.
TEST_F(ButtonTest, DraggingOffAndReleasingThereDoesNotClick) {
    Button& b = make(down, hover);
    game.press({150, 120});
    game.moveTo({400, 400});
    game.frames(1);
    game.release({400, 400});
    game.frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.texture(), up);
}

TEST_F(ButtonTest, DragOffAndReleaseWithinOneFrameStillClicks) {
    Button& b = make(nullptr, hover);
    game.press({150, 120});
    // Both events are submitted before any frame runs, so a single update meets the move and the
    // release together.
    engine().pointer().submitTouchMove(0, 400, 400);
    engine().pointer().submitTouchUp(0, 400, 400);
    game.frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b.isHover.get()) << "the pending leave was dropped by the release";
    EXPECT_EQ(b.texture(), hover);
}

TEST_F(ButtonTest, DisabledButtonsNeverPress) {
    Button& b = make(down);
    b.disable();
    EXPECT_FLOAT_EQ(b.alpha.get(), 0.2f);
    game.tap({150, 120});
    game.frames(1);
    EXPECT_EQ(clicks, 0);
    b.enable();
    EXPECT_FLOAT_EQ(b.alpha.get(), 1.0f);
    game.press({150, 120});
    // Without a press in progress here, the zero clicks at the end would prove nothing about
    // disabling.
    ASSERT_TRUE(b.isDown.get());
    b.disable();
    game.frames(1);
    EXPECT_FALSE(b.isDown.get());
    game.release({150, 120});
    game.frames(1);
    EXPECT_EQ(clicks, 0) << "disabling a pressed button ends the press without a click";
}

TEST_F(ButtonTest, TextureSettersShowWhatIsShowing) {
    Button& b = make(down);
    const auto otherUp = texture(10, 10);
    b.setUpTexture(otherUp);
    EXPECT_EQ(b.texture(), otherUp);
    // The new picture is only 10 by 10, so the touch moves to (105, 105), close to the button's
    // corner.
    game.press({105, 105});
    const auto otherDown = texture(10, 10);
    b.setDownTexture(otherDown);
    EXPECT_EQ(b.texture(), otherDown);
    game.release({105, 105});
}

TEST_F(ButtonTest, AClickListenerMayDisposeTheButton) {
    Button& b = make(nullptr, hover);
    // Connected after the fixture's listener and run from within the click itself. The checks
    // after the tap use the count and the tree, not b, whose entity has been disposed.
    b.clicked.connect([](engine::Entity* e) { e->dispose(); });
    game.tap({150, 120});
    game.frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(root().findChild("button"), nullptr);
}

TEST_F(ButtonTest, PressSoundGoesToTheSoundPlayerHook) {
    // The hook is static, so one left behind by an earlier test would spoil the silent first tap.
    ASSERT_FALSE(Button::soundPlayer);
    Button& b = make();
    b.setSounds("button_click", "button_release");
    game.tap({150, 120});  // no hook: silent, and nothing breaks
    std::vector<std::string> played;
    Button::soundPlayer = [&played](const std::string& name) { played.push_back(name); };
    game.tap({150, 120});
    b.setSounds("");
    game.tap({150, 120});
    // The hook holds a reference to the local list, so it must be cleared before the test returns.
    Button::soundPlayer = nullptr;
    // Of three taps only the second is recorded: the first had no hook and the third had an empty
    // sound name. All three still click.
    EXPECT_EQ(played, std::vector<std::string>{"button_click"}) << "once, on the press; never the release";
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, PressSoundGoesThroughTheGameContextWhenThereIsOne) {
    engine::SoundSystem* sounds = &engine::SoundSystem::current();
    Button& b = make();
    b.setSounds("button_click");
    // Before the game context exists a press is silent, and nothing breaks.
    ASSERT_EQ(GameContext::current(), nullptr);
    // Drops earlier requests, so the empty check below speaks for this tap alone.
    sounds->clearRequests();
    game.tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sounds->requests().empty());

    const char* assets = std::getenv("PLIMORA_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    // Declared outside the block so that it outlives the context, which holds a pointer to it.
    auto viewport = engine::Entity::create("view");
    {
        GameContext ctx(viewport.get());
        GameContext::soundsPack = engine::AssetPack::load(assets, "sounds");
        GameContext::isSoundsPackLoaded = true;
        GameContext::gameState = {{"isSfxOn", false}};
        game.tap({150, 120});
        EXPECT_TRUE(sounds->requests().empty()) << "sound effects switched off";
        GameContext::gameState = {{"isSfxOn", true}};
        game.tap({150, 120});
        // Must stop the test on failure, because the next line reads the first request.
        ASSERT_EQ(sounds->requests().size(), 1u);
        EXPECT_NE(sounds->requests()[0].sound.find("button_click"), std::string::npos);
        // A button without a press sound is silent.
        b.setSounds(std::nullopt);
        game.tap({150, 120});
        EXPECT_EQ(sounds->requests().size(), 1u);
    }
    // These statics are not tied to the block above, so they are reset by hand to keep later tests
    // from seeing them.
    GameContext::soundsPack.reset();
    GameContext::isSoundsPackLoaded = false;
    GameContext::gameState = nullptr;
    GameContext::popupManager.reset();
    // One tap before the context and three within it: sound on, off or unset, each tap clicks.
    EXPECT_EQ(clicks, 4);
}

}  // namespace
}  // namespace plimora
