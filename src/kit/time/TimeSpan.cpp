/*
 * Converts between durations and the outside forms: fractional milliseconds coming in, text going
 * out.
 */
#include "kit/time/TimeSpan.h"

#include "kit/Exception.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Kit {

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond;
    // Negated so that NaN, which fails every comparison, is refused as well.
    if (!(std::abs(milliseconds) <= static_cast<double>(limit))) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan{std::llround(milliseconds) * TicksPerMillisecond};
}

std::string TimeSpan::ToString() const {
    // The sign is written once for the whole value, so each part below drops its own: minus 36
    // hours gives "-1.12:00:00".
    std::string text = _ticks < 0 ? "-" : "";
    if (GetDays() != 0) {
        text += fmt::format("{}.", std::abs(GetDays()));
    }
    text += fmt::format("{:02}:{:02}:{:02}", std::abs(GetHours()), std::abs(GetMinutes()), std::abs(GetSeconds()));
    if (const std::int64_t fraction = _ticks % TicksPerSecond; fraction != 0) {
        text += fmt::format(".{:07}", std::abs(fraction));
    }
    return text;
}

} // namespace Kit
