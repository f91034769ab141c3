// Units of time shared by the engine and the platform. Durations are std::chrono types, so milliseconds and
// seconds convert by their ratio and a bare number is never taken for either.
#pragma once

#include <chrono>

namespace core {

using Milliseconds = std::chrono::milliseconds;
// Fractional seconds (a frame's dt, a time away); Milliseconds convert to it implicitly and exactly.
using Seconds = std::chrono::duration<double>;

class MonotonicClock;
// An instant on a run's monotonic clock. Its own type: it cannot be compared with a calendar time, and it
// means nothing across runs.
using MonotonicTime = std::chrono::time_point<MonotonicClock, Milliseconds>;

}  // namespace core
