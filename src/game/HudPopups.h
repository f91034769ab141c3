// Plugs the toasts, the encyclopedia and the rate question into the play scene, the top bar and the
// worlds' new-level calls.
#pragma once

namespace plimora {

struct GameSceneHooks;

class HudPopups {
  public:
    HudPopups() = delete;
    static void installInto(GameSceneHooks& hooks);
    // The toasts' queue and poll and a waiting rate question back to a new run.
    static void reset();
};

}  // namespace plimora
