#pragma once

#include "kit/Kit.h"

/// The calls by which the player tells an embedding application or page how a run is going.
namespace Zemra::Zarar::Helpers::External {

ENUM(SimulationEvent, LoadingStarted, LoadingFinished, Started, Paused, Resumed, Progress, Completed);

/// The state of a run as the host hears it with each simulation event.
struct EventParameters {
    std::string Event;
    /// The completed fraction of the active quest's missions.
    double Progress = 0;
    int ScoreMax = 0;
    int ScoreCurrent = 0;
    double TotalMinutesPlayed = 0;
};

/// What an event reports of the engine.
class ISimulationStatus {
public:
    virtual ~ISimulationStatus() = default;

    /// 0 when there is no active quest.
    virtual double GetCompletedMissionFraction() const = 0;
    virtual int GetScoreMax() const = 0;
    virtual int GetScoreCurrent() const = 0;
    virtual double GetTotalMinutesPlayed() const = 0;
};

/// Carries a named call to the host.
class IExternalCaller {
public:
    virtual ~IExternalCaller() = default;

    virtual void ExternalCall(std::string_view functionName, const std::vector<Value>& parameters) = 0;
};

/// Drops every call.
class ExternalCallerStub : public Object, public IExternalCaller {
    PLAIN_OBJECT(ExternalCallerStub, Object)

public:
    void ExternalCall(std::string_view, const std::vector<Value>&) override {}
};

/// Hands calls to the host bridge, and drops them in a run that has none.
class ExternalCaller : public Object, public IExternalCaller {
    PLAIN_OBJECT(ExternalCaller, Object)

public:
    /// The bridge announces itself here when it is created; it is held weakly.
    static void SetBridge(Ptr<IExternalCaller> bridge);

    void ExternalCall(std::string_view functionName, const std::vector<Value>& parameters) override;
};

/// Writes the argument of a simulation event.
class IJsonHelper {
public:
    virtual ~IJsonHelper() = default;

    virtual std::string ToJson(const EventParameters& parameters) = 0;
};

/// Writes the empty text.
class JsonHelperStub : public Object, public IJsonHelper {
    PLAIN_OBJECT(JsonHelperStub, Object)

public:
    std::string ToJson(const EventParameters&) override { return {}; }
};

/// Writes a JSON object with the fields in their order.
class JsonHelper : public Object, public IJsonHelper {
    PLAIN_OBJECT(JsonHelper, Object)

public:
    std::string ToJson(const EventParameters& parameters) override;
};

/// Both are the stubs until start-up exchanges them.
IExternalCaller& GetCaller();
void SetCaller(Ref<IExternalCaller> caller);
IJsonHelper& GetJson();
void SetJson(Ref<IJsonHelper> json);

namespace Builder {
void LoadingCompleted();
}

namespace FocusHandling {
void Start();
}

namespace Loading {
/// Sends a fraction from 0 to 1: the first of a load, then each that differs by more than a hundredth.
void SetProgress(float progress);
void Ready();
void Completed();
} // namespace Loading

namespace Simulation {
void Log(std::string_view message, std::string_view stackTrace, std::string_view level);
void LogAlert(std::string_view message, std::string_view stackTrace, std::string_view level);
void Restart(const std::optional<std::string>& saveId, std::string_view targetMissionId,
             std::string_view currentMissionId, std::string_view currentTaskId);
void OpenLink(std::string_view url, const std::optional<std::string>& target = std::nullopt);
void Paused();
void Resumed();
void TriggerEvent(SimulationEvent event, const ISimulationStatus& engine);
void Completed();
void Exited();

/// The page takes care of these two itself.
inline void CheckBrowserVersion() {}
inline void DisableFullscreen() {}

namespace Zurozu {
void HasAutosave(bool hasAutoSave);
}
} // namespace Simulation

} // namespace Zemra::Zarar::Helpers::External
