// Plugs the toasts, the encyclopedia and the rate question into the top bar and the achievements.
#pragma once

namespace plimora {

class HudPopups {
  public:
    HudPopups() = delete;
    static void installInto();
    // The toasts' queue and poll and a waiting rate question back to a new run.
    static void reset();
};

}  // namespace plimora
