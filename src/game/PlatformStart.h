// What the entry point starts of the platform before the game runs, and the environment the runner hands
// the start-up: the live-ops SDK's devices, the game's analytics route, the wrappers' services.
#pragma once

#include <filesystem>

#include "game/GameContextSettings.h"
#include "game/Main.h"
#include "liveops/RaveloEnvironment.h"

namespace engine {
class Application;
}

namespace platform {
class Platform;
}

namespace plimora {

class PlatformStart {
  public:
    // What the live-ops SDK reaches of the phone and the engine; both must outlive it.
    [[nodiscard]] static RaveloEnvironment liveOpsEnvironment(platform::Platform& phone,
                                                              engine::Engine& engine);
    // The start-up's environment over a running application and its phone; both must outlive the run.
    // Its platform start, which follows the start-up pass, takes the game's settings in.
    [[nodiscard]] static MainEnvironment environment(platform::Platform& phone, engine::Application& app,
                                                     std::filesystem::path assetsRoot,
                                                     const GameContextSettings& gameSettings);
};

}  // namespace plimora
