// The ordinary move between worlds: the analytics event, the signals and the changing flag, the
// interstitial rules of a change, and the vertical slide (or, to the world already shown, a rebuild in
// place). The world closing shares the slide and the flag.
#pragma once

#include <cstdint>

namespace plimora {

class WorldChange {
  public:
    static constexpr double DEFAULT_DURATION = 0.4;

    WorldChange() = delete;

    // Starts a change; false when it is refused: an index outside the configured worlds, a world
    // closing (its sequence owns the view until it ends), or no play scene.
    static bool start(int index, double duration = DEFAULT_DURATION);

    // Makes world `index` and hands it to the world director: in place when it is the shown one,
    // else through a slide with back-in-out easing, up (the new world from below) towards a lower
    // index with "switch_regions_down", down towards a higher one with "switch_regions_up".
    static void slide(int index, double duration);
    // The same slide down (the new world from above) with "switch_regions_down", whatever the indexes.
    static void slideDown(int index, double duration);

    // A change or close begins: the changing flag is set; answers the token its end presents.
    static std::uint64_t begin();
    // The flag is cleared only by the end of the change or close begun last.
    static void end(std::uint64_t token);
    [[nodiscard]] static bool isLatest(std::uint64_t token) { return token == latest_; }

    // Whether the index names a configured world.
    [[nodiscard]] static bool isConfiguredWorld(int index);

  private:
    static inline std::uint64_t latest_ = 0;
};

}  // namespace plimora
