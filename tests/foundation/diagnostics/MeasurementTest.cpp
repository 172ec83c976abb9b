#include "foundation/measurement/LogTime.h"
#include "foundation/measurement/MeasurementExtensions.h"
#include "kit/time/Clock.h"
#include "support/LogCapture.h"

namespace Zemra::Zarar::Utils::Counters {
namespace {

using testing::ElementsAre, testing::StartsWith;
using namespace Memory;
using namespace Performance;
using MeasurementExtensions::StopAndDump;

constexpr std::int64_t Megabyte = 1 << 20;

struct Loop : Object, Interfaces::IKelvoBehaviourObservable {};

/// Has a heap of a settable size, and lacks the platform's counters.
struct FakeCounters : MemoryCounters {
    Source<std::int64_t> KelvoReservedMemory() const override { return nullptr; }
    Source<std::int64_t> KelvoAllocatedMemory() const override { return nullptr; }
    Source<std::int64_t> ManagedMemory() const override {
        return [this] { return Heap; };
    }

    std::int64_t Heap = 3 * Megabyte;
};

TEST(Measurement, PeaksAreSampledWhileAnyMeasurementRuns) {
    const auto loop = Make<Loop>();
    const auto counters = std::make_shared<FakeCounters>();
    const auto tracker = Make<MemoryTracker>(*loop, counters, counters);
    const auto spikeTo = [&](std::int64_t megabytes) {
        counters->Heap = megabytes * Megabyte;
        loop->AfterFixedUpdate();
        counters->Heap = 3 * Megabyte / 2;
    };
    const auto outer = MemoryTrackerExtensions::StartAndDump(tracker, "Load");
    const auto inner = tracker->StartMeasurement("Scene");
    EXPECT_TRUE(StopAndDump(inner));

    Testing::LogCapture log;
    EXPECT_FALSE(StopAndDump(inner));
    spikeTo(10);
    StopAndDump(outer);
    EXPECT_THAT(
        log.Messages(),
        ElementsAre(StartsWith("MEMORY TRACKING: (Load, Finish), "),
                    "MEMORY TRACKING: (Load, Delta), Total Memory: 0 MB, Total Used Memory: 0 MB, Total Used Kelvo "
                    "Memory: 0 MB, Total Used Managed Memory: 7 MB, Kelvo Reserved Memory: 0 MB, Kelvo Allocated "
                    "Memory: 0 MB, Managed Memory: -1 MB"));
    spikeTo(99);
    EXPECT_EQ(tracker->StartMeasurement("Idle")->GetMeasurementInfo().ManagedMemoryMax, 10 * Megabyte);
    EXPECT_GT(MemoryTracker::GetDefault(*loop)->StartMeasurement("Real")->GetMeasurementInfo().ManagedMemory, 0);
}

TEST(Measurement, TimingLogsBothMomentsAndTheDuration) {
    ManualClock clock(DateTime(2026, 1, 1, 13, 5, 7));
    Testing::LogCapture log;
    EXPECT_FALSE(StopAndDump(PerformanceTrackerExtensions::StartAndDump(nullptr, "Nothing")));
    const auto timing = PerformanceTrackerExtensions::StartAndDump(PerformanceTracker::Default(), "Migrate");
    clock.Advance(TimeSpan{1'234'000});
    StopAndDump(timing);
    EXPECT_THAT(log.Messages(), ElementsAre("PERFORMANCE TRACKING: (Migrate, Start), 01:05:07.0000",
                                            "PERFORMANCE TRACKING: (Migrate, Finish), 01:05:07.1234",
                                            "PERFORMANCE TRACKING: (Migrate, Delta), Elapsed miliseconds: 123"));
}

TEST(Measurement, StepLogsTimeEachStepAndTheWhole) {
    ManualClock clock(DateTime(2026, 1, 1));
    Testing::LogCapture log;
    LogTime table;
    LogTimeWithReport report("Loading");
    table.Start();
    clock.Advance(TimeSpan::FromMilliseconds(500));
    table.Log("read");
    report.Log("read");
    clock.Advance(TimeSpan::FromMilliseconds(250));
    table.Log("build");
    table.PrintLogMessage();
    EXPECT_THAT(log.Messages(), ElementsAre("read\t500\t500\nbuild\t250\t750\n"));
    EXPECT_EQ(report.StopAndReport("build"), "Loading\nread [0.5]\nbuild [0.25]\nTotal [0.75]\n");
}

} // namespace
} // namespace Zemra::Zarar::Utils::Counters
