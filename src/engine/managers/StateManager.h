#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {
class State;
}

namespace Zemra::Zarar::Interfaces {

/// Keeps a view model active and shown exactly while one state of an element is active. A document asks for
/// that with the three attached properties of `AttachedProperties::StateManager`.
class IStateManager {
public:
    virtual ~IStateManager() = default;

    virtual bool IsAttachedToState(ViewModels::Base& viewModel) const = 0;
    /// Only for a view model that is attached.
    virtual bool IsAttachedStateActive(ViewModels::Base& viewModel) const = 0;
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

class StateManager : public Object, public Interfaces::IStateManager {
    PLAIN_OBJECT(StateManager, Object)

public:
    void Init(IEngine& engine);

    bool IsAttachedToState(ViewModels::Base& viewModel) const override;
    bool IsAttachedStateActive(ViewModels::Base& viewModel) const override;
    void Destroy() override;

    void ReleaseReferences() override;

private:
    using Base = ViewModels::Base;
    using State = ViewModels::State;

    void OnAttachedValueChanged(DependencyObject& object, const Value& oldValue, const Value& newValue);
    State& FindState(const std::string& elementId, const std::string& groupId, const std::string& stateId) const;
    void AssignViewModelToState(Base& viewModel, State& state);
    void ApplyActivityOf(State& state);
    void OnStateIsActiveChanged(DependencyObject& state, const DependencyPropertyChangedEventArgs& change);
    void OnStateDestroyed(DependencyObject& state, const DependencyPropertyChangedEventArgs& change);
    void OnViewModelDestroyed(DependencyObject& viewModel, const DependencyPropertyChangedEventArgs& change);

    Weak<IEngine> _engine;
    OrderedMap<Ref<State>, std::vector<Weak<Base>>> _viewModelsByState;
    OrderedMap<Ref<Base>, Weak<State>> _stateByViewModel;
};

} // namespace Zemra::Zarar::Core
