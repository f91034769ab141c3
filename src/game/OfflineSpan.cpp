/*
 * Turns the stored payment stamp and the current time into the seconds to pay. The gap is rounded
 * first and then limited by the cap, which falls back from the stored value to the configured one
 * to a constant. Bad stored values are logged and replaced or refused, so a caller gets either a
 * usable span or none.
 */
#include "game/OfflineSpan.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"

namespace plimora {

namespace {

constexpr double kDefaultCapSeconds = 43200;

// A positive finite number (or decimal text, as the configuration may hold), else none.
std::optional<double> positive(const platform::Json& value) {
    const std::optional<double> v = ConfigValue::toNumber(value);
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

}  // namespace

// Floor after adding a half sends 2.5 to 3 and -2.5 to -2, whereas std::round would give -3.
double OfflineSpan::roundHalfUp(double seconds) { return std::floor(seconds + 0.5); }

double OfflineSpan::cap(const Json& doc) {
    const Json& stored = ConfigValue::member(doc, "maxOfflineCountsSeconds");
    std::optional<double> value = positive(stored);
    if (!value) {
        const Json& configured = ConfigValue::member(GameContext::gConfig(), "max_offline_counts_seconds");
        value = positive(configured);
        // The log waits until the configured value is read so that it can name the replacement. An
        // absent stored cap is normal and falls back silently.
        if (!stored.is_null())
            core::Log::error("OfflineSpan: stored \"maxOfflineCountsSeconds\" " +
                             ConfigValue::describe(stored) + " is no positive number; the cap is " +
                             std::to_string(value.value_or(kDefaultCapSeconds)) + " s");
        if (!value) value = kDefaultCapSeconds;
    }
    // Applies to the stored and the configured cap alike: 3000000 s becomes 2592000 s, which is 30
    // days.
    if (*value > MAX_CAP_SECONDS) {
        core::Log::error("OfflineSpan: the offline cap of " + std::to_string(*value) + " s is cut to " +
                         std::to_string(MAX_CAP_SECONDS) + " s");
        value = MAX_CAP_SECONDS;
    }
    return *value;
}

std::optional<OfflineSpan> OfflineSpan::measure(const Json& doc, double now) {
    const Json& stamp = ConfigValue::member(doc, "lastCoinsAddedAt");
    if (stamp.is_null()) return std::nullopt;
    // The clock's gap test reads the stamp the same way, so both agree on what counts as a time.
    const std::optional<double> last = ConfigValue::toNumber(stamp);
    if (!last || !std::isfinite(now)) {
        core::Log::error("OfflineSpan: stored \"lastCoinsAddedAt\" " + ConfigValue::describe(stamp) +
                         " is no time; nothing is caught up");
        return std::nullopt;
    }
    OfflineSpan span;
    span.gap = roundHalfUp(now - *last);
    // Tested after rounding, so 0.4 s since the last payment gives no span while 0.5 s counts as
    // 1.
    if (!(span.gap > 0)) return std::nullopt;
    // Rounded again because the cap may hold a fraction: a gap of 100 under a cap of 90.4 counts
    // 90.
    span.counted = roundHalfUp(std::min(span.gap, cap(doc)));
    return span;
}

}  // namespace plimora
