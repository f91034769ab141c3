// Plugs the level bar, the egg timer bar and the world arrows into the play scene, and points the
// worlds' level-bar update and experience target at the level bar.
#pragma once

namespace plimora {

struct GuiHooks;

class HudBars {
  public:
    HudBars() = delete;
    static void installInto(GuiHooks& gui);
};

}  // namespace plimora
