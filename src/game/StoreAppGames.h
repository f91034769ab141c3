// The game's access to the store's game services: sign-in, the signed-in player's id and name, and
// the store's achievements, with their results as three Boolean signals.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/Signal.h"
#include "platform/GameServices.h"

namespace engine {
class Timers;
}

namespace plimora {

class StoreAppGames {
  public:
    // A sign-in ended: true on success; false on failure, on a device without the services, and when
    // the service has not answered within the time-out. One sign-in ends once: an answer after the
    // time-out changes the service's state (isSignedIn) but emits nothing.
    static inline core::Signal<bool> signedIn;
    static inline core::Signal<bool> revealedAchievement;
    static inline core::Signal<bool> unlockedAchievement;
    // Set by init when the device offers the services.
    static inline platform::GameServices* instance = nullptr;

    // The device's game services, and the timers and time-out (a setting) that bound the wait for a
    // sign-in's answer; handed over by the app before init.
    static void useServices(platform::GameServices& service, engine::Timers& timers,
                            std::chrono::milliseconds signInTimeout);
    // Takes the service when the device supports it and listens to its results; without it the wrapper
    // stays inert.
    static void init();
    static void reset();

    // Without the services, emits signedIn(false) before it returns. A sign-in asked for while one is
    // waiting joins it.
    static void signIn();
    // Connects `answer` once to signedIn, then signs in: the answer is not lost when it comes at once.
    static void signInThen(std::function<void(bool)> answer);
    [[nodiscard]] static bool isSignedIn();
    // Dropped while signed out; nothing is kept for a later sign-in.
    static void unlockAchievement(const std::string& id);
    static void revealAchievement(const std::string& id);
    [[nodiscard]] static std::optional<std::string> getPlayerId();
    [[nodiscard]] static std::optional<std::string> getPlayerName();

    static void onSignedIn();
    static void onSignInFailed(const std::string& reason);
    static void onSignedOut();
    static void onUnlockedAchievement(const std::string& id);
    static void onUnlockAchievementFailed(const std::string& id, const std::string& reason);
    static void onRevaledAchievement(const std::string& id);
    static void onRevealAchievementFailed(const std::string& id, const std::string& reason);
    // Failures are neither logged nor reported.
    static void onGamesError(const std::string& reason);

  private:
    // Ends the waiting sign-in, if one waits, with the outcome.
    static void endSignIn(bool ok);
};

}  // namespace plimora
