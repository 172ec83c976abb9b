/*
 * Holds the alternative states of an element and keeps at most one of them current. The states sit
 * either in a plain vector or, once something reads the property, in a collection; the index-based
 * accessors answer from whichever is in use. Each change of the current state goes through one
 * handler, which leaves the old state, records the new id, enters the new state and tells the
 * element. While the group is inactive only the id and the element are updated, and Activate later
 * starts the state.
 */
#include "viewmodels/scene/states/StateGroup.h"

#include "engine/IEngine.h"
#include "model/scene/StateModels.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/states/StateCollections.h"

#include <unordered_set>

namespace Zemra::Zarar::ViewModels {

namespace {

// A switch shared by all groups that read it through Global. It is looked at only during Init, so
// a change does not affect groups that are already initialized.
struct StatesCollectedWhenNeeded {
    bool AreAllowed = true;
};

} // namespace

const Property<Ref<Collections::StateCollection>> StateGroup::StatesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<float> StateGroup::TransitionDurationProperty{
    {.Default = 0.1f, .Flags = Flag::Internal | Flag::WriteProtected}};
const Property<bool> StateGroup::AutoPlayProperty{{.Default = true, .Flags = Flag::Internal | Flag::WriteProtected}};
const Property<std::string> StateGroup::CurrentStateIdProperty{{.Flags = Flag::Internal | Flag::WriteProtected}};
// The reference itself is not saved; CurrentStateId stands in for it, and FindInitialState turns
// that id back into a state on load.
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
    if (!MayCollectStatesWhenNeeded(model)) {
        InitializeProperty(StatesProperty, Make<Collections::StateCollection>(model.States, *this));
        return;
    }
    // Most groups are only ever read by themselves and their element: the states are made now, in their order, as
    // the collection would have made them, and the collection that holds them for other readers waits for its first.
    _states.reserve(model.States->GetCount());
    for (const auto& state : *model.States) {
        _states.push_back(Make<State>(*state, *this));
    }
    MakeValueWhenNeeded(StatesProperty, false);
}

// A group whose collection would report something as it is made makes it at once: an empty group is logged, a
// duplicate id refused. So does one being edited, whose collection the authoring link changes.
bool StateGroup::MayCollectStatesWhenNeeded(const Model::StateGroupModel& model) const {
    if (!Global<StatesCollectedWhenNeeded>().AreAllowed || IsNullOrEmpty(model.States)) {
        return false;
    }
    if (const Ptr<IEngine> engine = GetEngineRoot()) {
        if (const Ptr<Interfaces::ISetup> setup = engine->GetSetup(); setup && setup->IsBuilderMode()) {
            return false;
        }
    }
    // An id that an expression gives is known only once its state is made; an empty one is made up, and unique.
    std::unordered_set<std::string_view> ids;
    for (const auto& state : *model.States) {
        // Ids "a", "b", "a" fail at the third, whose insert finds "a" already there; the
        // collection is then made at once and throws. The views in the set point into the model's
        // own texts, which outlive this loop.
        if (const OptionalText& id = state->Id;
            id && !id->empty() && (id->starts_with('{') || !ids.insert(*id).second)) {
            return false;
        }
    }
    return true;
}

void StateGroup::MakeValue(const DependencyProperty& property) {
    if (&property != &StatesProperty) {
        Super::MakeValue(property);
        return;
    }
    // The exchange empties the vector as it hands the states over, so they are never held in both
    // places.
    InitializeProperty(StatesProperty, Make<Collections::StateCollection>(std::exchange(_states, {}), *this));
}

void StateGroup::ReleaseReferences() {
    // States that no collection has taken over are held by strong references here, so they have to
    // be let go along with the base's.
    _states.clear();
    Super::ReleaseReferences();
}

void StateGroup::SetStatesCollectedWhenNeeded(bool areAllowed) {
    Global<StatesCollectedWhenNeeded>().AreAllowed = areAllowed;
}

// Like the two accessors below, this asks GetIfMade, so that counting or finding states does not
// bring the collection into being.
int StateGroup::GetStateCount() const {
    const Ptr<Collections::StateCollection> states = GetIfMade(StatesProperty);
    return states ? states->GetCount() : static_cast<int>(_states.size());
}

Ptr<State> StateGroup::GetStateAt(int index) const {
    if (const Ptr<Collections::StateCollection> states = GetIfMade(StatesProperty)) {
        return states->GetItem(index);
    }
    return index >= 0 && index < static_cast<int>(_states.size()) ? Ptr<State>(_states[index]) : nullptr;
}

int StateGroup::IndexOfState(Ptr<const State> state) const {
    if (const Ptr<Collections::StateCollection> states = GetIfMade(StatesProperty)) {
        return states->IndexOf(state);
    }
    // States are compared by identity, not by id, and one that is not found gives -1.
    const auto found = std::ranges::find(_states, state.Get(), [](const Ref<State>& held) { return held.Get(); });
    return found == _states.end() ? -1 : static_cast<int>(found - _states.begin());
}

void StateGroup::GotoState(Ptr<State> state) {
    const Ptr<Interfaces::ISetup> setup = GetEngineRoot()->GetSetup();
    const bool usesPlayHistory = setup->IsPlayHistoryRecordMode() || setup->IsPlayHistoryReplayMode();
    // Going to the state that is already current leaves its triggers running, and so does
    // recording or replaying a play history.
    if (const Ptr<State> current = GetCurrentState(); current && current != state && !usesPlayHistory) {
        current->CancelTriggers();
    }
    SetCurrentState(state);
}

void StateGroup::ToggleCurrentState() {
    const int count = GetStateCount();
    if (count == 0) {
        throw ElementException(this, "Tried to toggle state group '{0}' which has no sub states.", GetId());
    }
    // With three states, index 2 wraps to 0. Without a current state the index is -1, so the
    // toggle starts at the first state.
    SetCurrentState(GetStateAt((IndexOfState(GetCurrentState()) + 1) % count));
}

void StateGroup::OnLoad() {
    Super::OnLoad();
    if (GetStateCount() == 0) {
        return;
    }
    if (!GetCurrentState()) {
        SetCurrentState(FindInitialState());
    } else if (IndexOfState(GetCurrentState()) >= 0) {
        // A current state that was set before loading and belongs to this group is kept, and the
        // next entry goes without its animation. One from elsewhere is dropped below.
        _skipStateAnimation = true;
    } else {
        SetCurrentState(nullptr);
    }
}

// A saved id takes precedence over the defaults. With "open" as default and "closed" saved,
// "closed" is chosen; a saved id that matches no state gives null and does not fall back to the
// default.
Ptr<State> StateGroup::FindInitialState() const {
    const std::string savedId = GetCurrentStateId();
    for (int index = 0, count = GetStateCount(); index < count; ++index) {
        if (const Ptr<State> state = GetStateAt(index);
            savedId.empty() ? state->IsDefault() : state->GetId() == savedId) {
            return state;
        }
    }
    return nullptr;
}

void StateGroup::Activate() {
    Super::Activate();
    for (int index = 0; index < GetStateCount(); ++index) {
        if (const Ptr<State> state = GetStateAt(index); state != GetCurrentState()) {
            state->CheckElementsActivated();
        }
    }
    // The current state is read again after the loop, since activating elements of other states
    // may have changed it.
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
    for (int index = 0; index < GetStateCount(); ++index) {
        // Clearing the marks limits them to one activation of the group; otherwise the next
        // Activate would load elements of states not visited since.
        GetStateAt(index)->SetIsElementActivated(false);
    }
}

void StateGroup::OnShow() {
    const Ptr<State> current = GetCurrentState();
    if (!current) {
        return;
    }
    Super::OnShow();
    // Only the first show after activation with AutoPlay off leaves the state unshown. In every
    // other case it appears without animation, because it was current before the group came into
    // view.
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
    // The id is written before Enter because activating the state can fire a trigger that switches
    // again. That nested change records its own id, which a later write here would overwrite with
    // the older one.
    SetProtected(CurrentStateIdProperty, newState ? newState->GetId() : "");
    if (newState && IsActive()) {
        Enter(*newState);
    }
    PublishActiveStates();
}

void StateGroup::Leave(State& state) {
    // The state is hidden while it is still active, the reverse of Enter, which activates before
    // it shows.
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
    // A trigger may have moved the group on during Activate, and a state that was left again must
    // not be shown.
    if (state.IsActive() && IsShown()) {
        state.Show();
    }
    // Cleared last, so a state entered by a trigger during Activate skips its animation too, but
    // later changes animate.
    _skipStateAnimation = false;
}

void StateGroup::PublishActiveStates() {
    if (const Ptr<Element> element = GetParentElement()) {
        element->UpdateActiveStates();
    }
}

} // namespace Zemra::Zarar::ViewModels
