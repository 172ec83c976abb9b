#include "model/chemistry/PhaseRuleModels.h"

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {

void AssociatedSubstanceModel::Describe(TypeBuilder<AssociatedSubstanceModel>& type) {
    type.Attribute("Type", &AssociatedSubstanceModel::Type);
}

AssociatedSubstanceCollectionModel::AssociatedSubstanceCollectionModel() = default;

void AssociatedSubstanceCollectionModel::Describe(TypeBuilder<AssociatedSubstanceCollectionModel>& type) {
    type.Repeated("List", &AssociatedSubstanceCollectionModel::List)
        .Item<AssociatedSubstanceModel>("AssociatedSubstance");
}

PhaseModel::PhaseModel() = default;

void PhaseModel::Describe(TypeBuilder<PhaseModel>& type) {
    type.Attribute("Type", &PhaseModel::Type);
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
    type.Attribute("SeparationSpeed", &PhaseSeparationRuleModel::SeparationSpeed).OmittedAt("0.1");
    type.Attribute("Frequency", &PhaseSeparationRuleModel::Frequency).OmittedAt("2");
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
    type.Attribute("MergeSpeed", &PhaseMergeRuleModel::MergeSpeed).OmittedAt("0.5");
    type.Attribute("Frequency", &PhaseMergeRuleModel::Frequency).OmittedAt("2");
}

void PhaseOrderRuleModel::Describe(TypeBuilder<PhaseOrderRuleModel>& type) {
    type.Attribute("Frequency", &PhaseOrderRuleModel::Frequency).OmittedAt("2");
}

} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation
