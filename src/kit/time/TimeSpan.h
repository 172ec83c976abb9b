/*
 * Holds a duration as one signed 64-bit tick count, from which every part and total is computed on
 * demand. Factories taking fractional units all pass through FromMilliseconds, so they share its
 * rounding and range check, while the constructors take exact values. Arithmetic and comparison
 * work on the count alone.
 */
#pragma once

#include "kit/object/Type.h"

#include <compare>
#include <cstdint>
#include <string>

namespace Kit {

/// A length of time in ticks of 100 ns.
class TimeSpan {
public:
    VALUE_TYPE(TimeSpan)

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    // The first constant is 64-bit, which makes these products 64-bit too; a day is
    // 864,000,000,000 ticks, far beyond a 32-bit int.
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so a bare integer is not taken for a duration by accident.
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    // The 64-bit factors widen the sum before it can overflow an int. Parts may exceed their usual
    // range: 1 hour and 90 minutes make 2:30:00.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks((hours * std::int64_t{3600} + minutes * std::int64_t{60} + seconds) * TicksPerSecond) {}

    /// These round to whole milliseconds, and throw `OverflowException` for what does not fit.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
    static TimeSpan FromMinutes(double minutes) { return FromMilliseconds(minutes * 60'000); }
    static TimeSpan FromHours(double hours) { return FromMilliseconds(hours * 3'600'000); }
    static TimeSpan FromDays(double days) { return FromMilliseconds(days * 86'400'000); }

    constexpr std::int64_t GetTicks() const { return _ticks; }
    constexpr int GetDays() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Division truncates toward zero and the remainder keeps the sign, so minus 90 minutes has -1
    // hours and -30 minutes. Code that prints parts has to handle the sign itself.
    constexpr int GetHours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int GetMinutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int GetSeconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int GetMilliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    constexpr double GetTotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    // Unlike GetHours, this is the whole length in one unit: 36 hours give 36.0 here but 12 there.
    constexpr double GetTotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double GetTotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double GetTotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double GetTotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    constexpr TimeSpan operator-() const { return TimeSpan{-_ticks}; }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan{_ticks + other._ticks}; }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan{_ticks - other._ticks}; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Starting at zero makes TimeSpan{} the zero duration, which Stopwatch begins from and
    // WriteOffset compares with.
    std::int64_t _ticks = 0;
};

} // namespace Kit
