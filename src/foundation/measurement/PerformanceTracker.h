#pragma once

#include "foundation/measurement/Measurement.h"
#include "kit/time/DateTime.h"
#include "kit/time/Stopwatch.h"

namespace Zemra::Zarar::Utils::Counters::Performance {

/// The clocks of one timing measurement.
class ITimingCounters {
public:
    virtual ~ITimingCounters() = default;

    virtual std::int64_t Timestamp() = 0;
    virtual DateTime Now() = 0;
    virtual std::int64_t ElapsedMiliseconds() = 0;
};

/// Times from its creation until the elapsed time is first read.
class TimingCounters : public ITimingCounters {
public:
    std::int64_t Timestamp() override;
    DateTime Now() override { return DateTime::Now(); }
    std::int64_t ElapsedMiliseconds() override;

private:
    Stopwatch _stopwatch = Stopwatch::StartNew();
};

/// One moment of a timing measurement, by the wall clock and by the monotonic one.
class TimingInfo {
public:
    TimingInfo() = default;
    explicit TimingInfo(std::shared_ptr<ITimingCounters> timingCounters);
    TimingInfo(DateTime dateTime, std::int64_t timestamp) : _dateTime(dateTime), _timestamp(timestamp) {}

    DateTime GetDateTime() const { return _dateTime; }
    std::int64_t GetTimestamp() const { return _timestamp; }
    std::int64_t GetElapsedMiliseconds() const { return _timingCounters ? _timingCounters->ElapsedMiliseconds() : 0; }

    bool operator==(const TimingInfo& other) const {
        return _dateTime == other._dateTime && _timestamp == other._timestamp;
    }

private:
    std::shared_ptr<ITimingCounters> _timingCounters;
    DateTime _dateTime;
    std::int64_t _timestamp = 0;
};

using TimingMeasurement = StartedMeasurementPtr<TimingInfo>;

/// Measures elapsed time, each measurement with counters of its own.
class PerformanceTracker : public Object {
    PLAIN_OBJECT(PerformanceTracker, Object)

public:
    using CountersFactory = std::function<std::shared_ptr<ITimingCounters>()>;

    void Init(CountersFactory timingCountersFactory);

    static PerformanceTracker& Default();

    TimingMeasurement StartMeasurement(std::string description) const;

private:
    CountersFactory _timingCountersFactory;
};

namespace PerformanceTrackerExtensions {
/// Starts a measurement and logs its start line; without a tracker it gives nothing.
TimingMeasurement StartAndDump(Ptr<PerformanceTracker> tracker, std::string description);
} // namespace PerformanceTrackerExtensions

} // namespace Zemra::Zarar::Utils::Counters::Performance
