// Pays the wall-clock time the play scene got no frames: the seconds in which a super creature was
// still active are replayed through the clock one by one, the rest is paid in one sum (coins at the
// current rate, eggs by the egg interval, the super creatures' timers), and a stay of more than a minute
// that earned something is told by the rich popup.
#pragma once

#include "platform/Json.h"

namespace plimora {

class OfflineCatchUp {
  public:
    using Json = platform::Json;

    // The rich popup needs more counted seconds than this.
    static constexpr double POPUP_MIN_SECONDS = 60;
    static constexpr int POPUP_DELAY_MS = 500;

    OfflineCatchUp() = delete;

    // One catch-up at the engine's wall-clock time; answers the offline coins (0 when nothing was due).
    // A call made while a catch-up runs (from inside its own replay) does nothing.
    static double run();
    [[nodiscard]] static bool isRunning() { return running_; }

    // Whether the world receives eggs by the clock's rule, without its test for a closing world.
    [[nodiscard]] static bool isReceivingEggs(const Json& doc, int worldIndex);
    // Adds the seconds to the egg timer of every world that receives eggs and lays the eggs due, without
    // animation; the first egg refused (the world is full) ends that world's laying and its timer keeps
    // the rest. Never more attempts than a world can take, whatever the interval.
    static void layEggs(double seconds);

  private:
    static inline bool running_ = false;
};

}  // namespace plimora
