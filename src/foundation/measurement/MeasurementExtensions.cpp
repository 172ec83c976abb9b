/*
 * Binds the dumping templates to the memory and timing dumpers. A measurement gives a result only
 * for its first stop. Later stops yield null, which passes through Dump without a log line, so
 * calls can be chained without checks.
 */
#include "foundation/measurement/MeasurementExtensions.h"

namespace Zemra::Zarar::Utils::Counters::MeasurementExtensions {

using Performance::TimingInfo;

Memory::MemoryMeasurement Dump(const Memory::MemoryMeasurement& measurement) {
    return Dump(measurement, MemoryInfoTextDumper());
}

StoppedMemoryMeasurement Dump(const StoppedMemoryMeasurement& measurement) {
    // The peaks are subtracted too, and they last for the tracker's life: a run that stays below
    // an earlier peak shows 0 MB for them.
    return Dump(measurement, std::minus(), MemoryInfoTextDumper(), MemoryInfoTextDumper());
}

StoppedMemoryMeasurement StopAndDump(const Memory::MemoryMeasurement& measurement) {
    return measurement ? Dump(measurement->StopMeasurement()) : nullptr;
}

Performance::TimingMeasurement Dump(const Performance::TimingMeasurement& measurement) {
    return Dump(measurement, TimingInfoTextDumper());
}

StoppedTimingMeasurement Dump(const StoppedTimingMeasurement& measurement) {
    // Both moments share one stopwatch, so the later one knows the whole duration.
    const auto elapsed = [](const TimingInfo& finish, const TimingInfo&) { return finish.GetElapsedMiliseconds(); };
    // The delta is a plain number of milliseconds and not a TimingInfo, hence the second kind of
    // dumper.
    return Dump(measurement, elapsed, TimingInfoTextDumper(), TimingDeltaInfoTextDumper());
}

StoppedTimingMeasurement StopAndDump(const Performance::TimingMeasurement& measurement) {
    return measurement ? Dump(measurement->StopMeasurement()) : nullptr;
}

} // namespace Zemra::Zarar::Utils::Counters::MeasurementExtensions
