#pragma once

#include "foundation/profiling/SamplerTree.h"
#include "kit/Kit.h"
#include "kit/time/Stopwatch.h"

namespace Zemra::Zarar::Utils::Profiling {

class Sampler;

/// Ends its sample when disposed, or else when it goes out of scope.
class [[nodiscard]] SampleToken {
public:
    SampleToken(Sampler& sampler, std::shared_ptr<Sample> sample) : _sampler(&sampler), _sample(std::move(sample)) {}
    SampleToken(SampleToken&&) = default;
    ~SampleToken();

    Sample& GetSample() const { return *_sample; }
    void Dispose() const;

private:
    Sampler* _sampler;
    std::shared_ptr<Sample> _sample;
};

/// An instrumenting profiler for one thread. Code opens named samples; the sampler files them into a
/// tree of call-stack frames, which it exports as JSON or as indented text.
class Sampler {
public:
    static constexpr const char* LogFilenameFormat = "sampler-log-{0}.json";

    /// Without `autoStart` the clock stands until `StartTime`.
    Sampler(bool autoStart, bool recordMemory, bool pauseWhileSampling);

    static Sampler& Default();
    /// Exports go beside the program while the answer is true, and above the persistent data folder otherwise.
    static void SetEngineProbe(std::function<bool()> hasEngine);

    SampleToken BeginSample(std::string sampleName, const std::optional<std::vector<Value>>& args = std::nullopt);
    void EndSample(Sample& sample);
    void EndSample(const SampleToken& token) { EndSample(token.GetSample()); }

    int GetNextContextID() { return ++_latestContextID; }
    void BeginContext(int id) { _contexts.push_back(id); }
    void EndContext();
    int GetCurrentContextID() const { return _contexts.empty() ? -1 : _contexts.back(); }

    void StartTime() { _stopwatch.Start(); }
    void PauseTime() { _stopwatch.Stop(); }
    void ResetTime() { _stopwatch.Reset(); }
    void Reset();

    std::vector<const SamplerNode*> EnumerateNodesDFS() const { return _samplerTree.GetRoot().EnumerateNodesDFS(); }
    std::vector<const SamplerNode*> EnumerateSamplesDFS() const { return _samplerTree.GetRoot().EnumerateSamplesDFS(); }

    /// These two end the root sample, so a tree can be turned into JSON only once.
    std::string GetJson();
    void ExportJson();
    void ExportDebugHierarchy() const;

    bool RecordMemory;
    /// Keeps the sampler's own work out of the measured times.
    bool PauseWhileSampling;

private:
    std::int64_t ReadMemory() const;

    Stopwatch _stopwatch;
    SamplerTree _samplerTree;
    std::vector<int> _contexts;
    int _latestContextID = -1;
};

} // namespace Zemra::Zarar::Utils::Profiling
