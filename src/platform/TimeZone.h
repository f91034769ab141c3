// Local date and time of wall-clock moments: the system's time zone, or a fixed offset that tests inject.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class TimeZone {
  public:
    // The system's zone (TZ and /etc/localtime).
    static TimeZone system() { return TimeZone(std::nullopt); }
    // A zone at a fixed offset east of UTC, with no daylight saving.
    static TimeZone fixed(int offsetSeconds) { return TimeZone(offsetSeconds); }

    [[nodiscard]] LocalDateTime toLocal(std::int64_t epochSeconds) const;
    // The moment of a local date and time (normalising out-of-range fields, as mktime does).
    [[nodiscard]] std::int64_t toEpoch(const LocalDateTime& local) const;
    [[nodiscard]] bool isSystem() const { return !offset_; }

  private:
    explicit TimeZone(std::optional<int> offset) : offset_(offset) {}
    std::optional<int> offset_;
};

}  // namespace platform
