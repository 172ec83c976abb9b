/*
 * Registers how the rules for layered liquids, and the phases they refer to, are read and saved. A
 * separation rule nests two phases, each naming a substance type and the types that go with it;
 * the merge and order rules hold only settings. Each rule registers its own Frequency together
 * with the AccumulatedTime inherited from RuleModel, so a resumed lab keeps its rhythm. Speeds and
 * frequencies are texts, and the defaults given to OmittedAt must match the header's initializers.
 */
#include "model/chemistry/PhaseRuleModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {

void AssociatedSubstanceModel::Describe(TypeBuilder<AssociatedSubstanceModel>& type) {
    DescribeElement(type, "A substance type that goes with a phase, as ions go with water.");
    type.Attribute("Type", &AssociatedSubstanceModel::Type)
        .With(DescriptionAttribute{"The `Id` of a substance type that goes with the phase, as ions go with water."});
}

AssociatedSubstanceCollectionModel::AssociatedSubstanceCollectionModel() = default;

// The item name matches the one in PhaseModel's list, so an associated substance is written alike
// in both places.
void AssociatedSubstanceCollectionModel::Describe(TypeBuilder<AssociatedSubstanceCollectionModel>& type) {
    type.Repeated("List", &AssociatedSubstanceCollectionModel::List)
        .Item<AssociatedSubstanceModel>("AssociatedSubstance");
}

PhaseModel::PhaseModel() = default;

void PhaseModel::Describe(TypeBuilder<PhaseModel>& type) {
    DescribeElement(type, "One of the two phases that do not mix.");
    type.Attribute("Type", &PhaseModel::Type).With(DescriptionAttribute{"The `Id` of the phase's substance type."});
    type.List("AssociatedSubstances", &PhaseModel::AssociatedSubstances)
        .Item<AssociatedSubstanceModel>("AssociatedSubstance")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The substance types that go with the phase."});
}

// Starts from the base's children and adds the substances. `Type` is only an `Id` in a text, so
// the substance type it names is not a child.
ChildModels PhaseModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, AssociatedSubstances);
    return children;
}

PhaseCollectionModel::PhaseCollectionModel() = default;

void PhaseCollectionModel::Describe(TypeBuilder<PhaseCollectionModel>& type) {
    type.Repeated("List", &PhaseCollectionModel::List).Item<PhaseModel>("Phase");
}

PhaseSeparationRuleModel::PhaseSeparationRuleModel() = default;

void PhaseSeparationRuleModel::Describe(TypeBuilder<PhaseSeparationRuleModel>& type) {
    DescribeElement(type, "Makes two phases of a mixture, such as oil and water, part into layers.");
    // At the defaults, 0.1 litres a second over 2 actions a second comes to 0.05 litres an action.
    // Raising `Frequency` makes the steps finer, not the separation faster.
    type.Attribute("SeparationSpeed", &PhaseSeparationRuleModel::SeparationSpeed)
        .OmittedAt("0.1")
        .With(DescriptionAttribute{
            "Litres a second of play of the two phases that part into layers; a time lapse does not hurry it."});
    type.Attribute("Frequency", &PhaseSeparationRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{RuleModel::FrequencyDescription});
    // The member belongs to RuleModel, so its plain address is a pointer to a member of RuleModel.
    // The cast turns it into one of this class, to match the type being described. Example: at 2
    // actions a second, a save with 0.3 gathered lets the rule act 0.2 seconds after the lab
    // resumes.
    type.Attribute("AccumulatedTime", static_cast<double PhaseSeparationRuleModel::*>(&RuleModel::AccumulatedTime))
        .OmittedAt(0.0)
        .With(DescriptionAttribute{RuleModel::AccumulatedTimeDescription});
    type.List("Conditions", &PhaseSeparationRuleModel::Conditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The conditions that a mixture must meet for the rule to act on it."});
    // The two phases are separate elements rather than a list, which fixes their number at two and
    // gives each its own name in the file.
    type.Element("Phase1", &PhaseSeparationRuleModel::Phase1).With(DescriptionAttribute{"One phase."});
    type.Element("Phase2", &PhaseSeparationRuleModel::Phase2).With(DescriptionAttribute{"The other phase."});
}

// Both phases are listed as well as the conditions, so a walk from the rule also reaches the
// associated substances through PhaseModel::GetChildModels.
ChildModels PhaseSeparationRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, Conditions);
    AppendToChildModels(children, Phase1);
    AppendToChildModels(children, Phase2);
    return children;
}

void PhaseMergeRuleModel::Describe(TypeBuilder<PhaseMergeRuleModel>& type) {
    DescribeElement(type, "Lets a layer flow into the like layer below, unless a separation rule keeps them apart.");
    // The defaults come to 0.25 litres an action: 0.5 litres a second, shared by 2 actions.
    type.Attribute("MergeSpeed", &PhaseMergeRuleModel::MergeSpeed)
        .OmittedAt("0.5")
        .With(DescriptionAttribute{
            "Litres a second of play of a layer that flow into the like layer below; a time lapse does not hurry it."});
    type.Attribute("Frequency", &PhaseMergeRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{RuleModel::FrequencyDescription});
    type.Attribute("AccumulatedTime", static_cast<double PhaseMergeRuleModel::*>(&RuleModel::AccumulatedTime))
        .OmittedAt(0.0)
        .With(DescriptionAttribute{RuleModel::AccumulatedTimeDescription});
}

void PhaseOrderRuleModel::Describe(TypeBuilder<PhaseOrderRuleModel>& type) {
    DescribeElement(type, "Removes empty layers and sorts the rest, the densest at the bottom.");
    // The help text is written out here instead of taken from RuleModel::FrequencyDescription,
    // because it also tells what the rule does. A change to the meaning of `Frequency` has to be
    // made in both texts.
    type.Attribute("Frequency", &PhaseOrderRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{
            "How many times a second of play the rule sorts the layers, the densest at the bottom, "
            "which a time lapse does not hurry; 0 or less stops it."});
    type.Attribute("AccumulatedTime", static_cast<double PhaseOrderRuleModel::*>(&RuleModel::AccumulatedTime))
        .OmittedAt(0.0)
        .With(DescriptionAttribute{RuleModel::AccumulatedTimeDescription});
}

} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation
