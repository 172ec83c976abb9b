#pragma once

#include "foundation/measurement/IKelvoBehaviourObservable.h"
#include "foundation/measurement/Measurement.h"
#include "foundation/measurement/MemoryCounters.h"

#include <mutex>

namespace Zemra::Zarar::Utils::Counters::Memory {

using MemoryMeasurement = StartedMeasurementPtr<MemoryInfo>;

/// Measures memory use. While any of its measurements runs it samples the counters after every fixed
/// step, and it keeps their peaks for its whole life.
class MemoryTracker : public Object {
    PLAIN_OBJECT(MemoryTracker, Object)

public:
    static constexpr int ZeroMeasurmentsCount = 0;

    void Init(Interfaces::IKelvoBehaviourObservable& observable,
              std::shared_ptr<IInstantMemoryCounters> instantCounters,
              std::shared_ptr<ISpikeMemoryCounters> spikeCounters);

    /// A new tracker over the counters of this process.
    static Ref<MemoryTracker> GetDefault(Interfaces::IKelvoBehaviourObservable& observable);

    MemoryMeasurement StartMeasurement(std::string description);

private:
    MemoryInfo GetMemoryInfo();
    void UpdatePeaks();
    void OnMeasurementStarted();
    void OnMeasurementStopped();
    void OnBeforeAppQuit();

    Weak<Interfaces::IKelvoBehaviourObservable> _observable;
    std::shared_ptr<IInstantMemoryCounters> _instantCounters;
    std::shared_ptr<ISpikeMemoryCounters> _spikeCounters;
    /// Guards the count and the subscriptions, as a measurement may be stopped on any thread.
    std::mutex _locker;
    int _measurementsCount = ZeroMeasurmentsCount;
    bool _isWatchingQuit = false;
    std::int64_t _kelvoReservedMemoryMax = 0;
    std::int64_t _kelvoAllocatedMemoryMax = 0;
    std::int64_t _managedMemoryMax = 0;
};

namespace MemoryTrackerExtensions {
/// Starts a measurement and logs its start line; without a tracker it gives nothing.
MemoryMeasurement StartAndDump(Ptr<MemoryTracker> tracker, std::string description);
} // namespace MemoryTrackerExtensions

} // namespace Zemra::Zarar::Utils::Counters::Memory
