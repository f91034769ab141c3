// The drawing area: its size in pixels, the resize signal and the orientation lock.
#pragma once

#include <optional>

#include "core/Signal.h"

namespace engine {

enum class Orientation { Portrait, Landscape };

// Headless runs and tests set the size themselves; the window feeds it otherwise.
class Stage {
  public:
    Stage(int width = 540, int height = 960) : width_(width), height_(height) {}

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Emits `resized` when the size really changes.
    void resize(int width, int height);
    core::Signal<> resized;

    // The lock keeps the platform turning the screen with the device, but only into the locked
    // orientation's aspect; `orientationLockChanged` tells the platform (none: unlocked).
    [[nodiscard]] std::optional<Orientation> lockedOrientation() const { return orientation_; }
    void lockOrientation(Orientation orientation);
    void unlockOrientation();
    core::Signal<std::optional<Orientation>> orientationLockChanged;
    // Derived from the size: the way the screen stands now.
    [[nodiscard]] Orientation orientation() const {
        return width_ > height_ ? Orientation::Landscape : Orientation::Portrait;
    }

    [[nodiscard]] bool touchSupported() const { return touchSupported_; }
    void setTouchSupported(bool supported) { touchSupported_ = supported; }

  private:
    int width_, height_;
    std::optional<Orientation> orientation_;
    bool touchSupported_ = false;
};

}  // namespace engine
