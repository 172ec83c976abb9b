#pragma once

#include "kit/object/Type.h"
#include "kit/time/TimeSpan.h"

#include <optional>
#include <string_view>

namespace Kit {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

/// A date and time of the Gregorian calendar, in ticks of 100 ns since the start of year 1. The kind
/// takes no part in comparisons. A date outside the years 1 to 9999 throws `ArgumentOutOfRangeException`.
class DateTime {
public:
    VALUE_TYPE(DateTime)

    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    static DateTime UnixEpoch();
    static DateTime FromUnixSeconds(std::int64_t seconds);

    /// These read the current `Clock`.
    static DateTime Now();
    static DateTime UtcNow();

    /// Reads ISO 8601, "MM/dd/yyyy HH:mm:ss" and the HTTP form; the time is optional. A text that
    /// names its zone gives a UTC value.
    static std::optional<DateTime> TryParse(std::string_view text);
    static DateTime Parse(std::string_view text);

    std::int64_t GetTicks() const { return _ticks; }
    DateTimeKind GetKind() const { return _kind; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const { return GetTimeOfDay().GetHours(); }
    int GetMinute() const { return GetTimeOfDay().GetMinutes(); }
    int GetSecond() const { return GetTimeOfDay().GetSeconds(); }
    int GetMillisecond() const { return GetTimeOfDay().GetMilliseconds(); }

    /// Sunday is 0.
    int GetDayOfWeek() const { return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    DateTime GetDate() const { return *this - GetTimeOfDay(); }
    TimeSpan GetTimeOfDay() const { return TimeSpan{_ticks % TimeSpan::TicksPerDay}; }

    DateTime AddMilliseconds(double milliseconds) const { return *this + TimeSpan::FromMilliseconds(milliseconds); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }

    /// A value of unspecified kind is taken to be in the other zone.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    /// Only a local value is converted first.
    std::int64_t ToUnixSeconds() const;

    /// How far the value's zone is ahead of UTC; an unspecified kind counts as local.
    TimeSpan GetUtcOffset() const;

    /// Writes by a standard letter ("o", "s", "R", "d"...) or a pattern ("yyyy-MM-dd_HH-mm-ss"), with
    /// English names. The default is "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view format = {}) const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan{_ticks - other._ticks}; }
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Kit
