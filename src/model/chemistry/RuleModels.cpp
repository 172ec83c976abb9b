#include "model/chemistry/RuleModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Rules {

void RuleConditionModel::Describe(TypeBuilder<RuleConditionModel>& type) {
    type.Attribute("Expression", &RuleConditionModel::Expression).OmittedAt("");
    type.Attribute("RequiredImpact", &RuleConditionModel::RequiredImpact).OmittedAt("");
    type.Attribute("ForbiddenImpact", &RuleConditionModel::ForbiddenImpact).OmittedAt("");
}

ConditionCollectionModel::ConditionCollectionModel() = default;

void ConditionCollectionModel::Describe(TypeBuilder<ConditionCollectionModel>& type) {
    type.Repeated("List", &ConditionCollectionModel::List).Item<RuleConditionModel>("RuleCondition");
}

void ReagentModel::Describe(TypeBuilder<ReagentModel>& type) {
    type.Attribute("SubstanceType", &ReagentModel::SubstanceType)
        .With(DescriptionAttribute{"The `Id` of a `SubstanceType`."});
    type.Attribute("Coefficient", &ReagentModel::Coefficient)
        .OmittedAt("1")
        .With(DescriptionAttribute{"How many of it take part in the reaction once: a whole number of 1 or more."});
}

ReagentCollectionModel::ReagentCollectionModel() = default;

void ReagentCollectionModel::Describe(TypeBuilder<ReagentCollectionModel>& type) {
    type.Repeated("List", &ReagentCollectionModel::List).Item<ReagentModel>("Reagent");
}

void ElementRuleModel::Describe(TypeBuilder<ElementRuleModel>& type) {
    type.Attribute("Enabled", &ElementRuleModel::Enabled).OmittedAt("True");
    type.Attribute("Items", &ElementRuleModel::Items);
    type.Element("ApplyAction", &ElementRuleModel::ApplyAction);
    type.Element("RevertAction", &ElementRuleModel::RevertAction);
}

ChildModels ElementRuleModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {ApplyAction, RevertAction});
}

ReactionRuleModel::ReactionRuleModel() = default;

void ReactionRuleModel::Describe(TypeBuilder<ReactionRuleModel>& type) {
    type.List("Reactants", &ReactionRuleModel::Reactants).Item<ReagentModel>("Reagent").OmittedWhen(IsEmptyWhileSaving);
    type.List("Products", &ReactionRuleModel::Products).Item<ReagentModel>("Reagent").OmittedWhen(IsEmptyWhileSaving);
    type.List("Conditions", &ReactionRuleModel::Conditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("Type", &ReactionRuleModel::Type)
        .OmittedAt("Forward")
        .With(DescriptionAttribute{
            "`Forward` runs at once until the scarcest reactant is used up; `Equilibrium` stops where the quotient of "
            "the concentrations equals `EquilibriumConstant`, and runs either way."});
    type.Attribute("EquilibriumConstant", &ReactionRuleModel::EquilibriumConstant)
        .OmittedAt("0.0")
        .With(DescriptionAttribute{
            "The constant of an `Equilibrium`, over concentrations in mol/L, each to the power of its coefficient."});
    type.Element("Action", &ReactionRuleModel::Action);
}

ChildModels ReactionRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, Reactants);
    AppendToChildModels(children, Products);
    AppendToChildModels(children, Conditions);
    AppendToChildModels(children, Action);
    return children;
}

MixtureTransferRuleModel::MixtureTransferRuleModel() = default;

void MixtureTransferRuleModel::Describe(TypeBuilder<MixtureTransferRuleModel>& type) {
    type.Attribute("Source", &MixtureTransferRuleModel::Source);
    type.Attribute("Destination", &MixtureTransferRuleModel::Destination);
    type.Attribute("TransferSpeed", &MixtureTransferRuleModel::TransferSpeed).OmittedAt("0.0");
    type.List("SourceConditions", &MixtureTransferRuleModel::SourceConditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("DestinationConditions", &MixtureTransferRuleModel::DestinationConditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("Frequency", &MixtureTransferRuleModel::Frequency).OmittedAt("30");
}

ChildModels MixtureTransferRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, SourceConditions);
    AppendToChildModels(children, DestinationConditions);
    return children;
}

SolutionRuleModel::SolutionRuleModel() = default;

void SolutionRuleModel::Describe(TypeBuilder<SolutionRuleModel>& type) {
    type.Attribute("DissolveSpeedExpression", &SolutionRuleModel::DissolveSpeedExpression).OmittedAt("1.0");
    type.Attribute("CrystallizationSpeedExpression", &SolutionRuleModel::CrystallizationSpeedExpression)
        .OmittedAt("1.0");
    type.Attribute("Frequency", &SolutionRuleModel::Frequency).OmittedAt("2");
    type.List("Conditions", &SolutionRuleModel::Conditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("SolventType", &SolutionRuleModel::SolventType);
    type.Attribute("SolubilityExpression", &SolutionRuleModel::SolubilityExpression).OmittedAt("0.0");
    type.Attribute("MaximumSolubilityExpression", &SolutionRuleModel::MaximumSolubilityExpression).OmittedAt("");
    type.Element("UndissolvedSolute", &SolutionRuleModel::UndissolvedSolute);
    type.List("DissolvedSolute", &SolutionRuleModel::DissolvedSolute)
        .Item<ReagentModel>("Reagent")
        .OmittedWhen(IsEmptyWhileSaving);
}

ChildModels SolutionRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, Conditions);
    AppendToChildModels(children, UndissolvedSolute);
    AppendToChildModels(children, DissolvedSolute);
    return children;
}

} // namespace Zemra::Zarar::Model::Rules
