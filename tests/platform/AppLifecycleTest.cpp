/*
 * Feeds SDL events and direct calls to AppLifecycle and compares the notifications it sends with
 * the expected ones. The object remembers whether it is active, suspended or exited, so the same
 * event can notify or do nothing depending on what came before. The order of the events is
 * therefore the substance of the test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/AppLifecycle.h"

namespace {

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

SDL_Event plainEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

}  // namespace

TEST(AppLifecycle, SdlEventsBecomeNotificationsOnlyOnRealChanges) {
    platform::AppLifecycle life;
    std::vector<std::string> heard;
    // The connections are declared after the vector they write to, so they are cut before it is
    // destroyed.
    core::ScopedConnection a = life.activated.connect([&] { heard.emplace_back("activate"); });
    core::ScopedConnection d = life.deactivated.connect([&] { heard.emplace_back("deactivate"); });
    core::ScopedConnection s = life.suspended.connect([&] { heard.emplace_back("suspend"); });
    core::ScopedConnection e = life.exiting.connect([&] { heard.emplace_back("exit"); });

    const SDL_Event events[] = {
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // already active: nothing
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),  // twice: once
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // focus reaching a minimised window does not resume it,
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),     // so it is still suspended
        windowEvent(SDL_WINDOWEVENT_RESTORED),
        plainEvent(SDL_APP_WILLENTERBACKGROUND),  // deactivates on the way
        plainEvent(SDL_APP_DIDENTERFOREGROUND),
        windowEvent(SDL_WINDOWEVENT_MOVED),  // not a life-cycle event
        plainEvent(SDL_QUIT),
        windowEvent(SDL_WINDOWEVENT_CLOSE),  // after exit nothing more
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
    };
    for (const auto& event : events) life.handleSdlEvent(event);
    // Thirteen events give eight notifications. Going to the background and quitting each find the
    // app active and so give two, with "deactivate" before "suspend" or "exit".
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "suspend", "activate", "deactivate", "suspend",
                                               "activate", "deactivate", "exit"}));
    EXPECT_TRUE(life.hasExited());
    EXPECT_FALSE(life.active());
}

TEST(AppLifecycle, TestsFireTheSameNotificationsDirectly) {
    platform::AppLifecycle life;
    int deactivations = 0;
    int exits = 0;
    core::ScopedConnection d = life.deactivated.connect([&] { ++deactivations; });
    core::ScopedConnection e = life.exiting.connect([&] { ++exits; });
    life.deactivate();
    life.activate();
    life.exit();
    life.exit();
    // The second deactivation comes from exit(), because activate() had made the app active again.
    // The repeated exit() adds nothing.
    EXPECT_EQ(deactivations, 2);
    EXPECT_EQ(exits, 1);
}
