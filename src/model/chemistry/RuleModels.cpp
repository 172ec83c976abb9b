/*
 * Registers how the rules that act on elements and mixtures are read and saved, along with the
 * conditions and reagents they share. The rules hold settings and nested models but do no
 * chemistry themselves; the code that runs them reads these members. Many numbers are kept as
 * texts, since several of them may be a binding instead. Each GetChildModels extends its base's
 * list with the nested models, while mixtures and substance types are named by text and stay
 * outside the tree. A default given to OmittedAt has to agree with the member's initializer in the
 * header.
 */
#include "model/chemistry/RuleModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Rules {

// The three attributes are alternatives. Each is left out at its default, so a condition that sets
// one of them is saved with that one alone. A rule that needs several tests takes several
// conditions in its list.
void RuleConditionModel::Describe(TypeBuilder<RuleConditionModel>& type) {
    DescribeElement(type, "Narrows a rule's items by one of: a formula, an impact that the container must bear, or one "
                          "that it must not.");
    type.Attribute("Expression", &RuleConditionModel::Expression)
        .OmittedAt("")
        .With(DescriptionAttribute{"A formula over the item that must be true."});
    type.Attribute("RequiredImpact", &RuleConditionModel::RequiredImpact)
        .OmittedAt("")
        .With(DescriptionAttribute{"An impact that the item's container must bear.", "Heat"});
    type.Attribute("ForbiddenImpact", &RuleConditionModel::ForbiddenImpact)
        .OmittedAt("")
        .With(DescriptionAttribute{"An impact that the item's container must not bear.", "Cold"});
}

ConditionCollectionModel::ConditionCollectionModel() = default;

// Items are called `RuleCondition` here but `Condition` in the lists of the rules, although both
// hold a RuleConditionModel. The two names are not interchangeable in a file.
void ConditionCollectionModel::Describe(TypeBuilder<ConditionCollectionModel>& type) {
    type.Repeated("List", &ConditionCollectionModel::List).Item<RuleConditionModel>("RuleCondition");
}

void ReagentModel::Describe(TypeBuilder<ReagentModel>& type) {
    DescribeElement(type, "A substance type of a reaction, with its coefficient.");
    type.Attribute("SubstanceType", &ReagentModel::SubstanceType)
        .With(DescriptionAttribute{"The `Id` of a `SubstanceType`."});
    // For 2 H2 + O2 -> 2 H2O, the hydrogen and the water carry 2, and the oxygen can leave the
    // attribute out.
    type.Attribute("Coefficient", &ReagentModel::Coefficient)
        .OmittedAt("1")
        .With(DescriptionAttribute{"How many of it take part in the reaction once: a whole number of 1 or more."});
}

ReagentCollectionModel::ReagentCollectionModel() = default;

void ReagentCollectionModel::Describe(TypeBuilder<ReagentCollectionModel>& type) {
    type.Repeated("List", &ReagentCollectionModel::List).Item<ReagentModel>("Reagent");
}

// Registers neither `Frequency` nor AccumulatedTime: this rule is driven by items coming and
// going, not by a rhythm.
void ElementRuleModel::Describe(TypeBuilder<ElementRuleModel>& type) {
    DescribeElement(
        type,
        "A rule that runs its actions for each item that comes into its collection, and others for each that leaves.");
    // A text rather than a bool, because a binding has to fit in it too.
    type.Attribute("Enabled", &ElementRuleModel::Enabled)
        .OmittedAt("True")
        .With(DescriptionAttribute{"The rule acts: `True`, `False` or a binding."});
    type.Attribute("Items", &ElementRuleModel::Items)
        .With(DescriptionAttribute{"A binding to the elements or mixtures that the rule acts on."});
    type.Element("ApplyAction", &ElementRuleModel::ApplyAction)
        .With(DescriptionAttribute{"The actions that run for each item that comes into `Items`."});
    type.Element("RevertAction", &ElementRuleModel::RevertAction)
        .With(DescriptionAttribute{"The actions that run for each item that leaves `Items`."});
}

// Both action groups are listed, including the one for leaving items, so that a walk over the
// model reaches the actions of either.
ChildModels ElementRuleModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), ApplyAction, RevertAction);
}

// Defined here because the initializer of `Action` makes a CompositeActionModel, which the header
// only declares; its full definition comes from ActionModel.h above.
ReactionRuleModel::ReactionRuleModel() = default;

// There is no `Frequency` or AccumulatedTime among the attributes, unlike in the transfer and
// solution rules, so no gathered time is saved with a reaction.
void ReactionRuleModel::Describe(TypeBuilder<ReactionRuleModel>& type) {
    DescribeElement(
        type, "Turns reactants into products in every mixture that holds them: to completion, or to an equilibrium.");
    type.List("Reactants", &ReactionRuleModel::Reactants)
        .Item<ReagentModel>("Reagent")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The substances used up, each with its coefficient."});
    type.List("Products", &ReactionRuleModel::Products)
        .Item<ReagentModel>("Reagent")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The substances made, each with its coefficient."});
    type.List("Conditions", &ReactionRuleModel::Conditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The conditions that a mixture must meet for the reaction to run in it."});
    // Scarcest is meant relative to the coefficients. For 2 H2 + O2, a mixture with 3 mol of
    // hydrogen and 1 mol of oxygen could react 1.5 times by the first and once by the second, so
    // oxygen runs out and 1 mol of hydrogen is left.
    type.Attribute("Type", &ReactionRuleModel::Type)
        .OmittedAt("Forward")
        .With(DescriptionAttribute{
            "`Forward` runs at once until the scarcest reactant is used up; `Equilibrium` stops where the quotient of "
            "the concentrations equals `EquilibriumConstant`, and runs either way."});
    // Products stand over reactants. For A <-> 2 B with 0.1 mol/L of A and 0.2 mol/L of B, the
    // quotient is 0.2 * 0.2 / 0.1 = 0.4. A constant of 0.5 then makes more B, and one of 0.3 turns
    // B back into A. The value matters only when `Type` is `Equilibrium`.
    type.Attribute("EquilibriumConstant", &ReactionRuleModel::EquilibriumConstant)
        .OmittedAt("0.0")
        .With(DescriptionAttribute{
            "The constant of an `Equilibrium`, over concentrations in mol/L, each to the power of its coefficient; "
            "solids and solvents are left out of it."});
    type.Element("Action", &ReactionRuleModel::Action)
        .With(DescriptionAttribute{"The actions that run, with the mixture as their data context, each time the "
                                   "reaction works on a mixture: when it comes into the rule, and at each step until "
                                   "the reaction there has settled."});
}

// Takes in the reagents and conditions as well as the actions. A list added to the rule needs a
// line here besides its entry in Describe.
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
    DescribeElement(
        type,
        "A leak, a drip or a tube: moves one mixture into another at a steady rate while both meet their conditions.");
    type.Attribute("Source", &MixtureTransferRuleModel::Source)
        .With(DescriptionAttribute{"The mixture that flows out, by `Id` or binding.", "BuretteMixture"});
    type.Attribute("Destination", &MixtureTransferRuleModel::Destination)
        .With(DescriptionAttribute{"The mixture that it flows into, by `Id` or binding.", "FlaskMixture"});
    // At 0.03 litres a second and the default 30 actions a second, each action moves 0.001 litres.
    // The rate is set here alone; `Frequency` decides how smooth the flow looks.
    type.Attribute("TransferSpeed", &MixtureTransferRuleModel::TransferSpeed)
        .OmittedAt("0.0")
        .With(DescriptionAttribute{
            "Litres a second of play that flow, which a time lapse does not hurry; the default 0 moves nothing."});
    // Kept apart from the conditions of the destination because each list is tested on its own
    // mixture. The flow needs both to hold, so a full flask can stop a burette that is still ready
    // to pour.
    type.List("SourceConditions", &MixtureTransferRuleModel::SourceConditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The conditions that the mixture flowing out must meet."});
    type.List("DestinationConditions", &MixtureTransferRuleModel::DestinationConditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The conditions that the mixture flowed into must meet."});
    type.Attribute("Frequency", &MixtureTransferRuleModel::Frequency)
        .OmittedAt("30")
        .With(DescriptionAttribute{RuleModel::FrequencyDescription});
    // The cast makes the inherited member's address a pointer to a member of this class, as the
    // builder describes this class and not RuleModel. At 30 actions a second the time gathered
    // between two actions stays within about 0.033 seconds.
    type.Attribute("AccumulatedTime", static_cast<double MixtureTransferRuleModel::*>(&RuleModel::AccumulatedTime))
        .OmittedAt(0.0)
        .With(DescriptionAttribute{RuleModel::AccumulatedTimeDescription});
}

// `Source` and `Destination` are missing on purpose of ownership: the rule refers to the two
// mixtures by text and does not hold them.
ChildModels MixtureTransferRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, SourceConditions);
    AppendToChildModels(children, DestinationConditions);
    return children;
}

SolutionRuleModel::SolutionRuleModel() = default;

void SolutionRuleModel::Describe(TypeBuilder<SolutionRuleModel>& type) {
    DescribeElement(type, "Dissolves a solid in a solvent up to its solubility, and crystallises it again beyond.");
    // A share of the remaining way, not an amount: the further the solution is from saturation,
    // the more dissolves in the same time.
    type.Attribute("DissolveSpeedExpression", &SolutionRuleModel::DissolveSpeedExpression)
        .OmittedAt("1.0")
        .With(DescriptionAttribute{
            "The share of the way to saturation that the solid dissolves in a second: a number, or a binding read "
            "from the mixture; a bare formula stops the lab when the rule first acts."});
    // Works towards the maximum solubility, not the plain one. With a solubility of 0.24 and a
    // maximum of 0.4, a solution at 0.5 kilograms a litre falls back towards 0.4.
    type.Attribute("CrystallizationSpeedExpression", &SolutionRuleModel::CrystallizationSpeedExpression)
        .OmittedAt("1.0")
        .With(DescriptionAttribute{"The share of the way back to `MaximumSolubilityExpression` that crystallises in a "
                                   "second when the solution holds more: a number, or a binding read from the "
                                   "mixture."});
    type.Attribute("Frequency", &SolutionRuleModel::Frequency)
        .OmittedAt("2")
        .With(DescriptionAttribute{RuleModel::FrequencyDescription});
    type.Attribute("AccumulatedTime", static_cast<double SolutionRuleModel::*>(&RuleModel::AccumulatedTime))
        .OmittedAt(0.0)
        .With(DescriptionAttribute{RuleModel::AccumulatedTimeDescription});
    type.List("Conditions", &SolutionRuleModel::Conditions)
        .Item<RuleConditionModel>("Condition")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The conditions that a mixture must meet for the rule to act on it."});
    type.Attribute("SolventType", &SolutionRuleModel::SolventType)
        .With(DescriptionAttribute{
            "The `Id` of the solvent's substance type; without the solvent the solute crystallises wholly."});
    // In the example, `{0}` stands for the temperature: at 20 it gives 0.13 + 0.0055 * 20 = 0.24
    // kilograms a litre, so 2 litres of solvent hold 0.48 kilograms. At 40 it gives 0.35, so
    // cooling a saturated solution leaves it above its solubility.
    type.Attribute("SolubilityExpression", &SolutionRuleModel::SolubilityExpression)
        .OmittedAt("0.0")
        .With(DescriptionAttribute{
            "Kilograms of solid that a litre of solvent dissolves: a number, or a binding read from the mixture, "
            "whose `Parent` is its vessel; a formula of the temperature goes into the `Evaluate` converter, as in "
            "`{Binding Parent.Temperature, Converter=Evaluate, ConverterParameter='0.13 + 0.0055 * {0}'}`. A bare "
            "formula stops the lab when the rule first acts."});
    // Opens a band in which nothing crystallises. With a solubility of 0.24 and the example's 0.4,
    // a solution at 0.35 stays as it is, and one at 0.45 begins to crystallise.
    type.Attribute("MaximumSolubilityExpression", &SolutionRuleModel::MaximumSolubilityExpression)
        .OmittedAt("")
        .With(DescriptionAttribute{"Up to this, in kilograms a litre, the solution may be supersaturated before it "
                                   "crystallises; empty takes the solubility.",
                                   "0.4"});
    // A single element, as one rule handles one solid; a second solid needs a rule of its own.
    type.Element("UndissolvedSolute", &SolutionRuleModel::UndissolvedSolute)
        .With(DescriptionAttribute{"The solid, with its coefficient."});
    // The coefficients tie this list to the solid. For CaCl2 the solid has 1, the calcium ion 1
    // and the chloride ion 2, so dissolving 0.1 mol of solid gives 0.1 mol and 0.2 mol of the
    // ions.
    type.List("DissolvedSolute", &SolutionRuleModel::DissolvedSolute)
        .Item<ReagentModel>("Reagent")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"What the solid dissolves into, such as its ions, each with its coefficient."});
}

// The solid is listed beside the dissolved substances, since both are nested reagents. The solvent
// is only an `Id` and is not.
ChildModels SolutionRuleModel::GetChildModels() const {
    ChildModels children = Super::GetChildModels();
    AppendToChildModels(children, Conditions);
    AppendToChildModels(children, UndissolvedSolute);
    AppendToChildModels(children, DissolvedSolute);
    return children;
}

// Registers no attribute of its own. AccumulatedTime is declared in this base, but each rule with
// a `Frequency` registers it for itself, so a new rule of that kind has to do the same for its
// gathered time to be saved.
void RuleModel::Describe(TypeBuilder<RuleModel>& type) {
    DescribeElement(type, "The attributes that every rule takes.");
}

} // namespace Zemra::Zarar::Model::Rules
