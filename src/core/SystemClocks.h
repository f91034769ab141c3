// The system's clocks behind the two clock interfaces: the only code that reads the time of the machine.
// The engine makes one of each for a run with a display; tests and the headless runner use the manual ones.
#pragma once

#include "core/MonotonicClock.h"
#include "core/WallClock.h"

namespace core {

class SystemMonotonicClock final : public MonotonicClock {
  public:
    [[nodiscard]] MonotonicTime now() const override;
};

class SystemWallClock final : public WallClock {
  public:
    [[nodiscard]] double seconds() const override;
    [[nodiscard]] Milliseconds milliseconds() const override;
};

}  // namespace core
