#pragma once

#include "kit/time/DateTime.h"

#include <atomic>

namespace Kit {

/// The source of the date, the local time zone and monotonic time. It is the system's own, except
/// while a `ManualClock` exists. Any thread may read it.
class Clock {
public:
    virtual ~Clock() = default;

    static const Clock& Current();

    virtual DateTime GetUtcNow() const = 0;

    /// Time since an arbitrary start; it never goes back.
    virtual TimeSpan GetMonotonicTime() const = 0;

    /// How far local time is ahead of UTC at the given moment.
    virtual TimeSpan GetUtcOffset(DateTime utc) const = 0;

    /// The local zone's name outside daylight saving time, such as "CET".
    virtual std::string GetStandardZoneName() const = 0;
};

/// A clock that moves only when told to. It is the current clock for as long as it exists.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utcNow, TimeSpan utcOffset = {}, std::string zoneName = "UTC");
    ~ManualClock() override;

    void Advance(TimeSpan span) { _elapsedTicks += span.GetTicks(); }

    DateTime GetUtcNow() const override { return _start + GetMonotonicTime(); }
    TimeSpan GetMonotonicTime() const override { return TimeSpan{_elapsedTicks}; }
    TimeSpan GetUtcOffset(DateTime) const override { return _utcOffset; }
    std::string GetStandardZoneName() const override { return _zoneName; }

private:
    DateTime _start;
    TimeSpan _utcOffset;
    std::string _zoneName;
    std::atomic<std::int64_t> _elapsedTicks = 0;
    const Clock* _previous;
};

} // namespace Kit
