// Real elapsed time of one run, never set back or forward by the device's calendar clock: it drives delayed
// calls, repeating timers and the simulated services' delays.
#pragma once

#include "core/Time.h"

namespace core {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    [[nodiscard]] virtual MonotonicTime now() const = 0;
};

}  // namespace core
