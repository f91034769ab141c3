/*
 * Converts between epoch seconds and calendar fields. With a fixed offset the arithmetic is done
 * here on day counts; otherwise localtime_r and mktime apply the system's zone. toLocal adds the
 * offset before splitting the seconds, and toEpoch subtracts it after joining them.
 */
#include "platform/TimeZone.h"

#include <ctime>

namespace platform {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian civil date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years start on 1 March here, so January and February count to the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Rounds down for negative years too: y = -1 gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDateTime civilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates towards zero, so second -1 first gives day 0, rest -1; this makes it day
    // -1, rest 86399, or 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    LocalDateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (out.month <= 2));
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

}  // namespace

LocalDateTime TimeZone::toLocal(std::int64_t epochSeconds) const {
    if (offset_) return civilFromSeconds(epochSeconds + *offset_);
    const auto t = static_cast<std::time_t>(epochSeconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::int64_t TimeZone::toEpoch(const LocalDateTime& local) const {
    if (offset_) {
        // Normalise the month first so that month 13 or 0 roll into the neighbouring years.
        std::int64_t year = local.year;
        int month = local.month - 1;
        year += month / 12;
        month %= 12;
        // Month 0 arrives here as -1 and becomes December of the previous year.
        if (month < 0) {
            month += 12;
            --year;
        }
        // Counting from the first of the month lets any day roll over: 32 January becomes 1
        // February.
        const std::int64_t days = daysFromCivil(year, month + 1, 1) + (local.day - 1);
        return days * 86400 + std::int64_t{local.hour} * 3600 + std::int64_t{local.minute} * 60 +
               local.second - *offset_;
    }
    std::tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // A negative value leaves it to mktime to decide whether daylight saving applies.
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts));
}

}  // namespace platform
