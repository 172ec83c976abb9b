#include "viewmodels/chemistry/rules/SolutionRule.h"

#include "core/markup/MarkupExtensionParser.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/object/Convert.h"
#include "model/chemistry/RuleModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/ReactionCalculators.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace Zemra::Zarar::ViewModels::Rules {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;

namespace {

constexpr double SmallestAmount = std::numeric_limits<double>::denorm_min();

std::optional<double> EvaluateNumber(Substances::Mixture& mixture, const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (!Core::MarkupExtensions::MarkupExtensionParser::IsExtension(text)) {
        return Helpers::ParsingHelper::Parse<double>(text);
    }
    const Value value = SubstanceHelper::EvaluateOn(mixture, text);
    return value.IsNull() ? std::nullopt : std::optional(Convert::ToDouble(value));
}

double MolesOf(const Substances::Mixture& mixture, const Reagent& reagent) {
    const auto substance = SubstanceHelper::FindSubstance(mixture, *reagent.GetSubstanceType());
    return substance ? substance->GetMoles() : 0;
}

/// The part of a change that happens now; the last stretch is gone in one step.
double FrameDelta(double target, double share) {
    const double step = std::abs(target) * share;
    return step < SolutionRule::MinimumAmountToSplitReaction ? target
                                                             : std::copysign(std::min(step, std::abs(target)), target);
}

} // namespace

const Property<std::string> SolutionRule::DissolveSpeedExpressionProperty{
    {.Default = "1.0", .Flags = Flag::EditorChangeable | Flag::NoBindings}};
const Property<std::string> SolutionRule::CrystallizationSpeedExpressionProperty{
    {.Default = "1.0", .Flags = Flag::EditorChangeable | Flag::NoBindings}};
const Property<double> SolutionRule::FrequencyProperty{{.Default = 2, .Flags = Flag::EditorChangeable}};
const Property<Ref<BaseCollection<RuleCondition>>> SolutionRule::ConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Weak<Substances::SubstanceType>> SolutionRule::SolventTypeProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};
const Property<std::string> SolutionRule::SolubilityExpressionProperty{
    {.Default = "0.0", .Flags = Flag::EditorChangeable | Flag::NoBindings}};
const Property<std::string> SolutionRule::MaximumSolubilityExpressionProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::NoBindings}};
const Property<Ref<Reagent>> SolutionRule::UndissolvedSoluteProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};
const Property<Ref<BaseCollection<Reagent>>> SolutionRule::DissolvedSoluteProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};

void SolutionRule::Describe(TypeBuilder<SolutionRule>& type) {
    type.Property("DissolveSpeedExpression", DissolveSpeedExpressionProperty)
        .Property("CrystallizationSpeedExpression", CrystallizationSpeedExpressionProperty)
        .Property("Frequency", FrequencyProperty)
        .Property("Conditions", ConditionsProperty)
        .Property("SolventType", SolventTypeProperty)
        .Property("SolubilityExpression", SolubilityExpressionProperty)
        .Property("MaximumSolubilityExpression", MaximumSolubilityExpressionProperty)
        .Property("UndissolvedSolute", UndissolvedSoluteProperty)
        .Property("DissolvedSolute", DissolvedSoluteProperty);
}

Ref<SolutionRule> SolutionRule::Create(Ptr<IViewModel> parent) {
    return Make<SolutionRule>(*Make<Model::Rules::SolutionRuleModel>(), parent);
}

void SolutionRule::Init(Model::Rules::SolutionRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithModel(ConditionsProperty, false);
    SynchronizeWithNullableModel(UndissolvedSoluteProperty, false);
    SynchronizeWithModel(DissolvedSoluteProperty, false);
}

void SolutionRule::Activate() {
    Super::Activate();
    if (!CheckParameters()) {
        return;
    }
    IEngine& engine = *GetEngineRoot();
    const auto holdsOneSide = [&](SubstanceHelper::FilterBuilder& builder) {
        builder.AddOr(SubstanceHelper::CreateHoldsAllFilter(
            engine, {GetUndissolvedSolute()->GetSubstanceType(), GetSolventType()}));
        builder.AddOr(SubstanceHelper::CreateHoldsAllFilter(engine, SubstanceHelper::TypesOf(*GetDissolvedSolute())));
    };
    WatchItems(*SubstanceHelper::CreateMultiBindingForRuleConditions(
        engine, engine.GetMixtures(), GetConditions(), holdsOneSide, SubstanceHelper::ContainerOfMixture));
}

void SolutionRule::Destroy() {
    GetConditions()->Destroy();
    GetDissolvedSolute()->Destroy();
    Super::Destroy();
}

void SolutionRule::Update(double deltaLabTime) {
    _frequencyControl.TriggerWhenItIsTime(deltaLabTime, GetFrequency(), [this](double seconds) {
        for (const Ptr<Mixture> mixture : Value(GetItemsCollection()).As<std::vector<Ptr<Mixture>>>()) {
            if (const std::optional<Settings> settings = EvaluateSettings(*mixture)) {
                UpdateMixture(*mixture, *settings, seconds);
            }
        }
    });
}

bool SolutionRule::CheckParameters() const {
    const std::pair<const char*, bool> parameters[] = {
        {"UndissolvedSolute", GetUndissolvedSolute() && GetUndissolvedSolute()->GetSubstanceType()},
        {"SolventType", static_cast<bool>(GetSolventType())},
        {"DissolvedSolute", GetDissolvedSolute()->HasItems()},
    };
    bool isComplete = true;
    for (const auto& [name, isProvided] : parameters) {
        if (!isProvided) {
            DebugHelper::LogSilentError(LogCategory::Platform,
                                        Format("Solution Rule [{0}] cannot work without {1} provided.",
                                               DebugHelper::GetDisplayName(this), name));
            isComplete = false;
        }
    }
    return isComplete;
}

std::optional<SolutionRule::Settings> SolutionRule::EvaluateSettings(Mixture& mixture) const {
    const auto solubility = EvaluateNumber(mixture, GetSolubilityExpression());
    const auto maximumSolubility = EvaluateNumber(mixture, GetMaximumSolubilityExpression());
    const auto dissolveSpeed = EvaluateNumber(mixture, GetDissolveSpeedExpression());
    const auto crystallizationSpeed = EvaluateNumber(mixture, GetCrystallizationSpeedExpression());
    if (!solubility || !dissolveSpeed || !crystallizationSpeed) {
        return std::nullopt;
    }
    return Settings{*solubility, maximumSolubility.value_or(*solubility), *dissolveSpeed, *crystallizationSpeed};
}

void SolutionRule::UpdateMixture(Mixture& mixture, const Settings& settings, double seconds) const {
    if (settings.MaximumSolubility < settings.Solubility) {
        throw ArgumentException("SolutionRule: MaximumSolubility [{0}] cannot be less than Solubility [{1}].",
                                settings.MaximumSolubility, settings.Solubility);
    }
    const auto solvent = SubstanceHelper::FindSubstance(mixture, *GetSolventType());
    if (!solvent) {
        CrystallizeCompletely(mixture);
    } else if (const std::optional<Goal> goal = ChooseGoal(mixture, solvent->GetVolume(), settings)) {
        Approach(mixture, solvent->GetVolume(), *goal, seconds);
    }
}

std::optional<SolutionRule::Goal> SolutionRule::ChooseGoal(Mixture& mixture, double solventVolume,
                                                           const Settings& settings) const {
    const SubstanceHelper::SubstanceProbe solid(mixture, *GetUndissolvedSolute()->GetSubstanceType());
    const auto productAt = [&](double solubility) {
        return GetIonProduct(
            [&](const Reagent& ion) { return ion.GetCoefficient() * (solubility / solid->GetMolarMass()); });
    };
    const double saturated = productAt(settings.Solubility);
    const double maximum = productAt(settings.MaximumSolubility);
    const double actual = GetIonProduct([&](const Reagent& ion) { return MolesOf(mixture, ion) / solventVolume; });

    Goal goal{saturated, settings.DissolveSpeed};
    if (actual <= saturated) {
        if (solid->GetMoles() < SmallestAmount) {
            return std::nullopt;
        }
    } else if (actual > maximum) {
        goal = {maximum, settings.CrystallizationSpeed};
    } else if (std::abs(maximum - saturated) > SmallestAmount) {
        return std::nullopt;
    } else {
        throw PlatformException("SolutionRule: unexpected KSP case.");
    }
    const bool isNegligible =
        std::abs(goal.Ksp - actual) <= MinimumKspDifferenceToDoUpdate || std::abs(goal.Speed) < MinimumSpeedToProcess;
    return isNegligible ? std::nullopt : std::optional(goal);
}

void SolutionRule::Approach(Mixture& mixture, double solventVolume, Goal goal, double seconds) const {
    std::vector<Ptr<Reagent>> reagents = GetDissolvedSolute()->ToVector();
    reagents.insert(reagents.begin(), GetUndissolvedSolute());
    std::vector<CalculatorSubstance> records;
    for (const Ptr<Reagent> reagent : reagents) {
        const bool isSolid = records.empty();
        records.push_back({MolesOf(mixture, *reagent) / solventVolume, reagent->GetCoefficient(), isSolid});
    }
    EquilibriumReactionDeltaCalculator(goal.Ksp).Calculate(std::span(records).first(1), std::span(records).subspan(1));

    for (size_t i = 0; i < reagents.size(); ++i) {
        const double target = records[i].IsUsedUp() ? -MolesOf(mixture, *reagents[i])
                                                    : records[i].CalculatedConcentrationDelta * solventVolume;
        mixture.Add(*reagents[i]->GetSubstanceType(), FrameDelta(target, seconds * goal.Speed));
    }
}

void SolutionRule::CrystallizeCompletely(Mixture& mixture) const {
    double extent = std::numeric_limits<double>::infinity();
    for (const Ptr<Reagent> ion : *GetDissolvedSolute()) {
        extent = std::min(extent, MolesOf(mixture, *ion) / ion->GetCoefficient());
    }
    if (std::abs(extent) < SmallestAmount || std::isinf(extent)) {
        return;
    }
    for (const Ptr<Reagent> ion : *GetDissolvedSolute()) {
        const double moles = MolesOf(mixture, *ion);
        const bool isUsedUp = moles / ion->GetCoefficient() == extent;
        mixture.Add(*ion->GetSubstanceType(), isUsedUp ? -moles : -extent * ion->GetCoefficient());
    }
    mixture.Add(*GetUndissolvedSolute()->GetSubstanceType(), extent * GetUndissolvedSolute()->GetCoefficient());
}

double SolutionRule::GetIonProduct(const std::function<double(const Reagent&)>& concentrationOf) const {
    double product = 1;
    for (const Ptr<Reagent> ion : *GetDissolvedSolute()) {
        product *= std::pow(concentrationOf(*ion), ion->GetCoefficient());
    }
    return product;
}

} // namespace Zemra::Zarar::ViewModels::Rules
