/*
 * Turns three attached text properties into a link between a view model and a state, and from then
 * on copies the state's activity to the view model. Init subscribes to the properties; once an
 * object has all three values, the state is looked up and the pair is entered in two tables, one
 * for each direction. Handlers on the state and the view model then drive the updates and take out
 * the entries when either is destroyed, so both tables must change together.
 */
#include "engine/managers/StateManager.h"

#include "core/attached/AttachedProperties.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/FindSingleById.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::Core {

namespace {

namespace Attached = AttachedProperties::StateManager;

// Init and Destroy both walk this one list, so each subscription has its matching removal.
constexpr std::array StateStorages = {&Attached::ElementId, &Attached::StateGroup, &Attached::ActiveWhenInState};

/// A view is hidden before its view model is deactivated, and shown only after the activation.
void SetActivity(ViewModels::Base& viewModel, bool isActive) {
    const auto viewable = Cast<ViewModels::Viewable>(viewModel);
    if (viewable && !isActive && viewable->IsShown()) {
        viewable->Hide();
    }
    viewModel.Set(ViewModels::Base::IsActiveProperty, isActive);
    if (viewable && isActive && !viewable->IsShown()) {
        viewable->Show();
    }
}

} // namespace

void StateManager::Init(IEngine& engine) {
    _engine = engine;
    for (const auto* storage : StateStorages) {
        storage->SubscribeGlobally({this, &StateManager::OnAttachedValueChanged});
    }
}

void StateManager::Destroy() {
    for (const auto* storage : StateStorages) {
        storage->UnsubscribeGlobally({this, &StateManager::OnAttachedValueChanged});
    }
}

void StateManager::ReleaseReferences() {
    // The keys are held by Ref, so the tables would hold on to states and view models until they
    // are cleared.
    _viewModelsByState.Clear();
    _stateByViewModel.Clear();
}

bool StateManager::IsAttachedToState(Base& viewModel) const {
    return _stateByViewModel.Contains(viewModel);
}

bool StateManager::IsAttachedStateActive(Base& viewModel) const {
    // At needs an entry, so ask IsAttachedToState first.
    return _stateByViewModel.At(viewModel)->IsActive();
}

void StateManager::OnAttachedValueChanged(DependencyObject& object, const Value& oldValue, const Value&) {
    // Only a first value is accepted, which keeps a view model with the state it was given.
    if (!oldValue.GetText().empty()) {
        throw NotSupportedException("Changing values of StateManager properties is not supported.");
    }
    const std::string elementId = Attached::ElementId.GetValue(object).value_or("");
    const std::string groupId = Attached::StateGroup.GetValue(object).value_or("");
    const std::string stateId = Attached::ActiveWhenInState.GetValue(object).value_or("");
    // The three values arrive one by one, in any order. With the element and the group set but no
    // state yet, nothing happens; the call for the last value makes the link.
    if (!elementId.empty() && !groupId.empty() && !stateId.empty()) {
        AssignViewModelToState(CastOrThrow<Base>(object), FindState(elementId, groupId, stateId));
    }
}

ViewModels::State& StateManager::FindState(const std::string& elementId, const std::string& groupId,
                                           const std::string& stateId) const {
    // The element, its group and the state must exist by the time the last value is set, since a
    // miss at any step throws.
    const auto element = Cast<ViewModels::Element>(_engine->GetLookup()->Find(elementId));
    if (!element) {
        throw PlatformException("Can't find element by Id: {0}", elementId);
    }
    const auto groups = element->GetStateGroups();
    const auto group = groups ? FindSingleById<ViewModels::StateGroup>(*groups, groupId) : nullptr;
    if (!group) {
        throw PlatformException("Element {0} doesn't contain StateGroup {1}", elementId, groupId);
    }
    const auto state = FindSingleById<State>(*group->GetStates(), stateId);
    if (!state) {
        throw PlatformException("StateGroup {0} of Element {1} doesn't contain state {2}", groupId, elementId, stateId);
    }
    return *state;
}

void StateManager::AssignViewModelToState(Base& viewModel, State& state) {
    _stateByViewModel.Add(viewModel, state);
    // What is destroyed leaves the tables, so that a later change of the state touches nothing that is gone.
    viewModel.AddHandler(Base::IsDestroyedProperty, {this, &StateManager::OnViewModelDestroyed});
    // This must be asked before the subscript below creates the entry. Only the first view model
    // of a state adds the handlers; adding them again for a second one would make each change run
    // twice.
    if (!_viewModelsByState.Contains(state)) {
        state.AddHandler(Base::IsActiveProperty, {this, &StateManager::OnStateIsActiveChanged});
        state.AddHandler(Base::IsDestroyedProperty, {this, &StateManager::OnStateDestroyed});
    }
    _viewModelsByState[state].emplace_back(viewModel);
    // The handler hears later changes only, so the present activity is applied here.
    ApplyActivityOf(state);
}

void StateManager::ApplyActivityOf(State& state) {
    for (const Weak<Base>& viewModel : _viewModelsByState.GetOr(state)) {
        if (viewModel && !viewModel->IsDestroyed()) {
            SetActivity(*viewModel, state.IsActive());
        }
    }
}

void StateManager::OnStateIsActiveChanged(DependencyObject& state, const DependencyPropertyChangedEventArgs&) {
    ApplyActivityOf(CastOrThrow<State>(state));
}

void StateManager::OnStateDestroyed(DependencyObject& sender, const DependencyPropertyChangedEventArgs&) {
    State& state = CastOrThrow<State>(sender);
    // The view models keep their last activity but no longer count as attached.
    for (const Weak<Base>& viewModel : _viewModelsByState.GetOr(state)) {
        _stateByViewModel.Remove(viewModel);
    }
    _viewModelsByState.Remove(state);
}

void StateManager::OnViewModelDestroyed(DependencyObject& sender, const DependencyPropertyChangedEventArgs&) {
    Base& viewModel = CastOrThrow<Base>(sender);
    if (const Weak<State> state = _stateByViewModel.GetOr(viewModel)) {
        // The list may end up empty, yet its entry stays: it marks that the state already has its
        // handlers.
        std::erase(_viewModelsByState.At(state), &viewModel);
    }
    _stateByViewModel.Remove(viewModel);
}

} // namespace Zemra::Zarar::Core
