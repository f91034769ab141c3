// Plugs the super-creature bar (and its indicators, which fade while a world closes) into the play
// scene, and the activation cut-scenes into the top bar's effect layer.
#pragma once

namespace plimora {

struct GameSceneHooks;
struct GuiHooks;

class SuperCreaturesHud {
  public:
    SuperCreaturesHud() = delete;
    static void installInto(GameSceneHooks& sceneHooks, GuiHooks& guiHooks);
};

}  // namespace plimora
