/*
 * Runs an action's life from attempt to announced end. Invoke drops the call if the action is
 * running, weighs conditions, time-out and pause, and then calls DoInvoke. Complete follows at
 * once unless the work is asynchronous or scheduled for later; Fail records the exception and ends
 * through Complete too. The events and the order counter are shared by all actions, while two
 * counters in each action keep its announcements paired.
 */
#include "viewmodels/base/Action.h"

#include "engine/IEngine.h"
#include "engine/services/IPauseManager.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/ActionModel.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::ViewModels {
namespace {

constexpr int ShortestConditionTimeout = 60;
// The limits count attempts: the shortest time-out of 60 comes to 300 of them.
constexpr float AttemptsPerTimeoutUnit = 5;

struct AllActions {
    int OrderCounter = 0;
    Event<const ActionEventArgs&> Invoked;
    Event<const ActionEventArgs&> Completed;
    Event<const ActionFailedEventArgs&> Failed;
    Event<const ActionEventArgs&> Deactivated;
    Event<const ActionEventArgs&> InvocationIgnored;
};

bool IsSkippable(const Conditions::CompositeCondition& composite) {
    // Nested groups are all visited even after one has failed, so that the log names a blocking
    // condition from each of them.
    bool areNestedSkippable = true;
    for (const auto condition : *composite.GetConditions()) {
        if (const auto nested = Cast<Conditions::CompositeCondition>(condition); nested && !IsSkippable(*nested)) {
            areNestedSkippable = false;
        }
    }
    if (!areNestedSkippable) {
        return false;
    }
    for (const auto condition : *composite.GetConditions()) {
        // A condition blocks only if it neither holds now nor may be skipped.
        if (!condition->IsMatch() && !condition->IsSkippableByPlayHistory()) {
            DebugHelper::Log(LogCategory::Platform, "Condition is not skippable: " + condition->GetFullId());
            return false;
        }
    }
    return true;
}

} // namespace

const Property<bool> Action::IsRunningProperty;
const Property<bool> Action::IgnoreInPHProperty;
const Property<std::string> Action::HashedPathProperty{{.Default = "", .Flags = Flag::Inheritable}};
const Property<bool> Action::IsTransientInstanceProperty{{.Flags = Flag::Inheritable}};

void Action::Describe(TypeBuilder<Action>& type) {
    type.Property("IsRunning", IsRunningProperty)
        .Property("IgnoreInPH", IgnoreInPHProperty)
        .Property("HashedPath", HashedPathProperty)
        .Property("IsTransientInstance", IsTransientInstanceProperty)
        .Member("IsInvoked", &Action::IsInvoked)
        .Member("IsTimeout", &Action::IsTimeout)
        .Member("IsTransient", &Action::IsTransient)
        .Member("Info", &Action::GetInfo)
        .Member("MinimumTimeout", &Action::GetMinimumTimeout)
        .Member("GlobalOrderIndex", &Action::GetGlobalOrderIndex)
        .Member("ContainsAsyncAction", &Action::GetContainsAsyncAction)
        .Method("Invoke", [](Action& action) { action.Invoke(); })
        .Method("ForceComplete", &Action::ForceComplete);
}

Event<const ActionEventArgs&>& Action::WhenInvoked() {
    return Global<AllActions>().Invoked;
}

Event<const ActionEventArgs&>& Action::WhenCompleted() {
    return Global<AllActions>().Completed;
}

Event<const ActionFailedEventArgs&>& Action::WhenFailed() {
    return Global<AllActions>().Failed;
}

Event<const ActionEventArgs&>& Action::WhenDeactivated() {
    return Global<AllActions>().Deactivated;
}

Event<const ActionEventArgs&>& Action::WhenInvocationIgnored() {
    return Global<AllActions>().InvocationIgnored;
}

void Action::Init(Model::Actions::ActionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void Action::Invoke(int iterations, bool force) {
    if (IsRunning()) {
        WhenInvocationIgnored()({*this});
        return;
    }
    // The check comes before force in the expression, so a forced run still updates _isTimeout.
    // Force overrides the conditions but not a pause.
    if ((!CheckIfWeShouldContinue(iterations) && !force) || IsHeldByPause()) {
        return;
    }

    _globalOrderIndex = Global<AllActions>().OrderCounter++;
    // Each run starts clean: a failure kept from an earlier run would report this one as failed though it succeeds.
    _exception = nullptr;
    // Set before DoInvoke, so that work which invokes this same action again is ignored instead of
    // recursing.
    SetIsRunning(true);
    // Only the step from 0 to 1 is announced, to match the step back to 0 in Complete.
    if (_invocationRefCount++ == 0) {
        WhenInvoked()({*this});
    }
    try {
        DoInvoke();
        // Otherwise the action stays running, and whoever finishes the work has to call Complete
        // or Fail.
        if (!_containsAsyncAction && !_scheduledForNextInvoke) {
            Complete();
        }
    } catch (const std::exception&) {
        // Ends the run first, so the action is no longer running and its failure has been
        // announced by the time the caller sees the exception.
        Fail(std::current_exception());
        throw;
    }
}

void Action::Complete() {
    // Cleared before the announcements, so that a listener can invoke the action again at once.
    SetIsRunning(false);
    _scheduledForNextInvoke = false;
    // Completing with no invocation open takes the count from 0 to -1: nothing is announced, the
    // clamp below restores 0, and OnCompleted is still called.
    if (--_invocationRefCount == 0) {
        if (_exception) {
            WhenFailed()({{*this}, _exception});
        } else {
            WhenCompleted()({*this});
        }
        // Failed runs count as well, so after one of them Deactivate no longer raises its event.
        ++_completionRefCount;
    }
    _invocationRefCount = std::max(_invocationRefCount, 0);
    OnCompleted();
}

void Action::Fail(std::exception_ptr exception) {
    _exception = std::move(exception);
    Complete();
}

void Action::Deactivate() {
    // Drops an open invocation, so that a Complete arriving afterwards announces neither success
    // nor failure.
    _invocationRefCount = 0;
    if (_completionRefCount == 0) {
        WhenDeactivated()({*this});
    }
    Super::Deactivate();
    SetIsRunning(false);
}

bool Action::IsConditionMatch() {
    const Ptr<Conditions::CompositeCondition> conditions = GetConditions();
    if (!conditions || conditions->IsActive()) {
        return !conditions || conditions->IsMatch();
    }
    // Inactive conditions are activated just for this test and put back afterwards, so asking
    // leaves them as they were.
    conditions->Activate();
    const bool isMatch = conditions->IsMatch();
    conditions->Deactivate();
    return isMatch;
}

bool Action::CheckIfWeShouldContinue(int iterations) {
    const bool isMatch = IsConditionMatch();
    // No time-out is shorter than the shortest, so the usual early attempt need not read the action's own.
    constexpr float shortest = static_cast<float>(ShortestConditionTimeout) * AttemptsPerTimeoutUnit;
    const auto attempts = static_cast<float>(iterations);
    // Both comparisons are strict. Without a time-out of its own an action gives up waiting at
    // 301; a time-out of 100 means 500 attempts, so 501 is the first to pass.
    _isTimeout = attempts > shortest && GetMinimumTimeout() < attempts;
    if (isMatch || WaitsForItsConditions()) {
        return true;
    }
    if (GetEngineRoot()->GetReplayMode() && GetConditionTimeout() != 0) {
        // In a replay, a condition with its own time-out is not overrun by waiting alone: the
        // conditions that fail must also be skippable.
        return _isTimeout && IsSkippableByPlayHistory();
    }
    return _isTimeout;
}

float Action::GetMinimumTimeout() const {
    return static_cast<float>(std::max(GetConditionTimeout(), ShortestConditionTimeout)) * AttemptsPerTimeoutUnit;
}

bool Action::IsSkippableByPlayHistory() const {
    return !GetConditions() || IsSkippable(*GetConditions());
}

bool Action::IsHeldByPause() const {
    // Outside the builder the pause manager is not consulted at all.
    return GetEngineRoot()->GetSetup()->IsBuilderMode() &&
           GetEngineRoot()->GetPauseManager()->GetState() != Helpers::PauseState::Play;
}

} // namespace Zemra::Zarar::ViewModels
