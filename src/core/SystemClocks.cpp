/*
 * Reads steady_clock for elapsed time and system_clock for calendar time.
 */
#include "core/SystemClocks.h"

namespace core {

MonotonicTime SystemMonotonicClock::now() const {
    // The cast cuts off the fraction: 1.9 ms reads as 1 ms.
    return MonotonicTime(
        std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch()));
}

double SystemWallClock::seconds() const {
    return Seconds(std::chrono::system_clock::now().time_since_epoch()).count();
}

Milliseconds SystemWallClock::milliseconds() const {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::system_clock::now().time_since_epoch());
}

}  // namespace core
