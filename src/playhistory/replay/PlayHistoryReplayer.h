#pragma once

#include "engine/services/IPlayHistoryReplayer.h"
#include "foundation/measurement/MemoryTracker.h"
#include "playhistory/replay/PlayHistoryActionRunner.h"

namespace Zemra::Zarar::Model {
class PlayHistoryModel;
}

namespace Zemra::Zarar::Tests::Stubs {
class AssertCollection;
}

namespace Zemra::Zarar::Core::PlayHistory {

/// Pauses a running replay and changes its speed.
class PlayHistoryController : public Object {
public:
    static constexpr float ReplaySpeedIncrement = 0.5f;
    static constexpr float MinReplaySpeed = 0.5f;
    static constexpr float MaxReplaySpeed = 5;

    void Init(ViewModels::Actions::PlayHistoryActionRunner& runner, IEngine& engine);

    float GetCurrentReplaySpeed() const { return _currentReplaySpeed; }
    void PauseReplay();
    /// Goes on at the speed of the settings.
    void ResumeReplay();
    void SpeedUpReplay();
    void SlowDownReplay();
    /// Sets the time scale itself, as an editor's speed control does; the replay's own speed stays.
    void UpdateTimeScaleForEditor(float timeScale);

private:
    void SetPaused(bool isPaused);
    void SetSpeed(float speed);

    Weak<ViewModels::Actions::PlayHistoryActionRunner> _runner;
    Weak<IEngine> _engine;
    float _currentReplaySpeed = 1;
};

/// Plays back a history of the older form and, as an automated test, checks the outcome.
class PlayHistoryReplayer : public Object, public Interfaces::IPlayHistoryReplayer {
public:
    /// Gives the engine as XML straight from its view models; a host may set one to have it in save points too.
    static Delegate<std::string(IEngine&)>& Serializer();
    /// The actions after `lastActionId`, or all without one, with short waits between them and a long one at the end.
    /// `tasks`, when given, receives the task of each action of the list: that of its replay, the separators
    /// before an action taking the action's.
    static Ref<Model::Actions::CompositeActionModel> Flatten(const Model::PlayHistoryModel& history,
                                                             const std::string& lastActionId,
                                                             std::vector<std::string>* tasks = nullptr);

    void Init(Ptr<ViewModels::PlayHistory> playHistory, IEngine& engine);

    bool IsCompleted() const override { return !_runner || _runner->IsCompleted(); }
    bool IsReplayPaused() const { return !IsCompleted() && _runner->IsPaused(); }
    /// Null before the start.
    Ptr<PlayHistoryController> GetControl() const { return _control; }

    void Start(Ptr<Model::IPlayHistoryModel> playHistoryModel) override;
    /// Does nothing outside replay mode.
    void ReplayInEditor(Ptr<Model::PlayHistoryModel> replayModel, bool testCompletion);
    void ReplayFromHistory(const Model::PlayHistoryModel& history);
    void CreateSavePoint();

    /// For a host without a loop of its own: one step and one frame of the engine.
    void Update();
    void Update(double deltaTime) override { Update(); }
    void QueueUpdateDuration(float duration);
    void Conclude(const std::string& reason) override;

private:
    void CheckOutcome();
    /// The verdict on the run as it stands; a failed assert is thrown on as well when `isThrowing`.
    void GiveVerdict(bool isThrowing);

    Weak<IEngine> _engine;
    Ref<ViewModels::Actions::PlayHistoryActionRunner> _runner;
    Ref<PlayHistoryController> _control;
    Ref<Tests::Stubs::AssertCollection> _asserts;
    Utils::Counters::Memory::MemoryMeasurement _setUpMemory;
    double _frameDuration = 0;
    int _savePointIndex = 0;
    bool _testCompletion = false;
};

} // namespace Zemra::Zarar::Core::PlayHistory
