/*
 * Turns a rule condition into the text of a filter expression, and tells a reaction rule when one
 * of its reagents changes. A condition keeps no result: its text is built from its three
 * properties at each call. A reagent pushes instead: a change of its type or coefficient ends in a
 * walk up its parents to the rule.
 */
#include "viewmodels/chemistry/rules/RuleParts.h"

#include "model/chemistry/RuleModels.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"

namespace Zemra::Zarar::ViewModels::Rules {

const Property<std::string> RuleCondition::ExpressionProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::NoBindings}};
const Property<std::string> RuleCondition::RequiredImpactProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
const Property<std::string> RuleCondition::ForbiddenImpactProperty{{.Default = "", .Flags = Flag::EditorChangeable}};

void RuleCondition::Describe(TypeBuilder<RuleCondition>& type) {
    type.Property("Expression", ExpressionProperty)
        .Property("RequiredImpact", RequiredImpactProperty)
        .Property("ForbiddenImpact", ForbiddenImpactProperty);
}

Ref<RuleCondition> RuleCondition::Create(Ptr<IViewModel> parent) {
    return Make<RuleCondition>(*Make<Model::Rules::RuleConditionModel>(), parent);
}

void RuleCondition::Init(Model::Rules::RuleConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

std::string RuleCondition::GetConditionalFilterParameter(const std::string& bindingPathPrefix) const {
    const std::string expression = GetExpression();
    const std::string required = GetRequiredImpact();
    const std::string forbidden = GetForbiddenImpact();
    // Each test counts as 0 or 1, so none set (0) and two set (2) both throw; the code below
    // relies on exactly one being filled.
    if (!expression.empty() + !required.empty() + !forbidden.empty() != 1) {
        throw PlatformException("Exactly one property is required to be defined.");
    }
    // A written expression goes out as it stands, without the prefix, so its paths must already
    // start at the filtered item.
    if (!expression.empty()) {
        return expression;
    }
    const std::string path = bindingPathPrefix.empty() ? "Impacts" : bindingPathPrefix + ".Impacts";
    const std::string converter = required.empty() ? "NotContains" : "Contains";
    // One of the two impacts is empty here, so joining them gives the one that is set: prefix
    // "Parent" and forbidden "Heat" give "{Binding Parent.Impacts, Converter=NotContains,
    // ConverterParameter=Heat}".
    return "{Binding " + path + ", Converter=" + converter + ", ConverterParameter=" + required + forbidden + "}";
}

const Property<Weak<Substances::SubstanceType>> Reagent::SubstanceTypeProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable, .Changed = &Reagent::OnSubstanceTypeChanged}};
const Property<int> Reagent::CoefficientProperty{
    {.Default = 1, .Flags = Flag::EditorChangeable, .Changed = &Reagent::TellRule}};

void Reagent::Describe(TypeBuilder<Reagent>& type) {
    type.Property("SubstanceType", SubstanceTypeProperty).Property("Coefficient", CoefficientProperty);
}

Ref<Reagent> Reagent::Create(Ptr<IViewModel> parent) {
    return Make<Reagent>(*Make<Model::Rules::ReagentModel>(), parent);
}

void Reagent::Init(Model::Rules::ReagentModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// The field is set before the rule is told, so a rule that reads it while being told finds the new
// type.
void Reagent::OnSubstanceTypeChanged(Ptr<Substances::SubstanceType>, Ptr<Substances::SubstanceType> newType) {
    _substanceType = newType;
    TellRule();
}

void Reagent::TellRule() {
    // The reagent's parent is its rule, or the rule's list that holds it.
    for (Ptr<IViewModel> owner = GetParent(); owner; owner = owner->GetParent()) {
        if (const auto rule = Cast<ReactionRule>(owner)) {
            rule->NoteEquationChanged();
            return;
        }
        // Only collections are climbed through; any other owner ends the walk and no rule is told,
        // as when the reagent has no parent yet.
        if (!Cast<Collections::CollectionViewModel>(owner)) {
            return;
        }
    }
}

} // namespace Zemra::Zarar::ViewModels::Rules
