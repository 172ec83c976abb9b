#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class AutomatedInteractionModel;
}
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels::Actions {

/// Does by script what a learner would do by hand. Its target is an element, a button, or a collection of
/// candidates from which the first that meets the click conditions is taken.
class AutomatedInteraction : public AsyncAction {
    OBJECT(AutomatedInteraction, AsyncAction)

public:
    static const Property<Ref<Model::Conditions::CompositeConditionModel>> ClickConditionsProperty;
    static const Property<Value> TargetProperty;

    /// Aims a condition's target at a candidate, unless it already names an element.
    static std::string GenerateConditionModelTarget(const std::string& conditionTarget, const std::string& elementId);

    void Init(Model::Actions::AutomatedInteractionModel& model, Ptr<IViewModel> parent);

    Ptr<Model::Conditions::CompositeConditionModel> GetClickConditions() const { return Get(ClickConditionsProperty); }
    Value GetTarget() const { return Get(TargetProperty); }
    void SetTarget(const Value& value) { Set(TargetProperty, value); }
    std::string GetTargetBindingString() const;
    virtual Ptr<Element> TryFindTarget();

    bool IsTransientActionType() const override { return true; }
    Kind GetKind() const override { return Kind::AutomatedInteraction; }

protected:
    void OnLoad() override;
    /// What the primary hand holds.
    Ptr<Element> GetHeldElement() const;

private:
    bool MeetsClickConditions(const Element& candidate);
};

} // namespace Zemra::Zarar::ViewModels::Actions
