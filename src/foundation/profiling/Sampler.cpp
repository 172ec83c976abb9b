/*
 * Times named sections with one stopwatch and exports them as JSON or as indented text.
 * `BeginSample` captures the caller's stack, grafts an open sample into the tree and returns a
 * token. Token and tree share that sample, so ending it through the token shows in the tree.
 * Contexts form a stack whose top id is stamped on new samples, and that id later decides which
 * open samples may become their parents.
 */
#include "foundation/profiling/Sampler.h"

#include "foundation/files/FileIoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/MemoryCounters.h"
#include "foundation/profiling/CallStack.h"
#include "kit/io/Path.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "kit/time/DateTime.h"
#include "platform/system/Application.h"

#include <filesystem>

namespace Zemra::Zarar::Utils::Profiling {
namespace {

struct DefaultSampler {
    // The shared sampler starts its clock at once, records memory, and stops the clock during its
    // own work.
    Sampler Instance{true, true, true};
};

struct EngineProbe {
    std::function<bool()> HasEngine = [] { return false; };
};

Json ToJson(const Sample& sample) {
    return {{"name", sample.Name},
            {"args", sample.Args ? Json(*sample.Args) : Json()},
            {"start", sample.Start},
            {"end", sample.End},
            {"context_id", sample.ContextID},
            {"start_memory", sample.StartMemory},
            {"end_memory", sample.EndMemory}};
}

Json ToJson(const SamplerNode& node) {
    Json children = Json::array();
    for (const SamplerNode* child : node.GetChildren()) {
        children.push_back(ToJson(*child));
    }
    return {{"name", node.GetName()},
            {"depth", node.GetDepth()},
            {"type", node.GetType() == NodeType::Sample ? "Sample" : "Frame"},
            {"recentness", node.GetRecentness()},
            {"sample", node.GetSample() ? ToJson(*node.GetSample()) : Json()},
            {"children", std::move(children)}};
}

std::string GetExportDirectory() {
    // The trailing slash is cut first, so that `/data/game/` leads to `/data` and not back to the
    // folder itself.
    const std::string neighbour = Global<EngineProbe>().HasEngine()
                                      ? std::filesystem::read_symlink("/proc/self/exe").string()
                                      : Text::TrimEnd(Kelvo::Application::GetPersistentDataPath(), "/");
    return Path::GetDirectoryName(neighbour);
}

void Export(std::string_view filenameFormat, std::string_view content) {
    const std::string filename = Format(filenameFormat, DateTime::Now().ToString("yyyy-MM-dd-HH-mm-ss"));
    const std::string path = Path::Combine(GetExportDirectory(), filename);
    DebugHelper::Log(LogCategory::Platform, "Writing sampler file to " + path);
    Helpers::FileIoHelper::Default().SaveTextData(content, path);
}

} // namespace

SampleToken::~SampleToken() {
    // A token that was moved from holds no sample, and one disposed by hand holds a closed sample,
    // which `SetEnd` would refuse with an exception. Both are left alone.
    if (_sample && _sample->IsOpen()) {
        Dispose();
    }
}

void SampleToken::Dispose() const {
    _sampler->EndSample(*_sample);
}

// `ReadMemory` looks at `RecordMemory` while the tree is being built, so that member must stay
// declared before `_samplerTree`.
Sampler::Sampler(bool autoStart, bool recordMemory, bool pauseWhileSampling)
    : RecordMemory(recordMemory), PauseWhileSampling(pauseWhileSampling), _samplerTree(0, ReadMemory()) {
    if (autoStart) {
        StartTime();
    }
}

Sampler& Sampler::Default() {
    return Global<DefaultSampler>().Instance;
}

void Sampler::SetEngineProbe(std::function<bool()> hasEngine) {
    Global<EngineProbe>().HasEngine = std::move(hasEngine);
}

// Must not be inlined: `__builtin_return_address(0)` has to point into the function that opens the
// sample. Inlined, it would point into that function's caller, and the innermost frame would be
// lost.
[[gnu::noinline]] SampleToken Sampler::BeginSample(std::string sampleName,
                                                   const std::optional<std::vector<Value>>& args) {
    auto sample = std::make_shared<Sample>();
    sample->Start = _stopwatch.GetElapsedMilliseconds();
    if (PauseWhileSampling) {
        PauseTime();
    }
    sample->Name = std::move(sampleName);
    sample->ContextID = GetCurrentContextID();
    sample->StartMemory = ReadMemory();
    if (args) {
        sample->Args = Text::Join(", ", *args, [](const Value& argument) { return ToText(argument); });
    }
    // The sample is copied as a shared pointer here, because the token below still needs it. Its
    // context id must be set by now, since the tree searches by it.
    _samplerTree.Graft(sample, CaptureCallStack(__builtin_return_address(0)));
    if (PauseWhileSampling) {
        StartTime();
    }
    return {*this, std::move(sample)};
}

void Sampler::EndSample(Sample& sample) {
    if (PauseWhileSampling) {
        PauseTime();
    }
    // With the clock paused, the time taken by the memory read does not count towards the sample.
    const std::int64_t memory = ReadMemory();
    const std::int64_t end = _stopwatch.GetElapsedMilliseconds();
    if (PauseWhileSampling) {
        StartTime();
    }
    sample.SetEnd(end, memory);
}

void Sampler::EndContext() {
    if (_contexts.empty()) {
        throw InvalidOperationException("Stack empty.");
    }
    _contexts.pop_back();
}

// Samples that are still open drop out of the tree but live on in their tokens. Ending them later
// does no harm to the new tree.
void Sampler::Reset() {
    ResetTime();
    _samplerTree = SamplerTree(0, ReadMemory());
    _contexts.clear();
    _latestContextID = -1;
}

std::string Sampler::GetJson() {
    const SamplerNode& root = _samplerTree.GetRoot();
    // The root can be closed only once, so a second call throws until `Reset` has brought in a
    // new, open root.
    root.GetSample()->SetEnd(_stopwatch.GetElapsedMilliseconds(), ReadMemory());
    return WriteJson(ToJson(root));
}

void Sampler::ExportJson() {
    Export(LogFilenameFormat, GetJson());
}

void Sampler::ExportDebugHierarchy() const {
    Export("sampler-debug-hierarchy-{0}.txt", _samplerTree.GetRoot().DisplaySamples());
}

std::int64_t Sampler::ReadMemory() const {
    return RecordMemory ? Counters::Memory::MemoryCounters().ManagedMemory()() : -1;
}

} // namespace Zemra::Zarar::Utils::Profiling
