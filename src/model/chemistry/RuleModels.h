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
};

/// What a container must meet for a rule to apply. Exactly one of the three members is meant to be set.
class RuleConditionModel : public BaseModel {
    OBJECT(RuleConditionModel, BaseModel)

public:
    std::optional<std::string> Expression = "";
    std::optional<std::string> RequiredImpact = "";
    std::optional<std::string> ForbiddenImpact = "";
};

/// Rule conditions gathered at run time.
class ConditionCollectionModel : public BaseModel {
    OBJECT(ConditionCollectionModel, BaseModel)

public:
    ConditionCollectionModel();

    Ref<Kit::List<RuleConditionModel>> List = Make<Kit::List<RuleConditionModel>>();
};

/// A substance type with its stoichiometric coefficient.
class ReagentModel : public BaseModel {
    OBJECT(ReagentModel, BaseModel)

public:
    std::optional<std::string> SubstanceType;
    std::optional<std::string> Coefficient = "1";
};

/// Reagents gathered at run time.
class ReagentCollectionModel : public BaseModel {
    OBJECT(ReagentCollectionModel, BaseModel)

public:
    ReagentCollectionModel();

    Ref<Kit::List<ReagentModel>> List = Make<Kit::List<ReagentModel>>();
};

/// Runs one action for each element that enters a selection, and another for each that leaves it.
class ElementRuleModel : public RuleModel {
    OBJECT(ElementRuleModel, RuleModel)

public:
    std::optional<std::string> Enabled = "True";
    /// The expression that selects the elements.
    std::optional<std::string> Items;
    Ref<Actions::CompositeActionModel> ApplyAction;
    Ref<Actions::CompositeActionModel> RevertAction;

    ChildModels GetChildModels() const override;
};

/// A chemical reaction.
class ReactionRuleModel : public RuleModel {
    OBJECT(ReactionRuleModel, RuleModel)

public:
    ReactionRuleModel();

    Ref<List<ReagentModel>> Reactants = Make<List<ReagentModel>>();
    Ref<List<ReagentModel>> Products = Make<List<ReagentModel>>();
    Ref<List<RuleConditionModel>> Conditions = Make<List<RuleConditionModel>>();
    /// The name of a `ReactionRuleType`.
    std::optional<std::string> Type = "Forward";
    std::optional<std::string> EquilibriumConstant = "0.0";
    Ref<Actions::CompositeActionModel> Action = Make<Actions::CompositeActionModel>();

    ChildModels GetChildModels() const override;
};

/// Moves matter from one mixture to another.
class MixtureTransferRuleModel : public RuleModel {
    OBJECT(MixtureTransferRuleModel, RuleModel)

public:
    MixtureTransferRuleModel();

    std::optional<std::string> Source;
    std::optional<std::string> Destination;
    std::optional<std::string> TransferSpeed = "0.0";
    Ref<List<RuleConditionModel>> SourceConditions = Make<List<RuleConditionModel>>();
    Ref<List<RuleConditionModel>> DestinationConditions = Make<List<RuleConditionModel>>();
    std::optional<std::string> Frequency = "30";

    ChildModels GetChildModels() const override;
};

/// Dissolves and crystallizes a solute.
class SolutionRuleModel : public RuleModel {
    OBJECT(SolutionRuleModel, RuleModel)

public:
    SolutionRuleModel();

    std::optional<std::string> DissolveSpeedExpression = "1.0";
    std::optional<std::string> CrystallizationSpeedExpression = "1.0";
    std::optional<std::string> Frequency = "2";
    Ref<List<RuleConditionModel>> Conditions = Make<List<RuleConditionModel>>();
    std::optional<std::string> SolventType;
    std::optional<std::string> SolubilityExpression = "0.0";
    /// Empty for no maximum.
    std::optional<std::string> MaximumSolubilityExpression = "";
    Ref<ReagentModel> UndissolvedSolute = Make<ReagentModel>();
    Ref<List<ReagentModel>> DissolvedSolute = Make<List<ReagentModel>>();

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model::Rules
