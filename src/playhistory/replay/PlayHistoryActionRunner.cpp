#include "playhistory/replay/PlayHistoryActionRunner.h"

#include "engine/IEngine.h"
#include "engine/services/IPauseManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/helpers/PlayHistoryHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "model/actions/ActionModel.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/actions/progress/ProgressActions.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

int GetIterationsToWait(const Action& action) {
    using Runner = PlayHistoryActionRunner;
    const int timeout = action.GetConditionTimeout();
    return timeout > Runner::MinimumWaitingThreshold
               ? Number::RoundToInt(static_cast<float>(timeout) * Runner::IterationMultiplierBuffer)
               : Runner::DefaultWaitingThreshold;
}

std::string UnmatchedConditionsOf(const Action& action) {
    return Helpers::ConditionHelper::GetUnmatchedConditionsString(action.GetConditions());
}

} // namespace

void PlayHistoryActionRunner::Init(const Model::Actions::CompositeActionModel& model, IEngine& engine,
                                   Ptr<Core::PlayHistory::KivtabManipulator> kivtabManipulator) {
    _engine = engine;
    _kivtabManipulator = kivtabManipulator;
    _actions = Helpers::ActionHelper::CreateActions(*model.Actions, engine, engine);
    for (const Ref<Action>& action : _actions) {
        _serials.insert(action->GetSerial());
        _isUsingExtendFrameAction |= action->RuntimeType() == TypeOf<ExtendFrame>();
    }
}

bool PlayHistoryActionRunner::Contains(const Action& action) const {
    return _serials.contains(action.GetSerial());
}

Action& PlayHistoryActionRunner::GetCurrentAction() const {
    CheckIndex(static_cast<int64_t>(_executionIndex), _actions.size());
    return *_actions[_executionIndex];
}

void PlayHistoryActionRunner::Update(double deltaTime) {
    if (IsHeld()) {
        return;
    }
    if (_waitingTime > 0) {
        _waitingTime -= deltaTime;
        return;
    }
    if (_current.IsActivated && _current.IsInvoked && !GetCurrentAction().IsRunning()) {
        NoteResumePoint(GetCurrentAction());
        if (!CanProceed()) {
            return;
        }
        SwitchToNextAction();
    }
    while (_executionIndex < _actions.size() && !IsQuestComplete()) {
        if (!StepCurrentAction(deltaTime)) {
            return;
        }
    }
    _isCompleted = true;
    DebugHelper::Log(LogCategory::Platform, "SimulationCompleted");
    Completed();
}

bool PlayHistoryActionRunner::IsHeld() const {
    const bool isFrozen =
        _engine->IsPlayerStart() && _engine->GetPauseManager()->GetState() == Helpers::PauseState::Freeze;
    return _isCompleted || _isPaused || isFrozen;
}

bool PlayHistoryActionRunner::IsQuestComplete() const {
    const auto quest = _engine->GetActiveQuest();
    return quest && quest->GetMissions()->GetPercentCompleted() == 1;
}

bool PlayHistoryActionRunner::CanProceed() const {
    return _engine->GetAsyncManager()->CanPlayHistoryProceed();
}

bool PlayHistoryActionRunner::StepCurrentAction(double deltaTime) {
    Action& action = GetCurrentAction();
    if (!action.IsActive()) {
        _current.Iterations = 0;
        action.Activate();
        _current.IsActivated = true;
    }
    if (!TryInvoke(action, deltaTime)) {
        return false;
    }
    _current.IsInvoked |= action.IsInvoked();
    ++_current.Iterations;
    if (const Ptr<AsyncAction> waiting = Cast<AsyncAction>(action); waiting && !WaitFor(*waiting, deltaTime)) {
        return false;
    }
    NoteResumePoint(action);
    if (!CanProceed() || !(_current.IsInvoked || _current.IsForced || action.IsTimeout())) {
        return false;
    }
    SwitchToNextAction();
    return true;
}

bool PlayHistoryActionRunner::TryInvoke(Action& action, double deltaTime) {
    if (action.IsRunning() || action.IsTimeout()) {
        return true;
    }
    if (!_current.IsManipulatingKivtab) {
        action.Invoke(_current.Iterations, false);
    } else if (_kivtabManipulator->IsManipulationDone(deltaTime)) {
        _current.Iterations = 0;
        action.Invoke(0, true);
    } else {
        return false;
    }
    return true;
}

bool PlayHistoryActionRunner::WaitFor(AsyncAction& action, double deltaTime) {
    CheckIfWeShouldFail(action);
    if (action.IsTimeout() && !action.IsInvoked()) {
        action.ForceComplete();
        NoteResumePoint(action);
        SwitchToNextAction();
        return false;
    }
    if (_current.Iterations <= GetIterationsToWait(action) / (_current.IsManipulatingKivtab ? 2 : 1)) {
        return false;
    }
    _current.IsManipulatingKivtab = _kivtabManipulator && _kivtabManipulator->TryManipulate(deltaTime);
    if (_current.IsManipulatingKivtab) {
        action.ForceComplete();
        _current.IsInvoked = false;
        return false;
    }
    ForceInvokeAction(action);
    return true;
}

void PlayHistoryActionRunner::ForceInvokeAction(AsyncAction& action) {
    _current.IsForced = true;
    action.Invoke(std::numeric_limits<int>::max(), false);
    action.ForceComplete();

    const auto allowedToSkip = Helpers::PlayHistoryHelper::GetIdsAllowedToSkip(_engine->GetLabId());
    if (Helpers::KelvoHelper::IsKelvoAvailable() || std::ranges::count(allowedToSkip, action.GetId()) > 0) {
        _engine->GetAsyncManager()->AddSkipped(action);
    }
    const std::string details =
        Is<WaitForCondition>(action) ? "\nUnmatched conditions:\n\n" + UnmatchedConditionsOf(action) : "";
    DebugHelper::LogFormat(LogCategory::Platform, "Trying to skip play history action: {0} ({1})\n{2}", action.GetId(),
                           action.RuntimeType().GetName(), details);
}

void PlayHistoryActionRunner::CheckIfWeShouldFail(AsyncAction& action) {
    if (_current.Iterations <= MaximumIterations) {
        return;
    }
    _isCompleted = true;
    const std::string unmatched = UnmatchedConditionsOf(action);
    if (Is<WaitForCondition>(action)) {
        DebugHelper::LogError(LogCategory::Platform, unmatched, PlatformException("Unmatched conditions"));
    }
    throw PlatformException("Play history cannot proceed.\nFailed at {0}\nConditions are:\n{1}", action.GetId(),
                            unmatched);
}

void PlayHistoryActionRunner::NoteResumePoint(const Action& action) const {
    if (action.GetComments() != SeparatorComment) {
        _engine->SetLastActionId(action.GetId());
    }
}

void PlayHistoryActionRunner::SwitchToNextAction() {
    _current = {};
    ++_executionIndex;
    if (_kivtabManipulator) {
        _kivtabManipulator->Reset();
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
