// The simulated ad-mediation service for a booted game: its answers come on the game's own monotonic
// clock, delivered before every frame as the platform does, and the game's ad wrapper is started on it.
#pragma once

#include "core/Signal.h"
#include "platform/ServiceBehaviours.h"
#include "platform/ServiceQueue.h"
#include "platform/SimulatedAdMediation.h"
#include "support/HeadlessGame.h"

namespace support {

class SimulatedAds {
  public:
    // Rewarded videos are ready at once, last a second and are watched to the end unless told otherwise.
    explicit SimulatedAds(HeadlessGame& game, platform::AdsBehaviour behaviour = {});
    ~SimulatedAds();
    SimulatedAds(const SimulatedAds&) = delete;
    SimulatedAds& operator=(const SimulatedAds&) = delete;

    [[nodiscard]] platform::SimulatedAdMediation& service() { return ads_; }
    [[nodiscard]] platform::AdKindBehaviour& rewarded() { return ads_.behaviour(platform::AdKind::Rewarded); }

  private:
    platform::ServiceQueue queue_;
    platform::SimulatedAdMediation ads_;
    core::ScopedConnection poll_;
};

}  // namespace support
