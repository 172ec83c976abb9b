/*
 * Takes memory snapshots and keeps running peaks between them. StartMeasurement gives the
 * measurement two callbacks into the tracker: one takes the snapshots at start and stop, the other
 * reports the stop. A count of running measurements decides when to listen to the simulation loop:
 * the first start subscribes UpdatePeaks and the last stop removes it. Init must run first, as
 * snapshots read through both sets of counters.
 */
#include "foundation/measurement/MemoryTracker.h"

#include "foundation/measurement/MeasurementExtensions.h"

namespace Zemra::Zarar::Utils::Counters::Memory {
namespace {

// An empty source means that the counter does not exist, and reads as zero; calling it would throw
// std::bad_function_call.
template <class T>
T Read(const Source<T>& source) {
    return source ? source() : 0;
}

} // namespace

void MemoryTracker::Init(Interfaces::IKelvoBehaviourObservable& observable,
                         std::shared_ptr<IInstantMemoryCounters> instantCounters,
                         std::shared_ptr<ISpikeMemoryCounters> spikeCounters) {
    Super::Init();
    if (!instantCounters) {
        throw ArgumentNullException("instantCounters");
    }
    if (!spikeCounters) {
        throw ArgumentNullException("spikeCounters");
    }
    _observable = &observable;
    _instantCounters = std::move(instantCounters);
    _spikeCounters = std::move(spikeCounters);
}

Ref<MemoryTracker> MemoryTracker::GetDefault(Interfaces::IKelvoBehaviourObservable& observable) {
    const auto counters = std::make_shared<MemoryCounters>();
    return Make<MemoryTracker>(observable, counters, counters);
}

MemoryMeasurement MemoryTracker::StartMeasurement(std::string description) {
    const Ref<MemoryTracker> self = this;
    auto measurement = std::make_shared<StartedMeasurement<MemoryInfo>>(
        std::move(description), [self] { return self->GetMemoryInfo(); }, [self] { self->OnMeasurementStopped(); });
    // Counted only after construction, which throws for an empty description; counting first would
    // leave a start that no stop matches.
    OnMeasurementStarted();
    return measurement;
}

MemoryInfo MemoryTracker::GetMemoryInfo() {
    // Peaks are sampled first, so that they take in this moment even if no fixed step ran during
    // the measurement.
    UpdatePeaks();
    return {.TotalMemory = Read(_instantCounters->TotalMemory()),
            .TotalUsedMemory = Read(_instantCounters->TotalUsedMemory()),
            .KelvoReservedMemory = Read(_instantCounters->KelvoReservedMemory()),
            .KelvoAllocatedMemory = Read(_instantCounters->KelvoAllocatedMemory()),
            .ManagedMemory = Read(_instantCounters->ManagedMemory()),
            .KelvoReservedMemoryMax = _kelvoReservedMemoryMax,
            .KelvoAllocatedMemoryMax = _kelvoAllocatedMemoryMax,
            .ManagedMemoryMax = _managedMemoryMax};
}

void MemoryTracker::UpdatePeaks() {
    _kelvoReservedMemoryMax = std::max(_kelvoReservedMemoryMax, Read(_spikeCounters->KelvoReservedMemoryMax()));
    _kelvoAllocatedMemoryMax = std::max(_kelvoAllocatedMemoryMax, Read(_spikeCounters->KelvoAllocatedMemoryMax()));
    _managedMemoryMax = std::max(_managedMemoryMax, Read(_spikeCounters->ManagedMemoryMax()));
}

void MemoryTracker::OnMeasurementStarted() {
    const std::scoped_lock lock{_locker};
    // With two overlapping measurements the count goes 1, 2, 1, 0: only the first change
    // subscribes and only the last unsubscribes, so a fixed step is not sampled twice.
    if (++_measurementsCount > 1 || !_observable) {
        return;
    }
    _observable->AfterFixedUpdate += {this, &MemoryTracker::UpdatePeaks};
    // The quit handler stays subscribed when the count returns to zero, so the flag keeps the next
    // first start from adding it again.
    if (!std::exchange(_isWatchingQuit, true)) {
        _observable->BeforeAppQuit += {this, &MemoryTracker::OnBeforeAppQuit};
    }
}

void MemoryTracker::OnMeasurementStopped() {
    const std::scoped_lock lock{_locker};
    if (_measurementsCount == ZeroMeasurmentsCount) {
        return;
    }
    if (--_measurementsCount == ZeroMeasurmentsCount && _observable) {
        _observable->AfterFixedUpdate -= {this, &MemoryTracker::UpdatePeaks};
    }
}

void MemoryTracker::OnBeforeAppQuit() {
    const std::scoped_lock lock{_locker};
    _isWatchingQuit = false;
    // Sampling ends here even if measurements still run; a later stop still takes its own
    // snapshot.
    if (_observable) {
        _observable->AfterFixedUpdate -= {this, &MemoryTracker::UpdatePeaks};
        _observable->BeforeAppQuit -= {this, &MemoryTracker::OnBeforeAppQuit};
    }
}

MemoryMeasurement MemoryTrackerExtensions::StartAndDump(Ptr<MemoryTracker> tracker, std::string description) {
    return tracker ? MeasurementExtensions::Dump(tracker->StartMeasurement(std::move(description))) : nullptr;
}

} // namespace Zemra::Zarar::Utils::Counters::Memory
