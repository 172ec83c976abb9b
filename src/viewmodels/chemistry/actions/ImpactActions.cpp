/*
 * Adds a named impact to a container or removes it. ImpactAction holds the name and the target as
 * properties, and its DoInvoke finds the container and leaves the change itself to the subclass.
 */
#include "viewmodels/chemistry/actions/ImpactActions.h"

#include "model/actions/ChemistryActionModels.h"
#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels::Actions::Rules {

const Property<std::string> ImpactAction::ValueProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Weak<Container>> ImpactAction::TargetContainerProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};

void ImpactAction::Describe(TypeBuilder<ImpactAction>& type) {
    type.Property("Value", ValueProperty).Property("TargetContainer", TargetContainerProperty);
}

void ImpactAction::Init(Model::Actions::Rules::ImpactActionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// A subclass overrides only PerformActualOperation, and can count on a container that exists: the
// test for a missing one is made here, once for both.
void ImpactAction::DoInvoke() {
    Super::DoInvoke();
    if (const Ptr<Container> container = GetTargetContainer()) {
        PerformActualOperation(*container, GetValue());
    }
}

void AddImpact::PerformActualOperation(Container& container, const std::string& impact) {
    container.AddImpact(impact);
}

void RemoveImpact::PerformActualOperation(Container& container, const std::string& impact) {
    container.RemoveImpact(impact);
}

} // namespace Zemra::Zarar::ViewModels::Actions::Rules
