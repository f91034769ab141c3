// The desktop's stand-in for an ad network's own full-screen view: while a simulated ad runs, the screen
// says "Ad" and counts the seconds down, instead of the empty root the game leaves while its view is off.
#pragma once

#include <filesystem>
#include <memory>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/Entity.h"

namespace engine {
class BitmapFont;
class Engine;
class Renderer;
}  // namespace engine

namespace platform {
class SimulatedAdMediation;
}

namespace plimora {

class SimulatedAdScreen {
  public:
    // From then on every ad the service shows puts the screen on top of the root until the ad ends. The
    // service and the engine must outlive the screen (reset() ends it). Its font comes from the generated
    // font pack under assetsRoot; without it the screen still covers the game, and the error is logged.
    static void install(engine::Engine& engine, engine::Renderer& renderer,
                        platform::SimulatedAdMediation& ads, const std::filesystem::path& assetsRoot);
    static void reset();

    static constexpr const char* kEntityName = "simulated_ad_screen";
    static constexpr const char* kTitleName = "simulated_ad_title";
    static constexpr const char* kCountdownName = "simulated_ad_countdown";

  private:
    static void show(engine::Engine& engine, platform::SimulatedAdMediation& ads);

    struct Values {
        core::ScopedConnection shown;
        core::Handle<engine::Entity> screen;
        std::shared_ptr<const engine::BitmapFont> font;
    };
    static inline Values values_;
};

}  // namespace plimora
