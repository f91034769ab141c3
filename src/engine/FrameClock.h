// The frame clock: engine seconds that drive updates and actions. It moves only with the frames (by the
// capped dt), so it stops while the app is in the background.
#pragma once

namespace engine {

class FrameClock {
  public:
    [[nodiscard]] double seconds() const { return seconds_; }
    void advance(double dt) { seconds_ += dt; }
    void set(double seconds) { seconds_ = seconds; }

  private:
    double seconds_ = 0;
};

}  // namespace engine
