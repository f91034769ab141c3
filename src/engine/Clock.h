// The two injectable time sources: the frame clock (engine seconds, advanced by the loop) and the wall clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Monotonic engine seconds; only the frame loop (or a test) advances it.
class FrameClock {
  public:
    [[nodiscard]] double seconds() const { return seconds_; }
    void advance(double dt) { seconds_ += dt; }
    void set(double seconds) { seconds_ = seconds; }

  private:
    double seconds_ = 0;
};

// Seconds since the epoch: offline time, days, timestamps and the millisecond timers.
class WallClock {
  public:
    virtual ~WallClock() = default;
    [[nodiscard]] virtual double seconds() const = 0;
    [[nodiscard]] virtual std::chrono::milliseconds milliseconds() const = 0;
};

// The only place that reads the system clock.
class SystemWallClock final : public WallClock {
  public:
    [[nodiscard]] double seconds() const override;
    [[nodiscard]] std::chrono::milliseconds milliseconds() const override;
};

// Set and advanced by hand (tests, the headless runner). Kept in microseconds so millisecond steps stay
// exact.
class ManualWallClock final : public WallClock {
  public:
    explicit ManualWallClock(double startSeconds = 1'700'000'000.0) { set(startSeconds); }

    [[nodiscard]] double seconds() const override { return static_cast<double>(micros_) / 1e6; }
    [[nodiscard]] std::chrono::milliseconds milliseconds() const override {
        return std::chrono::milliseconds(micros_ / 1000);
    }
    void set(double seconds) { micros_ = static_cast<std::int64_t>(seconds * 1e6); }
    void advance(std::chrono::milliseconds ms) { micros_ += ms.count() * 1000; }
    void advanceSeconds(double seconds) { micros_ += static_cast<std::int64_t>(seconds * 1e6); }

  private:
    std::int64_t micros_ = 0;
};

}  // namespace engine
