#pragma once

#include <unordered_set>

#include "playhistory/replay/KivtabManipulator.h"
#include "viewmodels/actions/flow/IAsyncManager.h"

namespace Zemra::Zarar::Model::Actions {
class CompositeActionModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Works through the actions of a replay of the older form. An action whose conditions do not hold yet is tried
/// again in each step; one that is stuck is retried with the tablet moved, and in the end forced through.
class PlayHistoryActionRunner : public Object, public Interfaces::IPlayHistoryActionRunner {
public:
    /// The comment of the waits between recorded actions, which never become the point to resume from.
    static constexpr char SeparatorComment[] = "Separator";
    static constexpr int MinimumWaitingThreshold = 1000;
    static constexpr int DefaultWaitingThreshold = 2400;
    static constexpr float IterationMultiplierBuffer = 1.5f;
    static constexpr int MaximumIterations = 10000;

    void Init(const Model::Actions::CompositeActionModel& model, IEngine& engine,
              Ptr<Core::PlayHistory::KivtabManipulator> kivtabManipulator);

    bool Contains(const Action& action) const override;
    bool IsCompleted() const override { return _isCompleted; }
    bool IsUsingExtendFrameAction() const override { return _isUsingExtendFrameAction; }
    bool GetCurrentActionInvoked() const override { return _current.IsInvoked; }
    /// Refuses once all actions have run.
    Action& GetCurrentAction() const override;
    bool IsPaused() const { return _isPaused; }
    void SetIsPaused(bool value) { _isPaused = value; }

    void Update(double deltaTime) override;
    void QueueUpdateDuration(float duration) { _waitingTime += duration; }

    /// At the normal end only.
    Event<> Completed;

private:
    /// How far the current action has got.
    struct Progress {
        int Iterations = 0;
        bool IsActivated = false;
        bool IsInvoked = false;
        bool IsForced = false;
        bool IsManipulatingKivtab = false;
    };

    bool IsHeld() const;
    bool IsQuestComplete() const;
    bool CanProceed() const;
    /// These tell whether the step goes on.
    bool StepCurrentAction(double deltaTime);
    bool TryInvoke(Action& action, double deltaTime);
    bool WaitFor(AsyncAction& action, double deltaTime);
    void ForceInvokeAction(AsyncAction& action);
    void CheckIfWeShouldFail(AsyncAction& action);
    void NoteResumePoint(const Action& action) const;
    void SwitchToNextAction();

    Weak<IEngine> _engine;
    Ref<Core::PlayHistory::KivtabManipulator> _kivtabManipulator;
    std::vector<Ref<Action>> _actions;
    std::unordered_set<uint64_t> _serials;
    size_t _executionIndex = 0;
    Progress _current;
    double _waitingTime = 0;
    bool _isPaused = false;
    bool _isCompleted = false;
    bool _isUsingExtendFrameAction = false;
};

} // namespace Zemra::Zarar::ViewModels::Actions
