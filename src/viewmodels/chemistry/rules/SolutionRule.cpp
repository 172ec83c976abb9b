/*
 * Dissolves a solid into its dissolved parts, or crystallizes it out of them, in the mixtures that
 * the rule watches. Activate checks the parameters and picks the mixtures; Update then, at the
 * rule's own frequency, turns the setting texts into numbers per mixture and hands them to
 * UpdateMixture. With solvent present, ChooseGoal compares the ion product with its limits and
 * Approach goes a share of the way; without solvent, CrystallizeCompletely acts at once. These
 * steps share a list of pairings whose first entry must be the solid.
 */
#include "viewmodels/chemistry/rules/SolutionRule.h"

#include "core/markup/MarkupExtensionParser.h"
#include "core/properties/GlobalPropertyHandlers.h"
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

// For an amount that is not negative, being below this means being exactly 0. It is no tolerance:
// 1e-300 mol still counts as something.
constexpr double SmallestAmount = std::numeric_limits<double>::denorm_min();

// An empty text gives no number, a markup extension is evaluated on the mixture and gives none
// when its value is null, and the rest is parsed as it stands.
std::optional<double> EvaluateNumber(SubstanceHelper::KeptEvaluations& evaluations, Substances::Mixture& mixture,
                                     const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (!Core::MarkupExtensions::MarkupExtensionParser::IsExtension(text)) {
        return Helpers::ParsingHelper::Parse<double>(text);
    }
    const Value value = evaluations.EvaluateOn(mixture, text);
    return value.IsNull() ? std::nullopt : std::optional(Convert::ToDouble(value));
}

/// The share of the remaining change that happens now; the last stretch of the extent is gone in one step.
double FrameShare(double extentInMoles, double share) {
    // With 0.2 mol to go, a share of 0.25 moves 0.05 mol and stays as it is. With 2e-9 mol to go
    // it would move 5e-10 mol, so the result is 1 and the rest goes at once instead of shrinking
    // step by step. A share above 1, from a high speed or a long step, is cut so that the change
    // does not overshoot.
    return std::abs(extentInMoles) * share < SolutionRule::MinimumAmountToSplitReaction ? 1 : std::min(share, 1.0);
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
    _frequencyControl.KeepIn(model);
    SynchronizeWithModel(ConditionsProperty, false);
    SynchronizeWithNullableModel(UndissolvedSoluteProperty, false);
    SynchronizeWithModel(DissolvedSoluteProperty, false);
}

void SolutionRule::Activate() {
    Super::Activate();
    // The filter below dereferences the undissolved solute, so this check has to come first. With
    // incomplete parameters no items are watched.
    if (!CheckParameters()) {
        return;
    }
    IEngine& engine = *GetEngineRoot();
    // A mixture qualifies from either side of the reaction: it holds the solid and the solvent, or
    // all the dissolved types. The second side does not ask for solvent, since ions left without
    // it are what CrystallizeCompletely handles.
    const auto holdsOneSide = [&](SubstanceHelper::FilterBuilder& builder) {
        builder.AddOr(SubstanceHelper::CreateHoldsAllOfASideFilter(
            engine, {{GetUndissolvedSolute()->GetSubstanceType(), GetSolventType()},
                     SubstanceHelper::TypesOf(*GetDissolvedSolute())}));
    };
    WatchItems(*SubstanceHelper::CreateMultiBindingForRuleConditions(
        engine, engine.GetEveryMixture(), GetConditions(), holdsOneSide, SubstanceHelper::ContainerOfMixture));
}

void SolutionRule::Destroy() {
    _evaluations.Clear();
    GetConditions()->Destroy();
    GetDissolvedSolute()->Destroy();
    Super::Destroy();
}

void SolutionRule::Update(double deltaLabTime) {
    _frequencyControl.TriggerWhenItIsTime(deltaLabTime, GetFrequency(), [this](double seconds) {
        // The loop walks a vector of its own, so a change of the watched items while amounts
        // change does not disturb it.
        const auto mixtures = Value(GetItemsCollection()).As<std::vector<Ptr<Mixture>>>();
        _evaluations.KeepOnlyOver(mixtures);
        for (const Ptr<Mixture> mixture : mixtures) {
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
    static constexpr std::array<std::string_view, 4> names = {"SolubilityExpression", "MaximumSolubilityExpression",
                                                              "DissolveSpeedExpression",
                                                              "CrystallizationSpeedExpression"};
    // A formula written as it stands reads as no number: the author needs the rule's line and the form that works.
    const auto evaluate = [&](std::size_t setting, const std::string& text) -> std::optional<double> {
        // The index ties a setting to its slot in _readNumbers and to its entry in names, so the
        // calls below must keep that order.
        std::optional<ReadNumber>& read = _readNumbers[setting];
        if (read && read->Text == text) {
            return read->Number;
        }
        try {
            const std::optional<double> number = EvaluateNumber(_evaluations, mixture, text);
            // Only a plain number may be kept, as it holds for all mixtures. An expression can
            // give 0.3 in one mixture and 0.4 in the next.
            const bool isPlain = number && !Core::MarkupExtensions::MarkupExtensionParser::IsExtension(text);
            read = isPlain ? std::optional(ReadNumber{text, *number}) : std::nullopt;
            return number;
        } catch (const std::exception& failure) {
            const std::string place = GetEngineRoot()->PlaceOfModel(GetModel());
            throw PlatformException(
                Format("{0}{1}the SolutionRule's {2}=\"{3}\" is neither a number nor a binding: {4} A formula goes "
                       "into the Evaluate converter of a binding, as in {2}=\"{{Binding Parent.Temperature, "
                       "Converter=Evaluate, ConverterParameter='0.13 + 0.0055 * {{0}}'}}\".",
                       place, place.empty() ? "" : ": ", names[setting], text, failure.what()),
                std::current_exception());
        }
    };
    const auto solubility = evaluate(0, GetSolubilityExpression());
    const auto maximumSolubility = evaluate(1, GetMaximumSolubilityExpression());
    const auto dissolveSpeed = evaluate(2, GetDissolveSpeedExpression());
    const auto crystallizationSpeed = evaluate(3, GetCrystallizationSpeedExpression());
    if (!solubility || !dissolveSpeed || !crystallizationSpeed) {
        return std::nullopt;
    }
    return Settings{*solubility, maximumSolubility.value_or(*solubility), *dissolveSpeed, *crystallizationSpeed};
}

void SolutionRule::UpdateMixture(Mixture& mixture, const Settings& settings, double seconds) const {
    // Checked per mixture, because both limits may come from expressions. ChooseGoal relies on the
    // maximum not lying below the saturated value.
    if (settings.MaximumSolubility < settings.Solubility) {
        throw ArgumentException("SolutionRule: MaximumSolubility [{0}] cannot be less than Solubility [{1}].",
                                settings.MaximumSolubility, settings.Solubility);
    }
    const auto solvent = SubstanceHelper::FindSubstance(mixture, *GetSolventType());
    Pairings pairings;
    pairings.reserve(static_cast<std::size_t>(GetDissolvedSolute()->GetCount()) + 1);
    pairings.emplace_back(*GetUndissolvedSolute(), mixture);
    for (const Ptr<Reagent> ion : *GetDissolvedSolute()) {
        pairings.emplace_back(*ion, mixture);
    }
    if (!solvent) {
        CrystallizeCompletely(mixture, pairings);
    } else if (const std::optional<Goal> goal = ChooseGoal(pairings, solvent->GetVolume(), settings)) {
        Approach(mixture, pairings, solvent->GetVolume(), *goal, seconds);
    }
}

// Picks the ion product to head for and the speed, or nothing when the mixture should stay as it
// is. Take a solubility of 0.3, a maximum of 0.36, a molar mass of 0.06 and two ions of
// coefficient 1: saturated is 5 * 5 = 25 and maximum 6 * 6 = 36. At 20 the solid dissolves towards
// 25, at 30 the solution stays supersaturated, and at 40 it crystallizes back to 36, not to 25.
std::optional<SolutionRule::Goal> SolutionRule::ChooseGoal(const Pairings& pairings, double solventVolume,
                                                           const Settings& settings) const {
    const ReagentWithSubstance& solid = pairings.front();
    const auto productAt = [&](double solubility) {
        return GetIonProduct(pairings, [&](const ReagentWithSubstance& ion) {
            return ion.GetReagent().GetCoefficient() * (solubility / solid.GetMolarMass());
        });
    };
    const double saturated = productAt(settings.Solubility);
    const double maximum = productAt(settings.MaximumSolubility);
    const double actual =
        GetIonProduct(pairings, [&](const ReagentWithSubstance& ion) { return ion.GetMoles() / solventVolume; });

    Goal goal{saturated, settings.DissolveSpeed};
    if (actual <= saturated) {
        if (solid.GetMoles() < SmallestAmount) {
            return std::nullopt;
        }
    } else if (actual > maximum) {
        goal = {maximum, settings.CrystallizationSpeed};
    } else if (std::abs(maximum - saturated) > SmallestAmount) {
        return std::nullopt;
    } else {
        // Comparisons with a value that is not a number are false, so such an ion product falls
        // through to here when the two limits are equal.
        throw PlatformException("SolutionRule: unexpected KSP case.");
    }
    // Below a product of 1 the least difference shrinks with it, or a sparingly soluble salt would count as settled
    // however far it is from its solubility.
    const double leastDifference = MinimumKspDifferenceToDoUpdate * std::min(goal.Ksp, 1.0);
    // A speed of 0 switches off the direction it belongs to. With a Ksp of 0 the least difference
    // is 0 too, so only an ion product of exactly 0 counts as settled.
    const bool isNegligible =
        std::abs(goal.Ksp - actual) <= leastDifference || std::abs(goal.Speed) < MinimumSpeedToProcess;
    return isNegligible ? std::nullopt : std::optional(goal);
}

// Works out the whole change to equilibrium first and then applies one share of it. If 0.2 mol of
// solid is to go, with ions of coefficients 1 and 2 gaining 0.2 and 0.4, a step of 0.5 seconds at
// speed 0.5 has a share of 0.25 and changes them by -0.05, +0.05 and +0.1.
void SolutionRule::Approach(Mixture& mixture, const Pairings& pairings, double solventVolume, Goal goal,
                            double seconds) const {
    std::vector<CalculatorSubstance> records;
    for (const ReagentWithSubstance& pairing : pairings) {
        const bool isSolid = records.empty();
        records.push_back({pairing.GetMoles() / solventVolume, pairing.GetReagent().GetCoefficient(), isSolid});
    }
    EquilibriumReactionDeltaCalculator(goal.Ksp).Calculate(std::span(records).first(1), std::span(records).subspan(1));

    std::vector<double> targets;
    targets.reserve(pairings.size());
    for (size_t i = 0; i < pairings.size(); ++i) {
        // A reagent that runs out is taken at exactly its present moles, since dividing by the
        // volume and multiplying again could leave a trace behind.
        targets.push_back(records[i].IsUsedUp() ? -pairings[i].GetMoles()
                                                : records[i].CalculatedConcentrationDelta * solventVolume);
    }
    const double extent = targets.front() / pairings.front().GetReagent().GetCoefficient();
    // One share for every reagent keeps their changes in the proportion of their coefficients.
    const double share = FrameShare(extent, seconds * goal.Speed);
    mixture.ChangeAmounts([&] {
        for (size_t i = 0; i < pairings.size(); ++i) {
            mixture.Add(*pairings[i].GetReagent().GetSubstanceType(), targets[i] * share);
        }
    });
}

// Without solvent no speed applies: the ion that runs out first sets the extent, and all of it
// happens in this step. With 0.3 mol of coefficient 1 and 0.4 mol of coefficient 2 the quotients
// are 0.3 and 0.2, so 0.2 and 0.4 mol are taken and a solid of coefficient 1 gains 0.2 mol.
void SolutionRule::CrystallizeCompletely(Mixture& mixture, const Pairings& pairings) const {
    const auto ions = std::span(pairings).subspan(1);
    double extent = std::numeric_limits<double>::infinity();
    for (const ReagentWithSubstance& ion : ions) {
        extent = std::min(extent, ion.GetMoles() / ion.GetReagent().GetCoefficient());
    }
    // A missing ion counts as 0 mol and makes the extent 0; with no ions at all it stays infinite.
    if (std::abs(extent) < SmallestAmount || std::isinf(extent)) {
        return;
    }
    std::vector<double> changes;
    changes.reserve(ions.size());
    for (const ReagentWithSubstance& ion : ions) {
        const double moles = ion.GetMoles();
        const int coefficient = ion.GetReagent().GetCoefficient();
        // Repeats the division that gave the extent, so the equality holds exactly for the
        // limiting ion, which is then removed without the rounding of a product.
        const bool isUsedUp = moles / coefficient == extent;
        changes.push_back(isUsedUp ? -moles : -extent * coefficient);
    }
    const Reagent& solid = pairings.front().GetReagent();
    mixture.ChangeAmounts([&] {
        for (std::size_t i = 0; i < ions.size(); ++i) {
            mixture.Add(*ions[i].GetReagent().GetSubstanceType(), changes[i]);
        }
        mixture.Add(*solid.GetSubstanceType(), extent * solid.GetCoefficient());
    });
}

// Multiplies the concentrations, each raised to its coefficient, over the dissolved reagents
// alone; the solid in front is left out. The caller supplies the concentrations, so one formula
// serves both limits and the actual state.
double SolutionRule::GetIonProduct(const Pairings& pairings,
                                   const std::function<double(const ReagentWithSubstance&)>& concentrationOf) {
    double product = 1;
    for (const ReagentWithSubstance& ion : std::span(pairings).subspan(1)) {
        product *= std::pow(concentrationOf(ion), ion.GetReagent().GetCoefficient());
    }
    return product;
}

SolutionRule::ReagentWithSubstance::ReagentWithSubstance(Reagent& reagent, Substances::Mixture& mixture)
    : DisposeSubstance(false), _reagent(reagent) {
    Substances::SubstanceType& type = *reagent.GetSubstanceType();
    _substance = SubstanceHelper::FindSubstance(mixture, type);
    if (_substance) {
        return;
    }
    // A stand-in is read for its molar mass and its 0 mol alone; only a handler of every change sees it made.
    if (!Core::AreChangesHeardGlobally(Substances::Substance::StaticType())) {
        if (const auto values = Substances::Substance::GetValuesOfPlainType(type)) {
            _standInMolarMass = values->MolarMass;
            return;
        }
    }
    _substance = Substances::Substance::Create(mixture);
    _substance->SetType(&type);
    DisposeSubstance = true;
}

SolutionRule::ReagentWithSubstance::ReagentWithSubstance(ReagentWithSubstance&& other) noexcept
    : DisposeSubstance(std::exchange(other.DisposeSubstance, false)),
      _reagent(std::move(other._reagent)),
      _substance(std::move(other._substance)),
      _standInMolarMass(other._standInMolarMass) {}

void SolutionRule::ReagentWithSubstance::Dispose() {
    // Clearing the flag first lets an explicit call and the destructor follow each other with one
    // destruction. A substance found in the mixture leaves the flag false and is not destroyed.
    if (std::exchange(DisposeSubstance, false)) {
        _substance->Destroy();
    }
}

} // namespace Zemra::Zarar::ViewModels::Rules
