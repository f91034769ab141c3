// A small scene that shows the engine at work (sprites, text, particles, a transition) until the
// game's own start-up takes over the application.
#pragma once

#include <filesystem>

namespace engine {
class Application;
}

namespace plimora {

class DemoScene {
  public:
    // Builds the demo under the application's root; assets (fonts, particles) come from assetsDir when
    // its packs are there and are left out when not.
    static void build(engine::Application& app, const std::filesystem::path& assetsDir);
};

}  // namespace plimora
