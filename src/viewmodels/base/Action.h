#pragma once

#include "viewmodels/base/ConditionsDependant.h"

namespace Zemra::Zarar::Model::Actions {
class ActionModel;
}

namespace Zemra::Zarar::ViewModels {

struct ActionEventArgs {
    ViewModels::Action& Action;
};

struct ActionFailedEventArgs : ActionEventArgs {
    std::exception_ptr Exception;
};

/// One step of a script. This class decides when an invocation runs and announces how it ends; a subclass
/// does its work in `DoInvoke`. An invocation of a running action is dropped, never queued.
class Action : public ConditionsDependant {
    OBJECT(Action, ConditionsDependant)

public:
    /// Saved with the game, so that a script resumes where it was.
    static const Property<bool> IsRunningProperty;
    /// The play history leaves the action out.
    static const Property<bool> IgnoreInPHProperty;
    /// Where the action stands in the document; play histories know it by this.
    static const Property<std::string> HashedPathProperty;
    /// It was made for one use.
    static const Property<bool> IsTransientInstanceProperty;

    /// These hear of every action in the process.
    static Event<const ActionEventArgs&>& WhenInvoked();
    static Event<const ActionEventArgs&>& WhenCompleted();
    static Event<const ActionFailedEventArgs&>& WhenFailed();
    /// Only for an action that has never completed.
    static Event<const ActionEventArgs&>& WhenDeactivated();
    static Event<const ActionEventArgs&>& WhenInvocationIgnored();

    void Init(Model::Actions::ActionModel& model, Ptr<IViewModel> parent);

    bool IsRunning() const { return Get(IsRunningProperty); }
    void SetIsRunning(bool value) { Set(IsRunningProperty, value); }
    bool GetIgnoreInPH() const { return Get(IgnoreInPHProperty); }
    void SetIgnoreInPH(bool value) { Set(IgnoreInPHProperty, value); }
    std::string GetHashedPath() const { return Get(HashedPathProperty); }
    void SetHashedPath(const std::string& value) { Set(HashedPathProperty, value); }
    bool IsTransientInstance() const { return Get(IsTransientInstanceProperty); }
    void SetIsTransientInstance(bool value) { Set(IsTransientInstanceProperty, value); }

    /// Runs the action if its conditions hold, or regardless with `force` or after more than `MinimumTimeout`
    /// earlier attempts. A failure is recorded and announced, and then thrown on.
    void Invoke(int iterations = 0, bool force = false);
    virtual void Complete();
    void ForceComplete() { Complete(); }
    virtual void Fail(std::exception_ptr exception);
    void Deactivate() override;

    virtual bool IsConditionMatch();
    virtual bool CheckIfWeShouldContinue(int iterations);
    float GetMinimumTimeout() const;

    virtual std::string GetInfo() const { return RuntimeType().GetFullName(); }
    virtual bool GetContainsCancelEventAction() const { return false; }
    virtual bool IsSkippableByPlayHistory() const;
    virtual bool IsTransientActionType() const { return false; }
    bool IsTransient() const { return IsTransientInstance() || IsTransientActionType(); }

    /// Whether it has run at least once.
    bool IsInvoked() const { return _isInvoked; }
    void SetIsInvoked(bool value) { _isInvoked = value; }
    bool IsTimeout() const { return _isTimeout; }
    void SetIsTimeout(bool value) { _isTimeout = value; }
    /// Either of these keeps the action running after `Invoke`, until something completes it.
    bool GetContainsAsyncAction() const { return _containsAsyncAction; }
    void SetContainsAsyncAction(bool value) { _containsAsyncAction = value; }
    bool GetScheduledForNextInvoke() const { return _scheduledForNextInvoke; }
    void SetScheduledForNextInvoke(bool value) { _scheduledForNextInvoke = value; }
    /// The position of its last run among the runs of all actions.
    int GetGlobalOrderIndex() const { return _globalOrderIndex; }
    void SetGlobalOrderIndex(int value) { _globalOrderIndex = value; }
    /// The failure of its last run.
    const std::exception_ptr& GetException() const { return _exception; }
    void SetException(std::exception_ptr value) { _exception = std::move(value); }

    /// Called at the end of every `Complete`.
    Callback Completed;

protected:
    /// An override calls the base form first.
    virtual void DoInvoke() { _isInvoked = true; }
    /// True for an action that waits for its conditions by itself, and so starts without them.
    virtual bool WaitsForItsConditions() const { return false; }
    void OnCompleted() const { Callback{Completed}(); }
    /// For an action that comes back running from a save, so that its end is announced like any other.
    void CountRestoredInvocation() { _invocationRefCount = std::max(_invocationRefCount, 1); }
    /// In the builder, a pause holds every action where it is.
    bool IsHeldByPause() const;

private:
    std::exception_ptr _exception;
    int _invocationRefCount = 0;
    int _completionRefCount = 0;
    int _globalOrderIndex = 0;
    bool _isInvoked = false;
    bool _isTimeout = false;
    bool _containsAsyncAction = false;
    bool _scheduledForNextInvoke = false;
};

} // namespace Zemra::Zarar::ViewModels
