/*
 * Connects the game's ad wrapper to a simulated ad service whose queue is polled before each
 * frame, and resets the wrapper in the destructor body, while the service and its queue still
 * exist. The services are handed over before init().
 */
#include "support/game/SimulatedAds.h"

#include "game/GameContext.h"
#include "liveops/RaveloHeyzap.h"

namespace support {

SimulatedAds::SimulatedAds(HeadlessGame& game, platform::AdsBehaviour behaviour)
    : queue_(game.engine().monotonicClock()), ads_(queue_, behaviour) {
    poll_ = game.app().beforeFrame.connect([this] { queue_.poll(); });
    plimora::RaveloHeyzap::useServices(ads_, "0123456789abcdef0123456789abcdef",
                                       [](const std::string& name, const platform::Json& params) {
                                           plimora::GameContext::services.report(name, params);
                                       });
    plimora::RaveloHeyzap::init();
}

SimulatedAds::~SimulatedAds() { plimora::RaveloHeyzap::reset(); }

}  // namespace support
