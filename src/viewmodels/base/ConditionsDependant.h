#pragma once

#include "viewmodels/base/Base.h"
#include "viewmodels/base/EventArgs.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {
class Binding;
}

namespace Zemra::Zarar::Model {
class ConditionsDependantModel;
class TargetedModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {

/// A view model that is guarded by conditions: the base of actions and triggers.
class ConditionsDependant : public Base {
    OBJECT(ConditionsDependant, Base)

public:
    /// Null when the document gives none.
    static const Property<Ref<Conditions::CompositeCondition>> ConditionsProperty;
    static const Property<int> ConditionTimeoutProperty;

    void Init(Model::ConditionsDependantModel& model, Ptr<IViewModel> parent);

    Ptr<Conditions::CompositeCondition> GetConditions() const { return Get(ConditionsProperty); }
    void SetConditions(Ptr<Conditions::CompositeCondition> value) { SetProtected(ConditionsProperty, value); }
    int GetConditionTimeout() const { return Get(ConditionTimeoutProperty); }
    void SetConditionTimeout(int value) { SetProtected(ConditionTimeoutProperty, value); }
};

/// A guarded view model whose target is named by a binding or an id.
class Targeted : public ConditionsDependant {
    OBJECT(Targeted, ConditionsDependant)

public:
    static const Property<Value> TargetProperty;

    void Init(Model::TargetedModel& model, Ptr<IViewModel> parent);

    Value GetTarget() const { return Get(TargetProperty); }
    void SetTarget(const Value& value) { Set(TargetProperty, value); }
    Ptr<Core::MarkupExtensions::Bindings::Binding> GetTargetBinding() const;
    /// The element click that the enclosing event trigger heard last, or null.
    Ptr<Triggers::ElementClickEventArgs> GetInvokingClickEventArgs() const;

    void Activate() override;
    std::string ToString() const override;

protected:
    virtual void SetupTargetBindings();
    /// Binds once; under an event trigger, afresh at each call.
    void SetupBinding(std::string bindingStatement, const DependencyProperty& property);
};

} // namespace Zemra::Zarar::ViewModels
