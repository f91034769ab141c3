// Plugs the super-creature bar (and its indicators, which fade while a world closes) into the play
// scene, the activation cut-scenes into the top bar's effect layer, and the super-creature store,
// scrolled to the creature, into the indicators.
#pragma once

namespace plimora {

struct GuiHooks;
struct TopBarHooks;

class SuperCreaturesHud {
  public:
    SuperCreaturesHud() = delete;
    static void installInto(GuiHooks& gui, TopBarHooks& topBarHooks);
    // Back to a new run (tests): the indicators' store hook cleared.
    static void reset();
};

}  // namespace plimora
