#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class CompositeActionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Rules {

/// The base of the rules that act as laboratory time passes.
/// A rule's `Frequency` is its number of updates per unit of that time.
class RuleModel : public BaseModel {
    OBJECT(RuleModel, BaseModel)

public:
    /// What every rule that acts as laboratory time passes tells authors of its `Frequency`.
    static constexpr const char* FrequencyDescription =
        "How many times a second of play the rule acts, which a time lapse does not hurry; 0 or less stops it.";
    static constexpr const char* AccumulatedTimeDescription =
        "Kept by a save taken between two actions of the rule: the seconds of play gathered since it last acted, so "
        "that the resumed lab acts when the lab that went on did. Written only when not 0; a negative or not finite "
        "value is refused and counts as 0.";

    /// The laboratory time that the rule's frequency control has gathered since it last acted; 0 for a rule without
    /// one.
    double AccumulatedTime = 0;
};

/// What a container must meet for a rule to apply. Exactly one of the three members is meant to be set.
class RuleConditionModel : public BaseModel {
    OBJECT(RuleConditionModel, BaseModel)

public:
    OptionalText Expression = "";
    OptionalText RequiredImpact = "";
    OptionalText ForbiddenImpact = "";
};

/// Rule conditions gathered at run time.
class ConditionCollectionModel : public BaseModel {
    OBJECT(ConditionCollectionModel, BaseModel)

public:
    ConditionCollectionModel();

    OnDemand<Kit::List<RuleConditionModel>> List;
};

/// A substance type with its stoichiometric coefficient.
class ReagentModel : public BaseModel {
    OBJECT(ReagentModel, BaseModel)

public:
    OptionalText SubstanceType;
    OptionalText Coefficient = "1";
};

/// Reagents gathered at run time.
class ReagentCollectionModel : public BaseModel {
    OBJECT(ReagentCollectionModel, BaseModel)

public:
    ReagentCollectionModel();

    OnDemand<Kit::List<ReagentModel>> List;
};

/// Runs one action for each element that enters a selection, and another for each that leaves it.
class ElementRuleModel : public RuleModel {
    OBJECT(ElementRuleModel, RuleModel)

public:
    OptionalText Enabled = "True";
    /// The expression that selects the elements.
    OptionalText Items;
    Ref<Actions::CompositeActionModel> ApplyAction;
    Ref<Actions::CompositeActionModel> RevertAction;

    ChildModels GetChildModels() const override;
};

/// A chemical reaction.
class ReactionRuleModel : public RuleModel {
    OBJECT(ReactionRuleModel, RuleModel)

public:
    ReactionRuleModel();

    OnDemand<List<ReagentModel>> Reactants;
    OnDemand<List<ReagentModel>> Products;
    OnDemand<List<RuleConditionModel>> Conditions;
    /// The name of a `ReactionRuleType`.
    OptionalText Type = "Forward";
    OptionalText EquilibriumConstant = "0.0";
    Ref<Actions::CompositeActionModel> Action = Make<Actions::CompositeActionModel>();

    ChildModels GetChildModels() const override;
};

/// Moves matter from one mixture to another.
class MixtureTransferRuleModel : public RuleModel {
    OBJECT(MixtureTransferRuleModel, RuleModel)

public:
    MixtureTransferRuleModel();

    OptionalText Source;
    OptionalText Destination;
    OptionalText TransferSpeed = "0.0";
    OnDemand<List<RuleConditionModel>> SourceConditions;
    OnDemand<List<RuleConditionModel>> DestinationConditions;
    OptionalText Frequency = "30";

    ChildModels GetChildModels() const override;
};

/// Dissolves and crystallizes a solute.
class SolutionRuleModel : public RuleModel {
    OBJECT(SolutionRuleModel, RuleModel)

public:
    SolutionRuleModel();

    OptionalText DissolveSpeedExpression = "1.0";
    OptionalText CrystallizationSpeedExpression = "1.0";
    OptionalText Frequency = "2";
    OnDemand<List<RuleConditionModel>> Conditions;
    OptionalText SolventType;
    OptionalText SolubilityExpression = "0.0";
    /// Empty for no maximum.
    OptionalText MaximumSolubilityExpression = "";
    Ref<ReagentModel> UndissolvedSolute = Make<ReagentModel>();
    OnDemand<List<ReagentModel>> DissolvedSolute;

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model::Rules
