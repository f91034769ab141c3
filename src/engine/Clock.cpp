/*
 * Both methods read the system clock as time since its epoch, one with fractions of a second, one
 * cut to whole milliseconds.
 */
#include "engine/Clock.h"

namespace engine {

double SystemWallClock::seconds() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::chrono::milliseconds SystemWallClock::milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
}

}  // namespace engine
