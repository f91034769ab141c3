// The scripted end of a world whose achievement pack was claimed or whose closing was bought: the view
// goes to the closing world, its elements turn into stars and its doors shut, and the view slides on
// to the next world, which from then on receives the eggs. Pointer input, saves and interstitials rest
// meanwhile; nothing is lost by the missing saves, since the document is saved when the close ends.
#pragma once

#include <cstdint>

#include "engine/Action.h"

namespace plimora {

class World;

class WorldClosing {
  public:
    static constexpr double SLIDE_SECONDS = 0.4;
    static constexpr double PAUSE_SECONDS = 1;
    static constexpr double AFTER_ANIMATION_SECONDS = 4;

    WorldClosing() = delete;

    // Starts closing world `index`; false when refused: an index outside the configured worlds, a close
    // already under way, or no play scene. Closing the last configured world closes it and stays there.
    static bool start(int index);

    // The shown world's closing animation; the world is closed and empty in its record at once, plain
    // presents included.
    [[nodiscard]] static engine::ActionPtr closingAnimation(World& world);
};

}  // namespace plimora
