#include "viewmodels/scene/states/StateGroup.h"

#include "engine/IEngine.h"
#include "model/scene/StateModels.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels {

const Property<Ref<Collections::StateCollection>> StateGroup::StatesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<float> StateGroup::TransitionDurationProperty{
    {.Default = 0.1f, .Flags = Flag::Internal | Flag::WriteProtected}};
const Property<bool> StateGroup::AutoPlayProperty{{.Default = true, .Flags = Flag::Internal | Flag::WriteProtected}};
const Property<std::string> StateGroup::CurrentStateIdProperty{{.Flags = Flag::Internal | Flag::WriteProtected}};
const Property<Weak<State>> StateGroup::CurrentStateProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &StateGroup::CurrentStateChangedHandler}};

void StateGroup::Describe(TypeBuilder<StateGroup>& type) {
    type.Property("States", StatesProperty)
        .Property("TransitionDuration", TransitionDurationProperty)
        .Property("AutoPlay", AutoPlayProperty)
        .Property("CurrentStateId", CurrentStateIdProperty)
        .Property("CurrentState", CurrentStateProperty)
        .Member("AnimStateLayer", &StateGroup::GetAnimStateLayer)
        .Method("GotoState", &StateGroup::GotoState)
        .Method("ToggleCurrentState", &StateGroup::ToggleCurrentState);
}

void StateGroup::Init(Model::StateGroupModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    InitializeProperty(StatesProperty, Make<Collections::StateCollection>(model.States, *this));
}

void StateGroup::GotoState(Ptr<State> state) {
    const Ptr<Interfaces::ISetup> setup = GetEngineRoot()->GetSetup();
    const bool usesPlayHistory = setup->IsPlayHistoryRecordMode() || setup->IsPlayHistoryReplayMode();
    if (const Ptr<State> current = GetCurrentState(); current && current != state && !usesPlayHistory) {
        current->CancelTriggers();
    }
    SetCurrentState(state);
}

void StateGroup::ToggleCurrentState() {
    const Collections::StateCollection& states = *GetStates();
    if (states.IsEmpty()) {
        throw ElementException(this, "Tried to toggle state group '{0}' which has no sub states.", GetId());
    }
    SetCurrentState(states[(states.IndexOf(GetCurrentState()) + 1) % states.GetCount()]);
}

void StateGroup::OnLoad() {
    Super::OnLoad();
    if (GetStates()->IsEmpty()) {
        return;
    }
    if (!GetCurrentState()) {
        SetCurrentState(FindInitialState());
    } else if (GetStates()->Contains(GetCurrentState())) {
        _skipStateAnimation = true;
    } else {
        SetCurrentState(nullptr);
    }
}

Ptr<State> StateGroup::FindInitialState() const {
    const std::string savedId = GetCurrentStateId();
    for (const Ptr<State> state : *GetStates()) {
        if (savedId.empty() ? state->IsDefault() : state->GetId() == savedId) {
            return state;
        }
    }
    return nullptr;
}

void StateGroup::Activate() {
    Super::Activate();
    for (const Ptr<State> state : *GetStates()) {
        if (state != GetCurrentState()) {
            state->CheckElementsActivated();
        }
    }
    if (const Ptr<State> current = GetCurrentState()) {
        _firstTimeShown = true;
        // A trigger of the group may have entered it already.
        if (!current->IsActive()) {
            current->Activate();
        }
        PublishActiveStates();
    }
}

void StateGroup::Deactivate() {
    Super::Deactivate();
    if (const Ptr<State> current = GetCurrentState(); current && current->IsActive()) {
        current->Deactivate();
    }
    for (const Ptr<State> state : *GetStates()) {
        state->SetIsElementActivated(false);
    }
}

void StateGroup::OnShow() {
    const Ptr<State> current = GetCurrentState();
    if (!current) {
        return;
    }
    Super::OnShow();
    if (!_firstTimeShown || GetAutoPlay()) {
        current->SetIsSkipAnimation(true);
        if (current->IsActive() && !current->IsShown()) {
            current->Show();
        }
        _skipStateAnimation = false;
    }
    _firstTimeShown = false;
}

void StateGroup::OnHide() {
    Super::OnHide();
    if (const Ptr<State> current = GetCurrentState(); current && current->IsShown()) {
        current->Hide();
    }
}

void StateGroup::CurrentStateChangedHandler(Ptr<State> oldState, Ptr<State> newState) {
    if (oldState && IsActive()) {
        Leave(*oldState);
    }
    SetProtected(CurrentStateIdProperty, newState ? newState->GetId() : "");
    if (newState && IsActive()) {
        Enter(*newState);
    }
    PublishActiveStates();
}

void StateGroup::Leave(State& state) {
    if (state.IsShown() && IsShown()) {
        state.Hide();
    }
    if (state.IsActive()) {
        state.Deactivate();
    }
}

void StateGroup::Enter(State& state) {
    state.SetIsSkipAnimation(_skipStateAnimation);
    state.Activate();
    if (state.IsActive() && IsShown()) {
        state.Show();
    }
    _skipStateAnimation = false;
}

void StateGroup::PublishActiveStates() {
    if (const Ptr<Element> element = GetParentElement()) {
        element->UpdateActiveStates();
    }
}

} // namespace Zemra::Zarar::ViewModels
