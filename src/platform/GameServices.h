// The store's game services: sign-in, the player's id and name, achievements unlocked and revealed by id.
#pragma once

#include <optional>
#include <string>

#include "engine/Signal.h"

namespace platform {

class GameServices {
  public:
    virtual ~GameServices() = default;

    [[nodiscard]] virtual bool isSupported() = 0;
    // Answers signedIn or signInFailed.
    virtual void signIn() = 0;
    [[nodiscard]] virtual bool isSignedIn() = 0;
    // Nothing while signed out.
    [[nodiscard]] virtual std::optional<std::string> playerId() = 0;
    [[nodiscard]] virtual std::optional<std::string> playerName() = 0;
    // Each answers with its pair of signals; while signed out the service refuses with a failure.
    virtual void unlockAchievement(const std::string& id) = 0;
    virtual void revealAchievement(const std::string& id) = 0;

    engine::Signal<> signedIn;
    engine::Signal<std::string> signInFailed;
    engine::Signal<> signedOut;
    engine::Signal<std::string> achievementUnlocked;
    engine::Signal<std::string, std::string> unlockFailed;  // id, reason
    engine::Signal<std::string> achievementRevealed;
    engine::Signal<std::string, std::string> revealFailed;  // id, reason
};

}  // namespace platform
