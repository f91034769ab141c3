// Plugs the super-creature bar (and its indicators, which fade while a world closes) into the play
// scene, and the activation cut-scenes into the top bar's effect layer.
#pragma once

namespace plimora {

struct GuiHooks;

class SuperCreaturesHud {
  public:
    SuperCreaturesHud() = delete;
    static void installInto(GuiHooks& gui);
};

}  // namespace plimora
