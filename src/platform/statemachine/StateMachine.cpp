/*
 * Runs authored states, one at a time. Starting, updating and receiving events all pass through
 * `Process`, which does its work and then enters the states that were asked for. Meanwhile
 * `QueueTransition` only notes the next state in `_next`, so a transition waits until the running
 * action returns. `FollowTransitions` then exits the old state, enters the new one and repeats
 * until nothing is queued.
 */
#include "platform/statemachine/StateMachine.h"

#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

/// States that lead to each other without ever waiting would hang the program.
constexpr int MaxTransitionsAtOnce = 1000;

} // namespace

void FsmTransition::Describe(TypeBuilder<FsmTransition>& type) {
    type.Field("Event", &FsmTransition::Event).Field("To", &FsmTransition::To);
}

void FsmState::Describe(TypeBuilder<FsmState>& type) {
    type.Field("Name", &FsmState::Name)
        .Field("Actions", &FsmState::Actions)
        .Field("Transitions", &FsmState::Transitions);
}

void StateMachine::Describe(TypeBuilder<StateMachine>& type) {
    type.Field("FsmName", &StateMachine::FsmName)
        .Field("StartState", &StateMachine::StartState)
        .Field("States", &StateMachine::GetStates, &StateMachine::SetStates)
        .Field("GlobalTransitions", &StateMachine::GlobalTransitions)
        .Field("Variables", &StateMachine::Variables)
        .Method("SendEvent", &StateMachine::SendEvent);
}

void StateMachine::SetStates(std::vector<Ref<FsmState>> states) {
    _states = std::move(states);
    // Null entries are dropped here, because the loops over states and actions dereference them
    // unchecked.
    std::erase(_states, nullptr);
    for (const Ref<FsmState>& state : _states) {
        std::erase(state->Actions, nullptr);
        for (const Ref<FsmAction>& action : state->Actions) {
            action->_machine = this;
        }
    }
}

std::vector<std::string> StateMachine::GetEventNames() const {
    std::vector<std::string> names;
    const auto addFrom = [&](const std::vector<FsmTransition>& transitions) {
        for (const FsmTransition& transition : transitions) {
            if (std::ranges::find(names, transition.Event) == names.end()) {
                names.push_back(transition.Event);
            }
        }
    };
    addFrom(GlobalTransitions);
    for (const Ref<FsmState>& state : _states) {
        addFrom(state->Transitions);
    }
    return names;
}

void StateMachine::SendEvent(std::string_view name) {
    if (IsActiveAndEnabled()) {
        // An event can come before the first frame. The start state is entered first, so that the
        // event meets its transitions.
        OnStart();
        Process([&] { QueueTransition(name); });
    }
}

void StateMachine::OnEnable() {
    // The first enabling leaves the entry to `OnStart`; only a later one begins again here.
    if (_hasStarted) {
        Begin();
    }
}

void StateMachine::OnStart() {
    if (!std::exchange(_hasStarted, true)) {
        Begin();
    }
}

void StateMachine::OnUpdate() {
    Process([this] { RunActions(false); });
}

void StateMachine::OnOverlay() {
    if (const Ptr<FsmState> state = _active) {
        for (const Ref<FsmAction>& action : state->Actions) {
            if (action->_hasEntered) {
                action->OnOverlay();
            }
        }
    }
}

void StateMachine::OnDisable() {
    ExitState();
    _next = nullptr;
}

Ptr<FsmState> StateMachine::FindState(std::string_view name) const {
    const auto found = std::ranges::find_if(_states, [&](const Ref<FsmState>& state) { return state->Name == name; });
    if (found == _states.end()) {
        Debug::LogError(Format("The state machine '{0}' of '{1}' has no state '{2}'.", FsmName, GetName(), name));
        return nullptr;
    }
    return *found;
}

void StateMachine::QueueTransition(std::string_view event) {
    // The first event to find a state wins, and later ones are dropped until that state is being
    // entered.
    if (!_active || _next || event.empty()) {
        return;
    }
    // Global transitions are searched first, so they override a state's own for the same event.
    // The search ends at the first match even when its target does not exist, and the present
    // state then goes on.
    for (const std::vector<FsmTransition>* transitions : {&GlobalTransitions, &_active->Transitions}) {
        if (const auto found = std::ranges::find(*transitions, event, &FsmTransition::Event);
            found != transitions->end()) {
            _next = FindState(found->To);
            return;
        }
    }
}

void StateMachine::Begin() {
    if (!_states.empty()) {
        Process([this] { _next = StartState.empty() ? Ptr<FsmState>(_states.front()) : FindState(StartState); });
    }
}

void StateMachine::Process(const std::function<void()>& work) {
    const bool isOutermost = !std::exchange(_isProcessing, true);
    // Only the outermost call clears the flag, also when an exception passes through; a nested one
    // leaves it set.
    const Finally leave{[&] { _isProcessing = !isOutermost; }};
    work();
    if (isOutermost) {
        FollowTransitions();
    }
}

void StateMachine::FollowTransitions() {
    for (int count = 0; _next; ++count) {
        // The count starts anew with each outermost call: 1000 entries in a row are allowed, and a
        // further one disables the component.
        if (count == MaxTransitionsAtOnce) {
            Debug::LogError(
                Format("The state machine '{0}' of '{1}' goes round in circles and was stopped.", FsmName, GetName()));
            SetEnabled(false);
            return;
        }
        ExitState();
        _active = std::exchange(_next, nullptr);
        _hasSentFinished = false;
        RunActions(true);
    }
}

void StateMachine::RunActions(bool isEntering) {
    const Ptr<FsmState> state = _active;
    if (!state) {
        return;
    }
    for (const Ref<FsmAction>& action : state->Actions) {
        if (isEntering && action->IsEnabled) {
            // Set before `OnEnter`, since `SendEvent` drops the events of an action that has not
            // entered.
            action->_hasEntered = true;
            action->_isFinished = false;
        }
        // An action that fails counts as finished, so that the script goes on and the failure is logged once.
        if (action->IsActive() && !Debug::Guard([&] { isEntering ? action->OnEnter() : action->OnUpdate(); })) {
            action->Finish();
        }
        // On entry, the actions after this one are not entered, so they get no `OnExit` either.
        // The second test covers an action that disables the machine, which clears `_active`.
        if (_next || _active != state) {
            return;
        }
    }
    const bool isBusy =
        std::ranges::any_of(state->Actions, [](const Ref<FsmAction>& action) { return action->IsActive(); });
    // Disabled actions were not entered and do not count as busy, so a state with none enabled
    // finishes on entry. The flag limits this to one event per entry, even when no transition
    // waits for it.
    if (!isBusy && !std::exchange(_hasSentFinished, true)) {
        QueueTransition(FinishedEvent);
    }
}

void StateMachine::ExitState() {
    if (const Ref<FsmState> state = std::exchange(_active, nullptr)) {
        for (const Ref<FsmAction>& action : state->Actions) {
            // Cleared before `OnExit`, so events that an action sends from there are dropped.
            if (std::exchange(action->_hasEntered, false)) {
                Debug::Guard([&] { action->OnExit(); });
            }
        }
    }
}

} // namespace Kelvo
