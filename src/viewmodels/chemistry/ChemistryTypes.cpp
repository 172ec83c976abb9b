/*
 * Tells the type system about the chemistry classes and maps model classes to the view models and
 * actions that stand for them. RegisterChemistryTypes does the first in one go.
 * RegisterChemistryMappings fills one mapping table per call and passes the registry on to a
 * helper for the two larger tables. A new rule or action that is made from a model needs an entry
 * in both places.
 */
#include "viewmodels/chemistry/ChemistryTypes.h"

#include "core/IoCContainer.h"
#include "engine/startup/MappingTable.h"
#include "model/Models.h"
#include "viewmodels/chemistry/actions/ImpactActions.h"
#include "viewmodels/chemistry/actions/MixtureActions.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"
#include "viewmodels/chemistry/rules/MixtureTransferRule.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"
#include "viewmodels/chemistry/rules/SolutionRule.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/simulations/SimulationActions.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"

namespace Zemra::Zarar::ViewModels {

void RegisterChemistryTypes() {
    using namespace Rules;
    using namespace Rules::PhaseSeparation;
    using namespace Simulators;
    using namespace Substances;
    using namespace TooltipFormatters;
    // Many registered types have no mapping below: Substance, Reagent, Phase and the collections,
    // for example, are known to the type system but are not entered for a model here.
    RegisterType<SubstanceType, Substance, SubstanceCollection, Mixture, MixtureCollection>();
    RegisterType<Rule, ElementRule, ReactionRule, SolutionRule, MixtureTransferRule, RuleCondition, Reagent>();
    RegisterType<PhaseSeparationRule, PhaseMergeRule, PhaseOrderRule, Phase, AssociatedSubstance>();
    RegisterType<ConditionCollection, ReagentCollection, PhaseCollection, AssociatedSubstanceCollection>();
    RegisterType<CommonTooltipFormatter, RegularTooltipFormatter, NoNumbersTooltipFormatter,
                 DetailedTooltipFormatter>();
    RegisterType<Simulation, BaseSimulationAction, SetVariableAction, SetDataAction, RemoveDataAction,
                 ClearDataAction>();
    RegisterType<Actions::WaitForSimulationIteration, Actions::Substances::CopyMixture,
                 Actions::Substances::ModifyMixture>();
    // ImpactAction is abstract, so it is registered as a type but has no mapping; only its two
    // subclasses have one.
    RegisterType<Actions::Rules::ImpactAction, Actions::Rules::AddImpact, Actions::Rules::RemoveImpact>();
}

namespace {

// Each entry reads: for this model, when a view model of this family is wanted, make that class.
// The family is the V of the lookup, so asking for a Rule with a ReactionRuleModel gives a
// ReactionRule. An entry under the wrong family compiles as long as the classes are related, but
// the lookup that was meant to use it would not name that family.
void MapChemistryViewModels(Core::IoCContainer& registry) {
    registry.RegisterFor<Model::Rules::ElementRuleModel>().TypeOf<Rules::Rule>().To<Rules::ElementRule>();
    registry.RegisterFor<Model::Rules::ReactionRuleModel>().TypeOf<Rules::Rule>().To<Rules::ReactionRule>();
    registry.RegisterFor<Model::Rules::MixtureTransferRuleModel>()
        .TypeOf<Rules::Rule>()
        .To<Rules::MixtureTransferRule>();
    registry.RegisterFor<Model::Rules::SolutionRuleModel>().TypeOf<Rules::Rule>().To<Rules::SolutionRule>();
    // The phase rules share the family Rule with the other rules, so one list of rules can hold
    // them all.
    registry.RegisterFor<Model::Rules::PhaseSeparation::PhaseMergeRuleModel>()
        .TypeOf<Rules::Rule>()
        .To<Rules::PhaseSeparation::PhaseMergeRule>();
    registry.RegisterFor<Model::Rules::PhaseSeparation::PhaseOrderRuleModel>()
        .TypeOf<Rules::Rule>()
        .To<Rules::PhaseSeparation::PhaseOrderRule>();
    registry.RegisterFor<Model::Rules::PhaseSeparation::PhaseSeparationRuleModel>()
        .TypeOf<Rules::Rule>()
        .To<Rules::PhaseSeparation::PhaseSeparationRule>();
    // Here the family and the class made are the same, as conditions have no subclasses to choose
    // from in this table.
    registry.RegisterFor<Model::Rules::RuleConditionModel>().TypeOf<Rules::RuleCondition>().To<Rules::RuleCondition>();
    // The formatters are entered under Base, not under CommonTooltipFormatter, so they are found
    // by a lookup for Base.
    registry.RegisterFor<Model::TooltipFormatters::RegularTooltipFormatterModel>()
        .TypeOf<Base>()
        .To<TooltipFormatters::RegularTooltipFormatter>();
    registry.RegisterFor<Model::TooltipFormatters::NoNumbersTooltipFormatterModel>()
        .TypeOf<Base>()
        .To<TooltipFormatters::NoNumbersTooltipFormatter>();
    registry.RegisterFor<Model::TooltipFormatters::DetailedTooltipFormatterModel>()
        .TypeOf<Base>()
        .To<TooltipFormatters::DetailedTooltipFormatter>();
    // Also under Base. Substances within the mixture get no entry of their own here.
    registry.RegisterFor<Model::Substances::MixtureModel>().TypeOf<Base>().To<Substances::Mixture>();
}

// All of these are entered under Action, whatever namespace their models live in, so that a list
// of mixed action models can be turned into actions by one kind of lookup.
void MapChemistryActions(Core::IoCContainer& registry) {
    registry.RegisterFor<Model::Actions::Substances::CopyMixtureModel>()
        .TypeOf<Action>()
        .To<Actions::Substances::CopyMixture>();
    registry.RegisterFor<Model::Actions::Substances::ModifyMixtureModel>()
        .TypeOf<Action>()
        .To<Actions::Substances::ModifyMixture>();
    registry.RegisterFor<Model::Actions::Rules::AddImpactModel>().TypeOf<Action>().To<Actions::Rules::AddImpact>();
    registry.RegisterFor<Model::Actions::Rules::RemoveImpactModel>()
        .TypeOf<Action>()
        .To<Actions::Rules::RemoveImpact>();
    // These four models come from the Simulator namespace, yet they too are found as an Action.
    registry.RegisterFor<Model::Simulator::SetVariableModel>().TypeOf<Action>().To<Simulators::SetVariableAction>();
    registry.RegisterFor<Model::Simulator::SetDataModel>().TypeOf<Action>().To<Simulators::SetDataAction>();
    registry.RegisterFor<Model::Simulator::ClearDataModel>().TypeOf<Action>().To<Simulators::ClearDataAction>();
    registry.RegisterFor<Model::Simulator::RemoveDataModel>().TypeOf<Action>().To<Simulators::RemoveDataAction>();
}

} // namespace

// Fills only the table that is asked for. A table that chemistry has nothing for is left as it is,
// without an error.
void RegisterChemistryMappings(Core::IoCContainer& registry, Core::MappingTable table) {
    if (table == Core::MappingTable::AutoPlayActionsToActions) {
        // This model is mapped for auto-play alone: MapChemistryActions has no entry for it, so
        // the ordinary action table gets none from here.
        registry.RegisterFor<Model::Actions::IterateSimulationModel>()
            .TypeOf<Action>()
            .To<Actions::WaitForSimulationIteration>();
    } else if (table == Core::MappingTable::ActionModelsToActions) {
        MapChemistryActions(registry);
    } else if (table == Core::MappingTable::ModelsToViewModels) {
        MapChemistryViewModels(registry);
    }
}

} // namespace Zemra::Zarar::ViewModels
