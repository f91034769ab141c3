// How much offline time a catch-up pays: the whole seconds since the last income payment, capped by
// the stored cap. Stored values are outside input: a stamp or cap that is not a finite number counts
// as missing, and no cap reaches past MAX_CAP_SECONDS, so a damaged document never pays without end.
#pragma once

#include <optional>

#include "platform/Json.h"

namespace plimora {

class OfflineSpan {
  public:
    using Json = platform::Json;

    // No cap, stored or configured, counts more than this.
    static constexpr double MAX_CAP_SECONDS = 30.0 * 24 * 3600;

    // Wall-clock seconds since the last payment, rounded to the nearest whole second (halves up).
    double gap = 0;
    // The smaller of gap and the cap.
    double counted = 0;

    // The span due at wall-clock time `now`; none for a new player (no stamp), a stamp that is not a
    // finite number, or a clock set back (a gap of 0 or less).
    [[nodiscard]] static std::optional<OfflineSpan> measure(const Json& doc, double now);
    // The stored "maxOfflineCountsSeconds" when it is a positive finite number, else the configured
    // "max_offline_counts_seconds" (the same test), else 43200; at most MAX_CAP_SECONDS. Each
    // replacement is logged.
    [[nodiscard]] static double cap(const Json& doc);
    // Halves up; non-finite values stay as they are.
    [[nodiscard]] static double roundHalfUp(double seconds);
};

}  // namespace plimora
