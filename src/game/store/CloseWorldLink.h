// How a bought closing reaches the achievements, which fail the world's open achievements and move on
// to the next pack. The hook has a safe default, so a bought closing works without them.
#pragma once

#include <functional>

namespace plimora {

class CloseWorldLink {
  public:
    // Closes the world that receives eggs as a claimed pack would, without the pack's reward.
    // Default: "achievementsPacksClaimed" rises by one, the per-pack counters go to 0 and the play
    // scene closes the world.
    static inline std::function<void()> upgradeWorldHook;

    static void upgradeWorld();
    // The default's steps, for a hook that adds its own around them.
    static void upgradeWorldWithoutAchievements();

    static void reset() { upgradeWorldHook = {}; }
};

}  // namespace plimora
