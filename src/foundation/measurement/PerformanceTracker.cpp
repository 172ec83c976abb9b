/*
 * Times work with one set of counters for each measurement. StartMeasurement gets the set from the
 * factory and keeps it in the getter, so the moments of start and stop share it. Reading the
 * elapsed time through either moment stops the shared stopwatch.
 */
#include "foundation/measurement/PerformanceTracker.h"

#include "foundation/measurement/MeasurementExtensions.h"
#include "kit/time/Clock.h"

namespace Zemra::Zarar::Utils::Counters::Performance {
namespace {

struct DefaultTracker {
    Ref<PerformanceTracker> Instance = Make<PerformanceTracker>([] { return std::make_shared<TimingCounters>(); });
};

} // namespace

std::int64_t TimingCounters::Timestamp() {
    return Clock::Current().GetMonotonicTime().GetTicks();
}

std::int64_t TimingCounters::ElapsedMiliseconds() {
    // Stopping first fixes the value: after a read at 120 ms, later reads give 120 too.
    _stopwatch.Stop();
    return _stopwatch.GetElapsedMilliseconds();
}

TimingInfo::TimingInfo(std::shared_ptr<ITimingCounters> timingCounters) : _timingCounters(std::move(timingCounters)) {
    if (!_timingCounters) {
        throw ArgumentNullException("timingCounters");
    }
    _timestamp = _timingCounters->Timestamp();
    _dateTime = _timingCounters->Now();
}

void PerformanceTracker::Init(CountersFactory timingCountersFactory) {
    Super::Init();
    if (!timingCountersFactory) {
        throw ArgumentNullException("timingCountersFactory");
    }
    _timingCountersFactory = std::move(timingCountersFactory);
}

PerformanceTracker& PerformanceTracker::Default() {
    return *Global<DefaultTracker>().Instance;
}

TimingMeasurement PerformanceTracker::StartMeasurement(std::string description) const {
    // The factory runs in the capture; called in the body, it would give the stop a fresh
    // stopwatch near zero. The empty lambda is there because StartedMeasurement rejects an absent
    // handler.
    return std::make_shared<StartedMeasurement<TimingInfo>>(
        std::move(description), [counters = _timingCountersFactory()] { return TimingInfo(counters); }, [] {});
}

TimingMeasurement PerformanceTrackerExtensions::StartAndDump(Ptr<PerformanceTracker> tracker, std::string description) {
    return tracker ? MeasurementExtensions::Dump(tracker->StartMeasurement(std::move(description))) : nullptr;
}

} // namespace Zemra::Zarar::Utils::Counters::Performance
