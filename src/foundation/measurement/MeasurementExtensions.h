/*
 * Turns measurements into log lines through dumpers that the caller passes in. A started
 * measurement yields a "Start" line. A stopped one yields a "Finish" line and then a "Delta" line,
 * whose value a function works out from the two snapshots. The overloads without dumper parameters
 * choose the dumpers for memory and timing themselves.
 */
#pragma once

#include "foundation/measurement/MeasurementDumpers.h"
#include "foundation/measurement/MemoryTracker.h"

/// Logging of measurements. Each operation hands its measurement back and does nothing for an empty one.
namespace Zemra::Zarar::Utils::Counters::MeasurementExtensions {

// The snapshot was taken when the measurement was made, so a late call still prints the starting
// values.
template <class T>
StartedMeasurementPtr<T> Dump(const StartedMeasurementPtr<T>& measurement, const IMeasurementInfoDumper<T>& dumper) {
    if (measurement) {
        dumper.Dump(measurement->GetMeasurementInfo(), measurement->GetDescription(), "Start");
    }
    return measurement;
}

// Delta is deduced from the delta dumper alone, so the substractor may return anything that
// converts to it. It receives the end first and the start second, which lets std::minus give the
// growth.
template <class T, class Delta, class Substractor>
StoppedMeasurementPtr<T> Dump(const StoppedMeasurementPtr<T>& measurement, Substractor substractor,
                              const IMeasurementInfoDumper<T>& dumper,
                              const IMeasurementInfoDumper<Delta>& deltaDumper) {
    if (measurement) {
        const T& finish = measurement->GetMeasurementInfo();
        dumper.Dump(finish, measurement->GetDescription(), "Finish");
        const Delta delta = substractor(finish, measurement->GetMeasurementInfoAtTheBeggining());
        deltaDumper.Dump(delta, measurement->GetDescription(), "Delta");
    }
    return measurement;
}

/// Only the first stop of a measurement writes anything.
template <class T, class Delta, class Substractor>
StoppedMeasurementPtr<T> StopAndDump(const StartedMeasurementPtr<T>& measurement, Substractor substractor,
                                     const IMeasurementInfoDumper<T>& dumper,
                                     const IMeasurementInfoDumper<Delta>& deltaDumper) {
    // A caller that comes second gets null from StopMeasurement, and Dump then never calls the
    // substractor.
    return measurement ? Dump(measurement->StopMeasurement(), substractor, dumper, deltaDumper) : nullptr;
}

using StoppedMemoryMeasurement = StoppedMeasurementPtr<Memory::MemoryInfo>;
using StoppedTimingMeasurement = StoppedMeasurementPtr<Performance::TimingInfo>;

Memory::MemoryMeasurement Dump(const Memory::MemoryMeasurement& measurement);
StoppedMemoryMeasurement Dump(const StoppedMemoryMeasurement& measurement);
StoppedMemoryMeasurement StopAndDump(const Memory::MemoryMeasurement& measurement);

Performance::TimingMeasurement Dump(const Performance::TimingMeasurement& measurement);
StoppedTimingMeasurement Dump(const StoppedTimingMeasurement& measurement);
StoppedTimingMeasurement StopAndDump(const Performance::TimingMeasurement& measurement);

} // namespace Zemra::Zarar::Utils::Counters::MeasurementExtensions
