#include "model/chemistry/PhaseRuleModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {

void AssociatedSubstanceModel::Describe(TypeBuilder<AssociatedSubstanceModel>& type) {
    type.Attribute("Type", &AssociatedSubstanceModel::Type)
        .With(DescriptionAttribute{"The `Id` of a substance type that goes with the phase, as ions go with water."});
}

AssociatedSubstanceCollectionModel::AssociatedSubstanceCollectionModel() = default;

void AssociatedSubstanceCollectionModel::Describe(TypeBuilder<AssociatedSubstanceCollectionModel>& type) {
    type.Repeated("List", &AssociatedSubstanceCollectionModel::List)
        .Item<AssociatedSubstanceModel>("AssociatedSubstance");
}

PhaseModel::PhaseModel() = default;

void PhaseModel::Describe(TypeBuilder<PhaseModel>& type) {
    type.Attribute("Type", &PhaseModel::Type).With(DescriptionAttribute{"The `Id` of the phase's substance type."});
    type.List("AssociatedSubstances", &PhaseModel::AssociatedSubstances)
        .Item<AssociatedSubstanceModel>("AssociatedSubstance")
        .OmittedWhen(IsEmptyWhileSaving);
}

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
    type.Attribute("SeparationSpeed", &PhaseSeparationRuleModel::SeparationSpeed)
        .OmittedAt("0.1")
        .With(DescriptionAttribute{"Litres a second of the two phases that part into layers."});
    type.Attribute("Frequency", &PhaseSeparationRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{"How many times a second of lab time the rule acts."});
    type.List("Conditions", &PhaseSeparationRuleModel::Conditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Element("Phase1", &PhaseSeparationRuleModel::Phase1);
    type.Element("Phase2", &PhaseSeparationRuleModel::Phase2);
}

ChildModels PhaseSeparationRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, Conditions);
    AppendToChildModels(children, Phase1);
    AppendToChildModels(children, Phase2);
    return children;
}

void PhaseMergeRuleModel::Describe(TypeBuilder<PhaseMergeRuleModel>& type) {
    type.Attribute("MergeSpeed", &PhaseMergeRuleModel::MergeSpeed)
        .OmittedAt("0.5")
        .With(DescriptionAttribute{"Litres a second of a layer that flow into the like layer below."});
    type.Attribute("Frequency", &PhaseMergeRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{"How many times a second of lab time the rule acts."});
}

void PhaseOrderRuleModel::Describe(TypeBuilder<PhaseOrderRuleModel>& type) {
    type.Attribute("Frequency", &PhaseOrderRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{
            "How many times a second of lab time the rule sorts the layers, the densest at the bottom."});
}

} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation
