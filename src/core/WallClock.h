// The calendar clock (time since the epoch): for what is stored or compared across runs (timestamps,
// offline time, days, notification due times). The player can set it back or forward at any moment.
#pragma once

#include "core/Time.h"

namespace core {

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Seconds since the epoch, with the fraction.
    [[nodiscard]] virtual double seconds() const = 0;
    // Milliseconds since the epoch.
    [[nodiscard]] virtual Milliseconds milliseconds() const = 0;
};

}  // namespace core
