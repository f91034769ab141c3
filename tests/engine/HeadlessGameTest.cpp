/*
 * Drives a whole game from the outside and checks what listeners, clocks and screenshots report.
 * Input goes in as taps and frames from the helper class or as hand-built SDL events passed to the
 * application's handleEvent. Results come back as text logs and counters filled by signal
 * listeners. Each test builds its own game, but within a test the steps build on one another: a
 * timer, a suspended life cycle or a pressed pointer carries over to the next step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/Timers.h"
#include "support/HeadlessGame.h"

namespace {

using engine::Entity;

TEST(HeadlessGameTest, TapsASpriteAtDesignCoordinates) {
    support::HeadlessGame game({.width = 200, .height = 300});
    EXPECT_EQ(game.engine().stage().width(), 200);
    EXPECT_EQ(game.engine().stage().height(), 300);
    auto& button = game.root().addChild(Entity::create("button"));
    // With the position set below, the sprite covers x from 50 to 90 and y from 100 to 120.
    auto& sprite = button.emplace<engine::FillSprite>(engine::Color{0, 255, 0, 255}, 40, 20);
    sprite.setXY(50, 100);
    std::vector<std::string> events;
    sprite.pointerDown.connect(
        [&](const engine::PointerEvent& e) { events.push_back("down " + std::to_string(int(e.viewX))); });
    sprite.pointerUp.connect([&](const engine::PointerEvent&) { events.emplace_back("up"); });

    game.tap({60, 110});
    game.tap({10, 10});  // misses
    // A design point is scaled and then shifted: x is 40 * 0.5 + 40 = 60 and y is 20 * 0.5 + 90 =
    // 100. That y is the sprite's top edge, which counts as a hit.
    game.setDesignMapping(0.5f, {40, 90});
    game.tap({40, 20});  // design (40, 20) -> view (60, 100)
    EXPECT_EQ(events, (std::vector<std::string>{"down 60", "up", "down 60", "up"}));
    EXPECT_EQ(&game.require("button"), &button);
    EXPECT_EQ(game.find("nothing"), nullptr);
}

TEST(HeadlessGameTest, FramesMoveBothClocksAndTheBackgroundStopsUpdates) {
    support::HeadlessGame game;
    // Only the difference from this reading is compared, so the clock's starting value does not
    // matter.
    const double wall = game.wallClock().seconds();
    int fired = 0;
    auto timer = game.engine().timers().delayedCall(std::chrono::milliseconds(1000), [&] { ++fired; });
    game.advanceSeconds(0.5);
    EXPECT_NEAR(game.engine().frameClock().seconds(), 0.5, 1e-4);
    EXPECT_NEAR(game.wallClock().seconds() - wall, 0.5, 1e-3);
    EXPECT_EQ(fired, 0);

    int deactivated = 0;
    game.lifecycle().deactivated.connect([&] { ++deactivated; });
    game.lifecycle().suspend();
    game.frames(10);
    EXPECT_NEAR(game.engine().frameClock().seconds(), 0.5, 1e-4) << "no updates in the background";
    // The 0.5 s from before and these 0.6 s pass the 1 s delay, although the frame clock has stood
    // still at 0.5 since the suspension.
    game.advanceTime(std::chrono::milliseconds(600));
    EXPECT_EQ(fired, 1) << "timers still run on real elapsed time";
    game.lifecycle().activate();
    EXPECT_FALSE(game.app().inBackground());
    EXPECT_EQ(deactivated, 1);

    int backs = 0;
    game.engine().pointer().backPressed.connect([&] { ++backs; });
    game.back();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(std::filesystem::is_directory(game.dataDir()));
}

TEST(HeadlessGameTest, ScreenshotShowsTheTree) {
    support::HeadlessGame game({.width = 40, .height = 30});
    game.root()
        .addChild(Entity::create("box"))
        .emplace<engine::FillSprite>(engine::Color{255, 0, 0, 255}, 10, 10)
        .setXY(5, 5);
    game.frames(1);
    const auto shot = game.screenshot();
    EXPECT_EQ(shot.width(), 40);
    EXPECT_EQ(shot.height(), 30);
    // The box covers 5 to 15 on both axes, so (6, 6) lies inside it and (20, 20) shows the opaque
    // black background.
    EXPECT_EQ(shot.pixel(6, 6), (engine::Color{255, 0, 0, 255}));
    EXPECT_EQ(shot.pixel(20, 20), (engine::Color{0, 0, 0, 255}));
    int exiting = 0;
    game.lifecycle().exiting.connect([&] { ++exiting; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // One quit event has two effects: it emits exiting and leaves a request that can be read
    // afterwards.
    game.app().handleEvent(quit);
    EXPECT_EQ(exiting, 1);
    EXPECT_TRUE(game.app().quitRequested());
}

}  // namespace

namespace {

// One row of the event table: the event to send and the complete text the listeners must log for
// it.
struct EventCase {
    const char* name;
    SDL_Event event;
    const char* expected;
};

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the type decides which member may be filled. Motion has its own
    // layout, while press and release share the button one and also need to say which button it
    // was.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels. On the 100 x 200 stage used
// below, (0.5, 0.25) becomes (50, 50). The id 3 turns up in the log as "touch3".
SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// Window events all share one SDL type; the actual kind sits in the nested event field.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(HeadlessGameTest, SdlEventsBecomeInputAndLifeCycleSignals) {
    support::HeadlessGame game({.width = 100, .height = 200});
    std::string log;
    auto& pointer = game.engine().pointer();
    pointer.down.connect([&](const engine::PointerEvent& e) {
        log += "down(" + std::to_string(int(e.viewX)) + "," + std::to_string(int(e.viewY)) + ")";
    });
    pointer.move.connect([&](const engine::PointerEvent&) { log += "move"; });
    pointer.up.connect([&](const engine::PointerEvent&) { log += "up"; });
    pointer.touchDown.connect([&](const engine::Pointer::TouchPoint& t) {
        log += "touch" + std::to_string(t.id) + "(" + std::to_string(int(t.viewX)) + "," +
               std::to_string(int(t.viewY)) + ")";
    });
    pointer.backPressed.connect([&] { log += "back"; });
    game.lifecycle().activated.connect([&] { log += "activated"; });
    game.lifecycle().deactivated.connect([&] { log += "deactivated"; });
    int seen = 0;
    // Counts raw events, including those that produce no signal, such as an ordinary key.
    game.app().sdlEvent.connect([&](const SDL_Event&) { ++seen; });

    // The rows run in sequence against the same game, so their order matters: the release needs
    // the press before it, and restoring needs the window to be minimised.
    const EventCase cases[] = {
        {"mouse press", mouse(SDL_MOUSEBUTTONDOWN, 10, 20), "down(10,20)"},
        {"mouse move", mouse(SDL_MOUSEMOTION, 11, 21), "move"},
        {"mouse release", mouse(SDL_MOUSEBUTTONUP, 11, 21), "up"},
        {"finger in stage fractions", finger(SDL_FINGERDOWN, 0.5f, 0.25f), "down(50,50)touch3(50,50)"},
        {"finger up", finger(SDL_FINGERUP, 0.5f, 0.25f), "up"},
        {"escape is the back key", key(SDLK_ESCAPE), "back"},
        {"android back key", key(SDLK_AC_BACK), "back"},
        {"other keys do nothing", key(SDLK_a), ""},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), "deactivated"},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), "activated"},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        game.app().handleEvent(c.event);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(seen, ++count) << "every event is passed on first";
    }
    game.app().handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(game.app().inBackground());
    const double before = game.engine().frameClock().seconds();
    game.frames(3);
    // Compared exactly, without a tolerance, because the clock must not move at all.
    EXPECT_EQ(game.engine().frameClock().seconds(), before) << "no updates while in the background";
}

// Timers must follow elapsed time, not the calendar. The two clock jumps would stall or fire them
// if due times were kept as calendar times.
TEST(HeadlessGameTest, SettingTheCalendarClockNeitherStallsNorFiresTimers) {
    using namespace std::chrono_literals;
    support::HeadlessGame game;
    const double wallStart = game.wallClock().seconds();
    int calls = 0, ticks = 0;
    game.engine().timers().delayedCall(1000ms, [&] { ++calls; });
    game.engine().timers().repeating(500ms, [&] { ++ticks; });

    game.advanceSeconds(0.25);
    game.wallClock().advance(-24h);  // the player sets the device's clock back a day
    game.advanceSeconds(0.5);        // 0.75 s of real time
    // At 0.75 s the repeating timer has passed 0.5 s once, and the single call is not due before 1
    // s.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(calls, 0);
    // This step crosses 1 s, where the second tick and the single call both fall due.
    game.advanceSeconds(0.5);  // 1.25 s
    EXPECT_EQ(ticks, 2) << "a clock set back stalls nothing";
    EXPECT_EQ(calls, 1);

    game.wallClock().advance(48h);  // and forward, a day past where it was
    game.frames(1);
    EXPECT_EQ(ticks, 2) << "a clock set forward fires nothing early";
    game.advanceSeconds(0.5);  // 1.77 s
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(calls, 1);
    // The jumps of -24 h and +48 h leave 24 h. Added to that is the time from the frames: 0.25 +
    // 0.5 + 0.5 s, one frame of about 0.02 s, and 0.5 s more.
    EXPECT_NEAR(game.wallClock().seconds() - wallStart, 24 * 3600 + 1.77, 0.01) << "frames still move it";
}

TEST(HeadlessGameTest, TheApplicationFollowsTheOneLifeCycle) {
    support::HeadlessGame game;
    std::string log;
    game.lifecycle().activated.connect([&] { log += "activated "; });
    game.lifecycle().deactivated.connect([&] { log += "deactivated "; });
    game.lifecycle().suspended.connect([&] { log += "suspended "; });
    game.lifecycle().exiting.connect([&] { log += "exiting "; });
    // Hides the helper function of the same name inside this test. It takes SDL's enum, and the
    // cast is needed because the event stores the kind in a single byte.
    const auto window = [](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    };

    game.app().handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(game.app().inBackground());
    game.app().handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // focus reaches the minimised window
    EXPECT_TRUE(game.app().inBackground()) << "focus alone does not bring the app back";
    EXPECT_TRUE(game.lifecycle().isSuspended());
    game.app().handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(game.app().inBackground());
    game.app().handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(game.app().inBackground()) << "an app without focus is still on screen";
    game.app().handleEvent(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(game.app().quitRequested()) << "closing the window ends the run";
    // Minimising both deactivates and suspends, while losing focus only deactivates. The focus
    // event sent to the minimised window leaves no entry.
    EXPECT_EQ(log, "deactivated suspended activated deactivated exiting ");
}

TEST(HeadlessGameTest, TheStagesOrientationLockReachesSdl) {
    support::HeadlessGame game;
    const auto allowed = [] {
        // SDL_GetHint returns null for a hint that is not set, and a std::string must not be built
        // from null.
        return std::string(SDL_GetHint(SDL_HINT_ORIENTATIONS) ? SDL_GetHint(SDL_HINT_ORIENTATIONS) : "");
    };
    game.engine().stage().lockOrientation(engine::Orientation::Portrait);
    EXPECT_EQ(allowed(), "Portrait PortraitUpsideDown");
    game.engine().stage().lockOrientation(engine::Orientation::Landscape);
    EXPECT_EQ(allowed(), "LandscapeLeft LandscapeRight");
    // Unlocking names all four orientations in the hint instead of leaving the last lock in place.
    game.engine().stage().unlockOrientation();
    EXPECT_EQ(allowed(), "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown");
}

}  // namespace
