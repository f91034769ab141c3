// The store's game services: sign-in, the player's id and name, achievements unlocked and revealed by id.
#pragma once

#include <optional>
#include <string>

#include "core/Signal.h"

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

    core::Signal<> signedIn;
    core::Signal<const std::string&> signInFailed;
    core::Signal<> signedOut;
    core::Signal<const std::string&> achievementUnlocked;
    core::Signal<const std::string&, const std::string&> unlockFailed;  // id, reason
    core::Signal<const std::string&> achievementRevealed;
    core::Signal<const std::string&, const std::string&> revealFailed;  // id, reason
};

}  // namespace platform
