/*
 * Defines the `IsMatch` property that all conditions share and others can observe, and the
 * condition that sets it once at initialisation.
 */
#include "viewmodels/actions/conditions/Condition.h"

#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::ViewModels::Conditions {

const Property<bool> Condition::IsMatchProperty{{.Flags = Flag::NonPersistent}};

void Condition::Describe(TypeBuilder<Condition>& type) {
    type.Property("IsMatch", IsMatchProperty).Member("IsSkippableByPlayHistory", &Condition::IsSkippableByPlayHistory);
}

void Condition::Init(Model::Conditions::ConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void TrueCondition::Init(Model::Conditions::ConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // The inherited `CheckIfIsMatch` does nothing, so a check by a parent leaves this value
    // standing.
    SetIsMatch(true);
}

} // namespace Zemra::Zarar::ViewModels::Conditions
