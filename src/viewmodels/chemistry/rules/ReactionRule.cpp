#include "viewmodels/chemistry/rules/ReactionRule.h"

#include <memory_resource>

#include "core/properties/GlobalPropertyHandlers.h"
#include "engine/managers/RuleLimiter.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/values/MathHelper.h"
#include "model/chemistry/RuleModels.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace Zemra::Zarar::ViewModels::Rules {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;
using Model::Enums::ReactionRuleType;

namespace {

/// A reaction that changes the volume by more than this share has shifted its own concentrations, and runs again.
constexpr double SettledVolumeChange = 0.001;
constexpr int MaximumAttempts = 100;
/// A reaction that would change no concentration by more than this share of it changes nothing that the lab could
/// show, and leaves the mixture as it is. Equilibria that share their substances come to rest so even where their
/// constants, each rounded on its own, agree only to within this share: no mixture meets all of them exactly, and
/// each would otherwise pull it back from the others' in every step for good.
constexpr double MeasurableConcentrationChange = 1e-4;
/// How far from what a reaction last left them its reagents may have been moved, by others, for it to let them be
/// where it would only put them back. Two equilibria that share a trace of one substance, such as the water's and a
/// weak acid's over the hydrogen ion of a salt's solution, each pull that trace to their own constant, which a third
/// one at rest within its share leaves a little apart: the trace goes back and forth by more than the share in every
/// step, while the rest of the mixture creeps by a ten-thousandth of that, and would come to rest only thousands of
/// steps later.
constexpr double NegligibleDisplacement = 10 * MeasurableConcentrationChange;

/// The substances of a mixture with their types, and the volume that its concentrations refer to, read in one walk.
class MixtureContents {
public:
    MixtureContents(const Substances::Mixture& mixture, std::pmr::memory_resource& scratch)
        : _mixture(mixture), _listChanges(mixture.GetSubstanceListChanges()), _substances(&scratch), _types(&scratch) {
        const Ptr<Substances::SubstanceCollection> all = mixture.GetSubstances();
        _substances.reserve(static_cast<std::size_t>(all->GetCount()));
        _types.reserve(_substances.capacity());
        for (const Ptr<Substances::Substance> substance : *all) {
            _substances.push_back(substance);
            _types.push_back(substance->GetType());
        }
        ReactingVolume = SubstanceHelper::GetMixtureVolume(mixture, _substances);
    }

    /// Null when the mixture holds none of the type; two of one type are refused, as every lookup refuses them.
    Ptr<Substances::Substance> Find(const Substances::SubstanceType& type) const {
        Ptr<Substances::Substance> found;
        for (std::size_t i = 0; i < _substances.size(); ++i) {
            if (_types[i] == &type && std::exchange(found, _substances[i])) {
                throw InvalidOperationException("Mixture [{0}] holds substance type [{1}] twice.", _mixture.GetId(),
                                                type.GetId());
            }
        }
        return found;
    }

    /// Whether no substance has joined or left the mixture since it was read, so that what `Find` gave still holds.
    bool StandsAsRead() const { return _mixture.GetSubstanceListChanges() == _listChanges; }

    double ReactingVolume = 0;

private:
    const Substances::Mixture& _mixture;
    int _listChanges;
    std::pmr::vector<Ptr<Substances::Substance>> _substances;
    std::pmr::vector<Ptr<Substances::SubstanceType>> _types;
};

/// A solid or a solvent has its activity of 1 before the reaction makes any of it too, so that a first
/// precipitation ends at the solubility product.
bool IsPurePhase(Substances::Mixture& mixture, Ptr<Substances::Substance> substance, Substances::SubstanceType& type) {
    const auto isPure = [](bool isSolvent, Model::Enums::StateOfMatter state) {
        return isSolvent || state == Model::Enums::StateOfMatter::Solid;
    };
    if (substance) {
        return isPure(substance->IsSolvent(), substance->GetStateOfMatter());
    }
    // A stand-in is read for its state alone; only a handler of every change sees it made.
    if (!Core::AreChangesHeardGlobally(Substances::Substance::StaticType())) {
        if (const auto values = Substances::Substance::GetValuesOfPlainType(type)) {
            return isPure(values->IsSolvent, values->StateOfMatter);
        }
    }
    const SubstanceHelper::SubstanceProbe standIn(mixture, type);
    return isPure(standIn->IsSolvent(), standIn->GetStateOfMatter());
}

/// The reagents of one side of a reaction as they stand in one mixture.
class ReactionSide {
public:
    ReactionSide(Substances::Mixture& mixture, const MixtureContents& contents, const BaseCollection<Reagent>& reagents,
                 std::pmr::memory_resource& scratch)
        : Records(&scratch), _mixture(mixture), _contents(contents), _reagents(&scratch) {
        const auto count = static_cast<std::size_t>(reagents.GetCount());
        Records.reserve(count);
        _reagents.reserve(count);
        for (const Ptr<Reagent> reagent : reagents) {
            if (!reagent->GetSubstanceType()) {
                // Which names the type that is missing, and the types there are.
                SubstanceHelper::TypesOf(reagents);
            }
        }
        for (const Ptr<Reagent> reagent : reagents) {
            Substances::SubstanceType& type = *reagent->GetSubstanceType();
            const Ptr<Substances::Substance> substance = contents.Find(type);
            Records.push_back({SubstanceHelper::GetConcentration(substance, contents.ReactingVolume),
                               reagent->GetCoefficient(), IsPurePhase(mixture, substance, type)});
            _reagents.push_back({type, substance, substance ? substance->GetMoles() : 0});
        }
    }

    void Apply(double reactingVolume) {
        for (size_t i = 0; i < Records.size(); ++i) {
            CalculatorSubstance& record = Records[i];
            record.CalculatedMolesDelta =
                record.IsUsedUp() ? -_reagents[i].Moles : reactingVolume * record.CalculatedConcentrationDelta;
            SubstanceHelper::ChangeMoles(_mixture, Present(i), *_reagents[i].Type, record.CalculatedMolesDelta);
        }
    }

    std::pmr::vector<CalculatorSubstance> Records;

private:
    struct ReadReagent {
        Ptr<Substances::SubstanceType> Type;
        Ptr<Substances::Substance> Substance;
        double Moles = 0;
    };

    /// The substance of the reagent's type as it was read, unless the reagent's own change or a handler of an earlier
    /// one may have added, taken away or retyped a substance since: then it is looked up afresh.
    Ptr<Substances::Substance> Present(std::size_t reagent) const {
        const ReadReagent& read = _reagents[reagent];
        if (_contents.StandsAsRead() && (!read.Substance || read.Substance->GetType() == read.Type)) {
            return read.Substance;
        }
        return SubstanceHelper::FindSubstance(_mixture, *read.Type);
    }

    Substances::Mixture& _mixture;
    const MixtureContents& _contents;
    std::pmr::vector<ReadReagent> _reagents;
};

/// The concentrations that the reaction would leave, reactants first.
std::vector<double> ResultOf(const ReactionSide& reactants, const ReactionSide& products) {
    std::vector<double> result;
    result.reserve(reactants.Records.size() + products.Records.size());
    for (const ReactionSide* side : {&reactants, &products}) {
        for (const CalculatorSubstance& record : side->Records) {
            result.push_back(record.Concentration + record.CalculatedConcentrationDelta);
        }
    }
    return result;
}

/// Whether the reaction would leave its reagents where it last left them, within its share, and they have been moved
/// from there by no more than is negligible. A concentration that is no finite number, as only a save made by hand
/// could give, is no place to leave them: every one would lie within an infinite share of it.
bool WouldOnlyPutBack(const ReactionSide& reactants, const ReactionSide& products, const std::vector<double>& result,
                      const std::vector<double>& lastLeft) {
    if (lastLeft.size() != result.size()) {
        return false;
    }
    std::size_t i = 0;
    for (const ReactionSide* side : {&reactants, &products}) {
        for (const CalculatorSubstance& record : side->Records) {
            const double last = lastLeft[i];
            if (!std::isfinite(last) || !(std::abs(result[i] - last) <= MeasurableConcentrationChange * last) ||
                !(std::abs(record.Concentration - last) <= NegligibleDisplacement * last)) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

bool ChangesMeasurably(const ReactionSide& side) {
    return std::ranges::any_of(side.Records, [](const CalculatorSubstance& record) {
        return std::abs(record.CalculatedConcentrationDelta) > MeasurableConcentrationChange * record.Concentration;
    });
}

std::pair<double, double> RangeOfDeltas(const ReactionSide& reactants, const ReactionSide& products) {
    std::pair range{std::numeric_limits<double>::infinity(), 0.0};
    for (const ReactionSide* side : {&reactants, &products}) {
        for (const CalculatorSubstance& record : side->Records) {
            const double size = std::abs(record.CalculatedConcentrationDelta);
            range = {std::min(range.first, size), std::max(range.second, size)};
        }
    }
    return range;
}

} // namespace

const Property<Ref<BaseCollection<Reagent>>> ReactionRule::ReactantsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};
const Property<Ref<BaseCollection<Reagent>>> ReactionRule::ProductsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};
const Property<Ref<BaseCollection<RuleCondition>>> ReactionRule::ConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Model::Enums::ReactionRuleType> ReactionRule::TypeProperty{{.Flags = Flag::EditorChangeable}};
const Property<double> ReactionRule::EquilibriumConstantProperty{{.Flags = Flag::EditorChangeable}};
const Property<Ref<Actions::CompositeAction>> ReactionRule::ActionProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};

void ReactionRule::Describe(TypeBuilder<ReactionRule>& type) {
    type.Property("Reactants", ReactantsProperty)
        .Property("Products", ProductsProperty)
        .Property("Conditions", ConditionsProperty)
        .Property("Type", TypeProperty)
        .Property("EquilibriumConstant", EquilibriumConstantProperty)
        .Property("Action", ActionProperty);
}

Ref<ReactionRule> ReactionRule::Create(Ptr<IViewModel> parent) {
    return Make<ReactionRule>(*Make<Model::Rules::ReactionRuleModel>(), parent);
}

void ReactionRule::Init(Model::Rules::ReactionRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithModel(ReactantsProperty, false);
    SynchronizeWithModel(ProductsProperty, false);
    SynchronizeWithModel(ConditionsProperty, false);
    SynchronizeWithNullableModel(ActionProperty, false);
}

void ReactionRule::SetRuleLimiter(Ptr<Core::Rules::RuleLimiter> limiter) {
    _ruleLimiter = limiter;
}

void ReactionRule::Activate() {
    Super::Activate();
    _rememberedAs = NameToBeRemembered();
    IEngine& engine = *GetEngineRoot();
    const auto holdsOneSide = [&](SubstanceHelper::FilterBuilder& builder) {
        builder.AddOr(SubstanceHelper::CreateHoldsAllFilter(engine, SubstanceHelper::TypesOf(*GetReactants())));
        if (GetType() == ReactionRuleType::Equilibrium) {
            builder.AddOr(SubstanceHelper::CreateHoldsAllFilter(engine, SubstanceHelper::TypesOf(*GetProducts())));
        }
    };
    WatchItems(*SubstanceHelper::CreateMultiBindingForRuleConditions(
        engine, engine.GetMixtures(), GetConditions(), holdsOneSide, SubstanceHelper::ContainerOfMixture));
    if (const auto action = GetAction()) {
        action->Activate();
    }
}

void ReactionRule::Deactivate() {
    if (const auto action = GetAction(); action && action->IsActive()) {
        action->Deactivate();
    }
    Super::Deactivate();
}

void ReactionRule::Destroy() {
    GetReactants()->Destroy();
    GetProducts()->Destroy();
    GetConditions()->Destroy();
    Super::Destroy();
}

void ReactionRule::Apply(DependencyObject& item) {
    _inProgress[CastOrThrow<Mixture>(item)] = {};
}

void ReactionRule::Revert(DependencyObject& item) {
    const Ref<Mixture> mixture = CastOrThrow<Mixture>(item);
    _inProgress.Remove(mixture);
    _changedFromOutside.Remove(mixture);
    mixture->ForgetLeftBy(_rememberedAs);
    if (_watched.Remove(mixture)) {
        mixture->RemoveHandler(Mixture::MassProperty, {this, &ReactionRule::OnMassChanged});
        mixture->MassChangedOnTheWay -= {this, &ReactionRule::OnAmountsChanged};
    }
}

void ReactionRule::Update(double) {
    if (!HasWork()) {
        return;
    }
    const std::vector<Ref<Mixture>> unsettled = _inProgress.GetKeys();
    for (const Ref<Mixture>& mixture : unsettled) {
        // One that left the rule's items during this walk is no longer the rule's to watch or change.
        if (_inProgress.Contains(mixture)) {
            RunOn(*mixture);
        }
    }
    for (const Ref<Mixture>& mixture : unsettled) {
        if (_inProgress.GetOr(mixture).Progress >= 1) {
            _inProgress.Remove(mixture);
        }
    }
    for (const Ref<Mixture>& mixture : _changedFromOutside.ToVector()) {
        ExecuteCalculator(*mixture);
        _changedFromOutside.Remove(mixture);
    }
}

void ReactionRule::RunOn(Mixture& mixture) {
    if (_watched.Add(mixture)) {
        mixture.AddHandler(Mixture::MassProperty, {this, &ReactionRule::OnMassChanged});
        mixture.MassChangedOnTheWay += {this, &ReactionRule::OnAmountsChanged};
    }
    if (GetReactants()->HasItems() && GetProducts()->HasItems()) {
        ExecuteCalculator(mixture);
    }
    InvokeOnItem(GetAction(), mixture);
}

void ReactionRule::ExecuteCalculator(Mixture& mixture) {
    const auto calculator = ChooseCalculator(mixture);
    if (!calculator) {
        return;
    }
    _underSelfUpdate = mixture;
    const Finally leave{[this] { _underSelfUpdate = nullptr; }};

    const ItemProgress before = _inProgress.GetOr(mixture);
    const double progress = React(mixture, *calculator, before);
    if (ItemProgress* record = _inProgress.Find(mixture)) {
        *record = {progress, before.Attempts + 1};
    }
}

std::unique_ptr<IReactionDeltaCalculator> ReactionRule::ChooseCalculator(const Mixture& mixture) const {
    switch (GetType()) {
    case ReactionRuleType::Forward:
        return std::make_unique<ForwardReactionDeltaCalculator>();
    case ReactionRuleType::Equilibrium:
        return mixture.IsDisbalanced() ? nullptr
                                       : std::make_unique<EquilibriumReactionDeltaCalculator>(GetEquilibriumConstant());
    }
    throw InvalidOperationException("Unknown Rule type [{0}].", GetType());
}

double ReactionRule::React(Mixture& mixture, const IReactionDeltaCalculator& calculator, ItemProgress progress) {
    if (GetReactants()->IsEmpty() || GetProducts()->IsEmpty()) {
        throw InvalidOperationException(
            "ReactionRule is called with not defined Reactants or Products! This is not supported.");
    }
    // What is read of the mixture lives only through this run, in room on the stack unless it holds many substances.
    std::array<std::byte, 2048> room;
    std::pmr::monotonic_buffer_resource scratch(room.data(), room.size());
    const MixtureContents contents(mixture, scratch);
    const double volumeBefore = contents.ReactingVolume;
    ReactionSide reactants(mixture, contents, *GetReactants(), scratch);
    ReactionSide products(mixture, contents, *GetProducts(), scratch);
    if (calculator.HoldsWithin(reactants.Records, products.Records, MeasurableConcentrationChange)) {
        return 1;
    }
    calculator.Calculate(reactants.Records, products.Records);
    if (!ChangesMeasurably(reactants) && !ChangesMeasurably(products)) {
        return 1;
    }
    std::vector<double> result = ResultOf(reactants, products);
    if (const std::vector<double>* lastLeft = mixture.FindLeftBy(_rememberedAs);
        lastLeft && WouldOnlyPutBack(reactants, products, result, *lastLeft)) {
        return 1;
    }
    DebugHelper::Log(LogCategory::General, "Executing Rule [" + GetComments() + "] on [" + mixture.GetComments() + "]");

    const auto [smallestDelta, largestDelta] = RangeOfDeltas(reactants, products);
    if (_ruleLimiter && !_ruleLimiter->CanUpdateContainer(*this, mixture, smallestDelta, largestDelta)) {
        MarkDisbalanced(mixture, "RuleLimiter");
        return 1;
    }
    mixture.ChangeAmounts([&] {
        reactants.Apply(volumeBefore);
        products.Apply(volumeBefore);
    });
    mixture.SetLeftBy(_rememberedAs, std::move(result));
    if (_ruleLimiter) {
        _ruleLimiter->Report(*this, mixture, smallestDelta, largestDelta);
    }

    const double volumeChange =
        Helpers::MathHelper::GetRelativeDifference(SubstanceHelper::GetMixtureVolume(mixture), volumeBefore);
    if (!(volumeChange > SettledVolumeChange)) {
        return 1;
    }
    if (progress.Attempts >= MaximumAttempts) {
        MarkDisbalanced(mixture, "Internal");
    }
    return progress.Progress + (1 - progress.Progress) * 0.5;
}

void ReactionRule::MarkDisbalanced(Mixture& mixture, std::string_view reason) const {
    mixture.SetIsDisbalanced(true);
    DebugHelper::LogFormat(LogCategory::Platform, "Reaction Rule [{0}] marked Mixture [{1}] as Disbalanced ({2}).",
                           DebugHelper::GetDisplayName(this), DebugHelper::GetDisplayName(mixture), reason);
}

std::string ReactionRule::NameToBeRemembered() const {
    // The engine only warns of an id given twice, and a mixture must not take one reaction's memory for another's.
    const std::string id = GetId();
    int namesakesBefore = 0;
    for (const Ptr<Rule> rule : *GetEngineRoot()->GetRules()) {
        if (rule == this) {
            break;
        }
        namesakesBefore += Cast<ReactionRule>(rule) && rule->GetId() == id;
    }
    return namesakesBefore == 0 ? id : Format("{0}#{1}", id, namesakesBefore + 1);
}

void ReactionRule::OnMassChanged(DependencyObject& mixture, const DependencyPropertyChangedEventArgs&) {
    OnAmountsChanged(CastOrThrow<Mixture>(mixture));
}

void ReactionRule::OnAmountsChanged(Mixture& mixture) {
    if (_underSelfUpdate != &mixture) {
        _changedFromOutside.Add(mixture);
    }
}

} // namespace Zemra::Zarar::ViewModels::Rules
