/*
 * Sends named calls with their arguments to the host around the player. Each function passes
 * through `Call` to the current caller; once start-up has put an `ExternalCaller` there, that one
 * forwards to the bridge. Caller, JSON writer, bridge and the last progress sent share one global
 * `HostState`. Until `SetCaller` and `SetBridge` have both been used, calls are dropped without an
 * error.
 */
#include "foundation/host/External.h"

#include "foundation/environment/KelvoHelper.h"
#include "kit/json/Json.h"

namespace Zemra::Zarar::Helpers::External {
namespace {

constexpr float ProgressStep = 0.01f;

// Starts with stubs, so `GetCaller` and `GetJson` have an object to return before start-up sets
// the real ones.
struct HostState {
    Ref<IExternalCaller> Caller = Make<ExternalCallerStub>();
    Ref<IJsonHelper> Json = Make<JsonHelperStub>();
    Weak<IExternalCaller> Bridge;
    // The last fraction sent, not the last one offered; empty between loads.
    std::optional<float> LastProgress;
};

template <class... Arguments>
void Call(std::string_view functionName, const Arguments&... arguments) {
    // Fetches the caller anew each time, so an exchange by `SetCaller` holds from the next call
    // on.
    GetCaller().ExternalCall(functionName, {Value(arguments)...});
}

} // namespace

void ExternalCaller::SetBridge(Ptr<IExternalCaller> bridge) {
    Global<HostState>().Bridge = bridge;
}

void ExternalCaller::ExternalCall(std::string_view functionName, const std::vector<Value>& parameters) {
    // The weak bridge may be gone by now, in which case the call is dropped.
    if (const Ptr<IExternalCaller> bridge = Global<HostState>().Bridge) {
        bridge->ExternalCall(functionName, parameters);
    }
}

std::string JsonHelper::ToJson(const EventParameters& parameters) {
    return WriteJson({{"Event", parameters.Event},
                      {"Progress", parameters.Progress},
                      {"ScoreMax", parameters.ScoreMax},
                      {"ScoreCurrent", parameters.ScoreCurrent},
                      {"TotalMinutesPlayed", parameters.TotalMinutesPlayed}});
}

IExternalCaller& GetCaller() {
    return *Global<HostState>().Caller;
}

void SetCaller(Ref<IExternalCaller> caller) {
    Global<HostState>().Caller = std::move(caller);
}

IJsonHelper& GetJson() {
    return *Global<HostState>().Json;
}

void SetJson(Ref<IJsonHelper> json) {
    Global<HostState>().Json = std::move(json);
}

void Builder::LoadingCompleted() {
    Call("Zarar.Builder.LoadingCompleted");
}

void FocusHandling::Start() {
    Call("Zarar.FocusHandling.Start");
}

void Loading::SetProgress(float progress) {
    auto& lastProgress = Global<HostState>().LastProgress;
    // Measured from the last value sent, so small steps add up: after 0.500, 0.506 is held back
    // and 0.512 goes out. A step backwards counts as well.
    if (lastProgress && std::abs(progress - *lastProgress) <= ProgressStep) {
        return;
    }
    lastProgress = progress;
    Call("Zarar.Loading.SetProgress", progress);
}

void Loading::Ready() {
    // Forgets the last fraction, so that the next load sends its first one even if it is close to
    // where this load ended.
    Global<HostState>().LastProgress.reset();
    Call("Zarar.Loading.Ready");
}

void Loading::Completed() {
    Global<HostState>().LastProgress.reset();
    Call("Zarar.Loading.Completed");
}

void Simulation::Log(std::string_view message, std::string_view stackTrace, std::string_view level) {
    Call("Zarar.Simulation.Log", message, stackTrace, level);
}

void Simulation::LogAlert(std::string_view message, std::string_view stackTrace, std::string_view level) {
    Call("Zarar.Simulation.LogAlert", message, stackTrace, level);
}

void Simulation::Restart(const std::optional<std::string>& saveId, std::string_view targetMissionId,
                         std::string_view currentMissionId, std::string_view currentTaskId) {
    // A missing save id goes out as a null value, which keeps it distinct from an empty id and the
    // other arguments in their places.
    Call("Zarar.Simulation.Restart", saveId ? Value(*saveId) : Value(), targetMissionId, currentMissionId,
         currentTaskId);
}

void Simulation::OpenLink(std::string_view url, const std::optional<std::string>& target) {
    // Without a target the link is meant for a new window or tab, as "_blank" means in HTML.
    Call("Zarar.Simulation.OpenLink", url, target.value_or("_blank"));
}

void Simulation::Paused() {
    Call("Zarar.Simulation.Paused");
}

void Simulation::Resumed() {
    Call("Zarar.Simulation.Resumed");
}

void Simulation::TriggerEvent(SimulationEvent event, const ISimulationStatus& engine) {
    // Checked first, so without Kelvo the engine is not even asked for its figures.
    if (!KelvoHelper::IsKelvoAvailable()) {
        return;
    }
    const EventParameters parameters{.Event = ToText(event),
                                     .Progress = engine.GetCompletedMissionFraction(),
                                     .ScoreMax = engine.GetScoreMax(),
                                     .ScoreCurrent = engine.GetScoreCurrent(),
                                     .TotalMinutesPlayed = engine.GetTotalMinutesPlayed()};
    // The host gets one argument, the whole status as a JSON text; while the stub is the writer,
    // that text is empty.
    Call("Zarar.Simulation.TriggerEvent", GetJson().ToJson(parameters));
}

void Simulation::Completed() {
    Call("Zarar.Simulation.Completed");
}

void Simulation::Exited() {
    Call("Zarar.Simulation.Exited");
}

void Simulation::Zurozu::HasAutosave(bool hasAutoSave) {
    // The name sent has no "Zurozu" in it, unlike the namespace.
    Call("Zarar.Simulation.HasAutosave", hasAutoSave);
}

} // namespace Zemra::Zarar::Helpers::External
