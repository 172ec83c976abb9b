#pragma once

#include "engine/Forward.h"
#include "foundation/measurement/MemoryTracker.h"
#include "foundation/measurement/PerformanceTracker.h"

namespace Kelvo {
class AudioSource;
}

namespace Zemra::Zarar::Interfaces {

/// What the engine and its view models need of the bootstrap that runs the simulation.
class IEngineHost {
public:
    /// The trackers of the run, and the measurements that start-up leaves for others to stop. Any may be empty.
    struct LoadMeasurements {
        Ref<Utils::Counters::Memory::MemoryTracker> MemoryTracker;
        Ref<Utils::Counters::Performance::PerformanceTracker> PerformanceTracker;
        Utils::Counters::Memory::MemoryMeasurement Progress25MemoryMeasurement;
        Utils::Counters::Memory::MemoryMeasurement Progress50MemoryMeasurement;
        Utils::Counters::Memory::MemoryMeasurement LoadMemoryMeasurement;
        Utils::Counters::Performance::TimingMeasurement LoadTimingMeasurement;
    };

    /// Null while the engine runs without a bootstrap.
    static Ptr<IEngineHost> GetDefault();
    /// Held weakly.
    static void SetDefault(Ptr<IEngineHost> host);

    virtual ~IEngineHost() = default;

    virtual Ptr<Kelvo::GameObject> GetAssetRoot() const = 0;
    virtual Ptr<Kelvo::GameObject> GetGUIRoot() const = 0;
    virtual Ptr<Kelvo::GameObject> GetGuiAnchor() const = 0;
    /// The music between scenes; there need be none.
    virtual Ptr<Kelvo::AudioSource> GetInterSceneAudio() const = 0;
    virtual Ptr<IPerformanceController> GetPerformanceController() const = 0;
    virtual bool IsMergeExternalXmlMode() const = 0;

    virtual void InvokeMergeExternalXmlFinished(const std::exception_ptr& failure) = 0;
    virtual void ReloadEngine() = 0;
    virtual void ReturnToMainMenu() = 0;
    virtual void FinishAutomatedTest(int exitCode, const std::string& message) = 0;

    LoadMeasurements Measurements;
};

} // namespace Zemra::Zarar::Interfaces
