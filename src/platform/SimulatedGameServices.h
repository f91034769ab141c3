// Desktop game services: a scripted sign-in and a record of unlocked and revealed achievements.
#pragma once

#include <set>

#include "platform/CallLog.h"
#include "platform/GameServices.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"

namespace platform {

class SimulatedGameServices final : public GameServices {
  public:
    SimulatedGameServices(ServiceQueue& queue, GameServicesBehaviour behaviour);

    [[nodiscard]] bool isSupported() override;
    void signIn() override;
    [[nodiscard]] bool isSignedIn() override;
    [[nodiscard]] std::optional<std::string> playerId() override;
    [[nodiscard]] std::optional<std::string> playerName() override;
    void unlockAchievement(const std::string& id) override;
    void revealAchievement(const std::string& id) override;

    GameServicesBehaviour& behaviour() { return behaviour_; }
    [[nodiscard]] const CallLog& calls() const { return calls_; }
    // The player signs out in the store's own app.
    void signOut();
    [[nodiscard]] const std::set<std::string>& unlocked() const { return unlocked_; }
    [[nodiscard]] const std::set<std::string>& revealed() const { return revealed_; }

  private:
    void achievement(const std::string& id, const Reply& reply, std::set<std::string>& into,
                     core::Signal<const std::string&>& done,
                     core::Signal<const std::string&, const std::string&>& failed);

    ServiceQueue& queue_;
    GameServicesBehaviour behaviour_;
    CallLog calls_;
    bool signedIn_ = false;
    bool signingIn_ = false;
    std::set<std::string> unlocked_;
    std::set<std::string> revealed_;
};

}  // namespace platform
