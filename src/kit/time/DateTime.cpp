/*
 * Turns calendar fields, Unix seconds and zone changes into one tick count and back, with
 * std::chrono doing the calendar arithmetic. The constructors that take values refuse anything
 * outside 0 to MaxTicks, so the other methods can rely on a count that is never negative.
 * Arithmetic that leaves the range throws, while a change of zone stops at the nearest end. The
 * present time and the zone's offset come from the current Clock, so a ManualClock governs both.
 */
#include "kit/time/DateTime.h"

#include "kit/Exception.h"
#include "kit/time/Clock.h"

#include <algorithm>
#include <chrono>

namespace Kit {
namespace {

constexpr std::int64_t DaysBeforeUnixEpoch = 719'162;
constexpr std::int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;

std::chrono::year_month_day ToCalendar(std::int64_t ticks) {
    // Tick 0 is day -719162 for std::chrono, which counts from 1970, and so gives 1 January of
    // year 1.
    return std::chrono::sys_days{std::chrono::days{ticks / TimeSpan::TicksPerDay - DaysBeforeUnixEpoch}};
}

void RequireRange(std::int64_t value, std::int64_t min, std::int64_t max, std::string_view name) {
    if (value < min || value > max) {
        throw ArgumentOutOfRangeException("The {0} of a date is out of range.", name);
    }
}

/// Changing zones never fails, not even at the ends of the calendar.
DateTime MoveToZone(const DateTime& value, TimeSpan offset, DateTimeKind kind) {
    // The sum is clamped before the constructor sees it, as that would throw.
    return DateTime{std::clamp<std::int64_t>(value.GetTicks() + offset.GetTicks(), 0, MaxTicks), kind};
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    RequireRange(ticks, 0, MaxTicks, "tick count");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
    RequireRange(year, 1, 9999, "year");
    RequireRange(month, 1, 12, "month");
    const auto yearAndMonth = std::chrono::year{year} / month;
    // The month's length needs a valid year and month, so those are checked first; February 2023
    // allows 28.
    RequireRange(day, 1, static_cast<unsigned>((yearAndMonth / std::chrono::last).day()), "day");
    RequireRange(hour, 0, 23, "hour");
    RequireRange(minute, 0, 59, "minute");
    RequireRange(second, 0, 59, "second");

    const std::int64_t days = std::chrono::sys_days{yearAndMonth / day}.time_since_epoch().count();
    _ticks = (days + DaysBeforeUnixEpoch) * TimeSpan::TicksPerDay + TimeSpan{hour, minute, second}.GetTicks();
}

DateTime DateTime::MaxValue() {
    return DateTime{MaxTicks};
}
DateTime DateTime::UnixEpoch() {
    return DateTime{DaysBeforeUnixEpoch * TimeSpan::TicksPerDay, DateTimeKind::Utc};
}
DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return UnixEpoch().AddSeconds(static_cast<double>(seconds));
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::UtcNow() {
    return Clock::Current().GetUtcNow();
}

int DateTime::GetYear() const {
    return static_cast<int>(ToCalendar(_ticks).year());
}
int DateTime::GetMonth() const {
    return static_cast<int>(static_cast<unsigned>(ToCalendar(_ticks).month()));
}
int DateTime::GetDay() const {
    return static_cast<int>(static_cast<unsigned>(ToCalendar(_ticks).day()));
}

DateTime DateTime::ToUniversalTime() const {
    return MoveToZone(*this, -GetUtcOffset(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    return MoveToZone(*this, Clock::Current().GetUtcOffset(*this), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    const DateTime utc = _kind == DateTimeKind::Local ? ToUniversalTime() : *this;
    // Each count is cut to whole seconds before subtracting, so half a second before 1970 gives
    // -1, not 0.
    return (utc._ticks / TimeSpan::TicksPerSecond) - (UnixEpoch()._ticks / TimeSpan::TicksPerSecond);
}

TimeSpan DateTime::GetUtcOffset() const {
    if (_kind == DateTimeKind::Utc) {
        return {};
    }
    // The offset depends on the moment, and the moment on the offset: a first guess settles it.
    const Clock& clock = Clock::Current();
    // The inner call reads the local ticks as if they were UTC. With an offset of two hours, 12:00
    // leads to a second look at 10:00 UTC.
    return clock.GetUtcOffset(MoveToZone(*this, -clock.GetUtcOffset(*this), DateTimeKind::Utc));
}

DateTime DateTime::operator+(TimeSpan span) const {
    // The span is checked before adding, so the sum can't overflow.
    RequireRange(span.GetTicks(), -_ticks, MaxTicks - _ticks, "tick count");
    return DateTime{_ticks + span.GetTicks(), _kind};
}

} // namespace Kit
