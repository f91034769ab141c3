#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/Timers.h"

namespace {

using engine::Entity;

TEST(HeadlessGameTest, TapsASpriteAtDesignCoordinates) {
    support::HeadlessGame game({.width = 200, .height = 300});
    EXPECT_EQ(game.engine().stage().width(), 200);
    EXPECT_EQ(game.engine().stage().height(), 300);
    auto& button = game.root().addChild(Entity::create("button"));
    auto& sprite = button.emplace<engine::FillSprite>(engine::Color{0, 255, 0, 255}, 40, 20);
    sprite.setXY(50, 100);
    std::vector<std::string> events;
    sprite.pointerDown.connect([&](const engine::PointerEvent& e) { events.push_back("down " + std::to_string(int(e.viewX))); });
    sprite.pointerUp.connect([&](const engine::PointerEvent&) { events.push_back("up"); });

    game.tap({60, 110});
    game.tap({10, 10});  // misses
    game.setDesignMapping(0.5f, {40, 90});
    game.tap({40, 20});  // design (40, 20) -> view (60, 100)
    EXPECT_EQ(events, (std::vector<std::string>{"down 60", "up", "down 60", "up"}));
    EXPECT_EQ(&game.require("button"), &button);
    EXPECT_EQ(game.find("nothing"), nullptr);
}

TEST(HeadlessGameTest, FramesMoveBothClocksAndTheBackgroundStopsUpdates) {
    support::HeadlessGame game;
    const double wall = game.wallClock().seconds();
    int fired = 0;
    auto timer = game.engine().timers().delayedCall(std::chrono::milliseconds(1000), [&] { ++fired; });
    game.advanceSeconds(0.5);
    EXPECT_NEAR(game.engine().frameClock().seconds(), 0.5, 1e-4);
    EXPECT_NEAR(game.wallClock().seconds() - wall, 0.5, 1e-3);
    EXPECT_EQ(fired, 0);

    int deactivated = 0;
    game.app().deactivated.connect([&] { ++deactivated; });
    game.app().setBackground(true);
    game.frames(10);
    EXPECT_NEAR(game.engine().frameClock().seconds(), 0.5, 1e-4) << "no updates in the background";
    game.advanceWall(std::chrono::milliseconds(600));
    EXPECT_EQ(fired, 1) << "wall-clock timers still run";
    game.app().setBackground(false);
    EXPECT_EQ(deactivated, 1);

    int backs = 0;
    game.engine().pointer().backPressed.connect([&] { ++backs; });
    game.back();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(std::filesystem::is_directory(game.dataDir()));
}

TEST(HeadlessGameTest, ScreenshotShowsTheTree) {
    support::HeadlessGame game({.width = 40, .height = 30});
    game.root().addChild(Entity::create("box")).emplace<engine::FillSprite>(engine::Color{255, 0, 0, 255}, 10, 10).setXY(5, 5);
    game.frames(1);
    const auto shot = game.screenshot();
    EXPECT_EQ(shot.width(), 40);
    EXPECT_EQ(shot.height(), 30);
    EXPECT_EQ(shot.pixel(6, 6), (engine::Color{255, 0, 0, 255}));
    EXPECT_EQ(shot.pixel(20, 20), (engine::Color{0, 0, 0, 255}));
    int exiting = 0;
    game.app().exiting.connect([&] { ++exiting; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    game.app().handleEvent(quit);
    EXPECT_EQ(exiting, 1);
    EXPECT_TRUE(game.app().quitRequested());
}

}  // namespace
