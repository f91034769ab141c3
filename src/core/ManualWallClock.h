// A calendar clock set and moved by hand (tests, the headless runner), also backwards as a player setting
// the device's clock would. Kept in microseconds so millisecond steps stay exact.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/WallClock.h"

namespace core {

class ManualWallClock final : public WallClock {
  public:
    explicit ManualWallClock(double startSeconds = 1'700'000'000.0) { set(startSeconds); }

    [[nodiscard]] double seconds() const override { return Seconds(sinceEpoch_).count(); }
    [[nodiscard]] Milliseconds milliseconds() const override {
        return std::chrono::duration_cast<Milliseconds>(sinceEpoch_);
    }
    void set(double secondsSinceEpoch) {
        sinceEpoch_ = std::chrono::round<std::chrono::microseconds>(Seconds(secondsSinceEpoch));
    }
    // Any std::chrono duration (250ms, Seconds(dt), -24h).
    template <typename Rep, typename Period>
    void advance(std::chrono::duration<Rep, Period> by) {
        sinceEpoch_ += std::chrono::round<std::chrono::microseconds>(by);
    }

  private:
    std::chrono::microseconds sinceEpoch_{0};
};

}  // namespace core
