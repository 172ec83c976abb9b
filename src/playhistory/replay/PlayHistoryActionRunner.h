#pragma once

#include <unordered_set>

#include "playhistory/replay/KivtabManipulator.h"
#include "viewmodels/actions/flow/IAsyncManager.h"

namespace Zemra::Zarar::Model::Actions {
class CompositeActionModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Works through the actions of a replay of the older form. An action whose conditions do not hold yet is tried
/// again in each step; one that is stuck is retried with the tablet moved, and in the end forced through. The steps of
/// a task wait until that task has begun; one whose task never begins ends the run there. Whatever did not happen as
/// the history says is kept, in words, for the verdict.
class PlayHistoryActionRunner : public Object, public Interfaces::IPlayHistoryActionRunner {
public:
    /// The comment of the waits between recorded actions, which never become the point to resume from.
    static constexpr char SeparatorComment[] = "Separator";
    static constexpr int MinimumWaitingThreshold = 1000;
    static constexpr int DefaultWaitingThreshold = 2400;
    static constexpr float IterationMultiplierBuffer = 1.5f;
    static constexpr int MaximumIterations = 10000;

    /// `tasks` names the task of each action of the list, or none for an action that waits for no task.
    void Init(const Model::Actions::CompositeActionModel& model, IEngine& engine,
              Ptr<Core::PlayHistory::KivtabManipulator> kivtabManipulator, std::vector<std::string> tasks = {});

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

    /// Each step that was skipped, that did nothing or that never came: empty when the run went as the history says.
    const std::vector<std::string>& GetShortfalls() const { return _shortfalls; }
    /// The run ended before its list did, for a step whose task never began.
    bool IsStopped() const { return _isStopped; }
    /// Ends the run where it stands, as when the lab is left: the steps of the history still to come are noted as
    /// shortfalls.
    void Abandon(const std::string& reason);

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
        /// Steps spent waiting for the action's task to begin.
        int TaskWaitIterations = 0;
        /// A shortfall of the action has been noted.
        bool IsNoted = false;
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
    void OnStepCompleted();
    void SwitchToNextAction();
    /// Whether the current action may begin: its task has begun, or it waits for none. Stops the run with a shortfall
    /// when the task has not begun within the action's waiting threshold.
    bool IsTaskBegun();
    std::string TaskOf(size_t index) const;
    /// The history's own step of the current task's run: the action after the separators.
    const Action& StepOfTask(size_t index) const;
    /// For the steps that the end of the lab left: those of a task that never began, or that the lab has not, and the
    /// waits whose conditions do not hold.
    void NoteStepsLeftByTheEnd();
    static std::string UnknownTaskShortfall(const std::string& steps, const std::string& task);
    void NoteShortfall(const Action& action, const std::string& what);
    /// Kept in the engine's model too, for a save.
    void AddShortfall(const std::string& shortfall);
    void NoteClickThatDidNothing(const Action& action);

    Weak<IEngine> _engine;
    Ref<Core::PlayHistory::KivtabManipulator> _kivtabManipulator;
    std::vector<Ref<Action>> _actions;
    std::unordered_set<uint64_t> _serials;
    std::vector<std::string> _tasks;
    std::vector<std::string> _shortfalls;
    size_t _executionIndex = 0;
    Progress _current;
    double _waitingTime = 0;
    bool _isPaused = false;
    bool _isCompleted = false;
    bool _isStopped = false;
    bool _isUsingExtendFrameAction = false;
};

} // namespace Zemra::Zarar::ViewModels::Actions
