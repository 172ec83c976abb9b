#include "viewmodels/chemistry/rules/ReactionRule.h"

#include <memory_resource>
#include <numeric>

#include "core/properties/GlobalPropertyHandlers.h"
#include "engine/managers/RuleLimiter.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/values/MathHelper.h"
#include "model/chemistry/RuleModels.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/EquilibriumSystem.h"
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

    /// Whether a substance of the mixture is a solvent, so that its concentrations refer to the solvents' volume.
    bool HoldsSolvent() const {
        return std::ranges::any_of(_substances,
                                   [](Ptr<Substances::Substance> substance) { return substance->IsSolvent(); });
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

/// How a reagent enters the equilibrium quotient.
enum class Phase { Dissolved, Solvent, Solid };

/// A solid or a solvent has its activity of 1 before the reaction makes any of it too, so that a first
/// precipitation ends at the solubility product.
Phase PhaseOf(Substances::Mixture& mixture, Ptr<Substances::Substance> substance, Substances::SubstanceType& type) {
    const auto phase = [](bool isSolvent, Model::Enums::StateOfMatter state) {
        return isSolvent ? Phase::Solvent
                         : (state == Model::Enums::StateOfMatter::Solid ? Phase::Solid : Phase::Dissolved);
    };
    if (substance) {
        return phase(substance->IsSolvent(), substance->GetStateOfMatter());
    }
    // A stand-in is read for its state alone; only a handler of every change sees it made.
    if (!Core::AreChangesHeardGlobally(Substances::Substance::StaticType())) {
        if (const auto values = Substances::Substance::GetValuesOfPlainType(type)) {
            return phase(values->IsSolvent, values->StateOfMatter);
        }
    }
    const SubstanceHelper::SubstanceProbe standIn(mixture, type);
    return phase(standIn->IsSolvent(), standIn->GetStateOfMatter());
}

/// The substance of a type as it was read, unless a change since may have added, taken away or retyped a substance:
/// then it is looked up afresh.
Ptr<Substances::Substance> PresentOf(Substances::Mixture& mixture, const MixtureContents& contents,
                                     Ptr<Substances::Substance> read, const Substances::SubstanceType& type) {
    if (contents.StandsAsRead() && (!read || read->GetType() == &type)) {
        return read;
    }
    return SubstanceHelper::FindSubstance(mixture, type);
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
            _reagents.push_back({reagent->GetSubstanceType(), nullptr, 0, reagent->GetCoefficient()});
            if (!_reagents.back().Type) {
                // Which names the type that is missing, and the types there are.
                SubstanceHelper::TypesOf(reagents);
            }
        }
        for (ReadReagent& read : _reagents) {
            Substances::SubstanceType& type = *read.Type;
            read.Substance = contents.Find(type);
            read.Moles = read.Substance ? read.Substance->GetMoles() : 0;
            Records.push_back({SubstanceHelper::GetConcentration(read.Substance, contents.ReactingVolume),
                               read.Coefficient, PhaseOf(mixture, read.Substance, type) != Phase::Dissolved});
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
        int Coefficient = 1;
    };

    /// The reagent's own change or a handler of an earlier one may have added, taken away or retyped a substance.
    Ptr<Substances::Substance> Present(std::size_t reagent) const {
        const ReadReagent& read = _reagents[reagent];
        return PresentOf(_mixture, _contents, read.Substance, *read.Type);
    }

    Substances::Mixture& _mixture;
    const MixtureContents& _contents;
    std::pmr::vector<ReadReagent> _reagents;
};

constexpr std::size_t SubstancesForeseen = 8;
/// How far the volume that concentrations refer to may lie from what the rest made it, in rounding, for the mixture to
/// stand as the rest was written.
constexpr double StandsAsWrittenShare = 1e-12;

/// A reaction's equilibrium with those of the other rules at work on the same mixture that share a dissolved
/// substance with it, directly or through one another, and their substances as the mixture holds them. Only
/// equilibria of dissolved substances and solvents take part: a solid's activity of 1 ends where it runs out.
class SharedEquilibria {
public:
    SharedEquilibria(ReactionRule& rule, Substances::Mixture& mixture, const MixtureContents& contents,
                     std::pmr::memory_resource& scratch)
        : _mixture(mixture),
          _contents(contents),
          _types(&scratch),
          _read(&scratch),
          _moles(&scratch),
          _written(&scratch),
          _substances(&scratch),
          _equilibria(&scratch),
          _rules(&scratch),
          _equations(&scratch),
          _positions(&scratch) {
        const Ptr<BaseCollection<Rule>> rules = rule.GetEngineRoot()->GetRules();
        std::pmr::vector<Ptr<ReactionRule>> others(&scratch);
        others.reserve(static_cast<std::size_t>(rules->GetCount()));
        _equilibria.reserve(others.capacity());
        _rules.reserve(others.capacity());
        _equations.reserve(others.capacity());
        _positions.reserve(others.capacity());
        // Room for the substances of a few equilibria, so that gathering them seldom moves what it has gathered.
        _types.reserve(SubstancesForeseen);
        _read.reserve(SubstancesForeseen);
        _moles.reserve(SubstancesForeseen);
        _substances.reserve(SubstancesForeseen);
        std::size_t position = 0;
        std::size_t ownPosition = 0;
        for (const Ptr<Rule> other : *rules) {
            const auto reaction = Cast<ReactionRule>(other);
            ownPosition = reaction == &rule ? position : ownPosition;
            const bool isPartner = reaction && reaction != &rule &&
                                   reaction->GetType() == ReactionRuleType::Equilibrium &&
                                   reaction->IsAppliedTo(mixture);
            others.push_back(isPartner ? reaction : nullptr);
            ++position;
        }
        if (!Take(rule, ownPosition)) {
            return;
        }
        for (bool hasGrown = true; hasGrown;) {
            hasGrown = false;
            for (std::size_t i = 0; i < others.size(); ++i) {
                if (others[i] && SharesADissolvedSubstance(*others[i])) {
                    hasGrown = Take(*others[i], i) || hasGrown;
                    others[i] = nullptr;
                }
            }
        }
        // In the order of the rules, so that the same equilibria solved together end alike whichever of them woke.
        std::pmr::vector<std::size_t> order(_equilibria.size(), &scratch);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::ranges::stable_sort(order, {}, [&](std::size_t i) { return _positions[i]; });
        std::pmr::vector<SystemEquilibrium> sorted(&scratch);
        std::pmr::vector<Ptr<ReactionRule>> sortedRules(&scratch);
        std::pmr::vector<int> sortedEquations(&scratch);
        sorted.reserve(_equilibria.size());
        sortedRules.reserve(_equilibria.size());
        sortedEquations.reserve(_equilibria.size());
        for (const std::size_t i : order) {
            _own = _positions[i] == ownPosition ? sorted.size() : _own;
            sorted.push_back(std::move(_equilibria[i]));
            sortedRules.push_back(_rules[i]);
            sortedEquations.push_back(_equations[i]);
        }
        _equilibria = std::move(sorted);
        _rules = std::move(sortedRules);
        _equations = std::move(sortedEquations);
    }

    bool HasPartners() const { return _equilibria.size() > 1; }

    /// The concentrations of the rule's own reagents, reactants first, and the changes of every substance, at the rest
    /// of all the equilibria together, or where those that can hold together do; nothing where they have none within
    /// reach.
    bool RestTogether(double share, std::vector<double>& ownResult) {
        CountVolumes();
        std::optional<SystemRest> rest = EquilibriumSystem::Solve(_substances, _equilibria, share);
        if (!rest) {
            return false;
        }
        _rest = std::move(*rest);
        ownResult.clear();
        for (const SystemEquilibrium::Term& term : _equilibria[_own].Terms) {
            ownResult.push_back(_rest.ConcentrationOf(term.Substance));
        }
        return true;
    }

    /// Whether the rest meets every constant. Where constants of equilibria that follow from one another disagree, as
    /// a base's that is not the water's over its acid's, no amounts meet them all: each equilibrium on its own would
    /// take the mixture back from where the others left it in every step for good, and a rest where only some hold
    /// depends on where the solve began, so that solved again from there it lies elsewhere.
    bool CanAllHold() const { return _rest.EveryConstantHolds; }

    std::pair<double, double> RangeOfChanges() const {
        std::pair range{std::numeric_limits<double>::infinity(), 0.0};
        for (std::size_t i = 0; i < _substances.size(); ++i) {
            const double size = std::abs(_rest.Amounts[i] - _substances[i].Concentration);
            range = {std::min(range.first, size), std::max(range.second, size)};
        }
        return range;
    }

    /// Writes the change of every substance, in the order in which the equilibria name them.
    void Apply(double reactingVolume) {
        _listChangesWritten = _mixture.GetSubstanceListChanges();
        _written.assign(_substances.size(), 0.0);
        for (std::size_t i = 0; i < _substances.size(); ++i) {
            const double before = _substances[i].Concentration;
            const double after = _rest.Amounts[i];
            const double molesDelta = after == 0 && before > 0 ? -_moles[i] : reactingVolume * (after - before);
            const Ptr<Substances::Substance> present = PresentOf(_mixture, _contents, _read[i], *_types[i]);
            // What the change leaves where the substance stands as the rest read it, as the one place where amounts
            // change works it out.
            const double moles = _moles[i];
            _written[i] =
                molesDelta > 0 ? moles + molesDelta : (molesDelta < 0 ? std::max(moles + molesDelta, 0.0) : moles);
            _listChangesWritten += (!_read[i] && molesDelta > 0) + (_read[i] && molesDelta < 0 && !(_written[i] > 0));
            SubstanceHelper::ChangeMoles(_mixture, present, *_types[i], molesDelta);
        }
    }

    /// Tells the other rules whose equilibria, as they were read, the rest meets to the system's own precision that
    /// the mixture rests for them, where it stands as the rest was written: no handler of the writes has changed a
    /// substance of the equilibria, or the volume that their concentrations refer to, on the way. Each of them would
    /// only find its equilibrium holding.
    void TellPartnersAtRest(double reactingVolumeBefore, double reactingVolume) {
        if (!_rest.EveryConstantHolds || _mixture.GetSubstanceListChanges() != _listChangesWritten ||
            !(std::abs(reactingVolume - reactingVolumeBefore * _rest.VolumeRatio) <=
              StandsAsWrittenShare * reactingVolume)) {
            return;
        }
        std::size_t found = 0;
        for (const Ptr<Substances::Substance> substance : *_mixture.GetSubstances()) {
            const Ptr<Substances::SubstanceType> type = substance->GetType();
            for (std::size_t i = 0; i < _types.size(); ++i) {
                if (_types[i] == type) {
                    if (substance->GetMoles() != _written[i]) {
                        return;
                    }
                    ++found;
                }
            }
        }
        if (found !=
            static_cast<std::size_t>(std::ranges::count_if(_written, [](double moles) { return moles > 0; }))) {
            return;
        }
        for (std::size_t k = 0; k < _rules.size(); ++k) {
            if (k != _own && std::abs(_rest.Distances[k]) <= EquilibriumSystem::Precision * 1000) {
                _rules[k]->TakeAsResting(_mixture, _equations[k]);
            }
        }
    }

private:
    /// False where the rule's equilibrium cannot take part.
    bool Take(ReactionRule& rule, std::size_t position) {
        const double constant = rule.GetEquilibriumConstant();
        const Ptr<BaseCollection<Reagent>> reactants = rule.GetReactants();
        const Ptr<BaseCollection<Reagent>> products = rule.GetProducts();
        if (!(constant > 0) || !reactants->HasItems() || !products->HasItems()) {
            return false;
        }
        SystemEquilibrium equilibrium{constant, {}};
        equilibrium.Terms.reserve(static_cast<std::size_t>(reactants->GetCount() + products->GetCount()));
        for (const auto& [reagents, sign] : {std::pair{reactants, -1}, std::pair{products, 1}}) {
            for (const Ptr<Reagent> reagent : *reagents) {
                const Ptr<Substances::SubstanceType> type = reagent->GetSubstanceType();
                const int coefficient = reagent->GetCoefficient();
                if (!type || coefficient < 1) {
                    return false;
                }
                const std::optional<std::size_t> index = IndexOf(*type);
                if (!index) {
                    return false;
                }
                equilibrium.Terms.push_back({*index, sign * coefficient});
            }
        }
        _equilibria.push_back(std::move(equilibrium));
        _equations.push_back(rule.GetEquationChanges());
        _rules.push_back(rule);
        _positions.push_back(position);
        return true;
    }

    /// Reads the type's substance when it is new to the system; nothing for a solid.
    std::optional<std::size_t> IndexOf(Substances::SubstanceType& type) {
        for (std::size_t i = 0; i < _types.size(); ++i) {
            if (_types[i] == &type) {
                return i;
            }
        }
        const Ptr<Substances::Substance> substance = _contents.Find(type);
        const Phase phase = PhaseOf(_mixture, substance, type);
        if (phase == Phase::Solid) {
            return std::nullopt;
        }
        _types.push_back(type);
        _read.push_back(substance);
        _moles.push_back(substance ? substance->GetMoles() : 0);
        _substances.push_back(
            {SubstanceHelper::GetConcentration(substance, _contents.ReactingVolume), phase == Phase::Solvent});
        return _types.size() - 1;
    }

    /// The reacting volume is that of the solvents where the mixture holds any, and the whole volume otherwise.
    void CountVolumes() {
        const bool holdsSolvent =
            std::ranges::any_of(_substances,
                                [](const SystemSubstance& substance) { return substance.IgnoreConcentration; }) ||
            _contents.HoldsSolvent();
        for (std::size_t i = 0; i < _substances.size(); ++i) {
            const bool counts = !holdsSolvent || _substances[i].IgnoreConcentration;
            _substances[i].VolumePerMole = counts && _read[i] && _moles[i] > 0 && _contents.ReactingVolume > 0
                                               ? _read[i]->GetVolume() / _moles[i]
                                               : 0;
        }
    }

    bool SharesADissolvedSubstance(const ReactionRule& rule) const {
        for (const auto reagents : {rule.GetReactants(), rule.GetProducts()}) {
            for (const Ptr<Reagent> reagent : *reagents) {
                const Ptr<Substances::SubstanceType> type = reagent->GetSubstanceType();
                for (std::size_t i = 0; i < _types.size(); ++i) {
                    if (_types[i] == type && !_substances[i].IgnoreConcentration) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    Substances::Mixture& _mixture;
    const MixtureContents& _contents;
    std::pmr::vector<Ptr<Substances::SubstanceType>> _types;
    std::pmr::vector<Ptr<Substances::Substance>> _read;
    std::pmr::vector<double> _moles;
    /// Each substance's moles as the rest was written, and the mixture's count of substances joining and leaving.
    std::pmr::vector<double> _written;
    int _listChangesWritten = 0;
    std::pmr::vector<SystemSubstance> _substances;
    std::pmr::vector<SystemEquilibrium> _equilibria;
    std::pmr::vector<Ptr<ReactionRule>> _rules;
    /// The count of each equilibrium's changes when its rule was read.
    std::pmr::vector<int> _equations;
    /// Where each equilibrium's rule stands among the engine's rules.
    std::pmr::vector<std::size_t> _positions;
    std::size_t _own = 0;
    SystemRest _rest;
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
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable, .Changed = &ReactionRule::OnReactantsReplaced}};
const Property<Ref<BaseCollection<Reagent>>> ReactionRule::ProductsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable, .Changed = &ReactionRule::OnProductsReplaced}};
const Property<Ref<BaseCollection<RuleCondition>>> ReactionRule::ConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Model::Enums::ReactionRuleType> ReactionRule::TypeProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &ReactionRule::NoteEquationChanged}};
const Property<double> ReactionRule::EquilibriumConstantProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &ReactionRule::NoteEquationChanged}};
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
        // One filter follows both sides of an equilibrium, so that a side completed where the other holds tells
        // nobody.
        std::vector<std::vector<Ptr<Substances::SubstanceType>>> sides{SubstanceHelper::TypesOf(*GetReactants())};
        if (GetType() == ReactionRuleType::Equilibrium) {
            sides.push_back(SubstanceHelper::TypesOf(*GetProducts()));
        }
        builder.AddOr(SubstanceHelper::CreateHoldsAllOfASideFilter(engine, sides));
    };
    WatchItems(*SubstanceHelper::CreateMultiBindingForRuleConditions(
        engine, engine.GetEveryMixture(), GetConditions(), holdsOneSide, SubstanceHelper::ContainerOfMixture));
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
    _restingAsLeft.Remove(mixture);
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

void ReactionRule::Watch(Mixture& mixture) {
    if (_watched.Add(mixture)) {
        mixture.AddHandler(Mixture::MassProperty, {this, &ReactionRule::OnMassChanged});
        mixture.MassChangedOnTheWay += {this, &ReactionRule::OnAmountsChanged};
    }
}

void ReactionRule::TakeAsResting(Mixture& mixture, int equationChanges) {
    // A handler of the writes may have changed the equilibrium since it was read.
    if (equationChanges != _equationChanges) {
        return;
    }
    // Every change that it heard of before is one that the rest was worked out after, and from now on it hears of
    // every other.
    Watch(mixture);
    _changedFromOutside.Remove(mixture);
    _restingAsLeft[mixture] = equationChanges;
}

void ReactionRule::RunOn(Mixture& mixture) {
    Watch(mixture);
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
    const ItemProgress before = _inProgress.GetOr(mixture);
    if (TakeRestAsLeft(mixture)) {
        if (ItemProgress* record = _inProgress.Find(mixture)) {
            *record = {1, before.Attempts + 1};
        }
        return;
    }
    _underSelfUpdate = mixture;
    const Finally leave{[this] { _underSelfUpdate = nullptr; }};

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
    const Ptr<BaseCollection<Reagent>> reactantList = GetReactants();
    const Ptr<BaseCollection<Reagent>> productList = GetProducts();
    if (reactantList->IsEmpty() || productList->IsEmpty()) {
        throw InvalidOperationException(
            "ReactionRule is called with not defined Reactants or Products! This is not supported.");
    }
    // What is read of the mixture lives only through this run, in room on the stack unless it holds many substances.
    std::array<std::byte, 4096> room;
    std::pmr::monotonic_buffer_resource scratch(room.data(), room.size());
    const MixtureContents contents(mixture, scratch);
    const double volumeBefore = contents.ReactingVolume;
    ReactionSide reactants(mixture, contents, *reactantList, scratch);
    ReactionSide products(mixture, contents, *productList, scratch);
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

    // Where other equilibria share its substances, each on its own would move them from where the others left them.
    std::optional<SharedEquilibria> shared;
    if (GetType() == ReactionRuleType::Equilibrium) {
        shared.emplace(*this, mixture, contents, scratch);
        if (!shared->HasPartners() || !shared->RestTogether(MeasurableConcentrationChange, result)) {
            shared.reset();
        }
    }
    const auto [smallestDelta, largestDelta] = shared ? shared->RangeOfChanges() : RangeOfDeltas(reactants, products);
    if (_ruleLimiter && !_ruleLimiter->CanUpdateContainer(*this, mixture, smallestDelta, largestDelta)) {
        MarkDisbalanced(mixture, "RuleLimiter");
        return 1;
    }
    mixture.ChangeAmounts([&] {
        if (shared) {
            shared->Apply(volumeBefore);
            return;
        }
        reactants.Apply(volumeBefore);
        products.Apply(volumeBefore);
    });
    mixture.SetLeftBy(_rememberedAs, std::move(result));
    if (_ruleLimiter) {
        _ruleLimiter->Report(*this, mixture, smallestDelta, largestDelta);
    }
    if (shared && !shared->CanAllHold()) {
        // The equilibria would battle over the mixture by a trace whose volume the limiter cannot tell from no change
        // at all; they are done with it where those that can hold together do, as with one that will not settle.
        MarkDisbalanced(mixture, "Internal");
        return 1;
    }

    const double volume = SubstanceHelper::GetMixtureVolume(mixture);
    if (shared) {
        shared->TellPartnersAtRest(volumeBefore, volume);
    }
    const double volumeChange = Helpers::MathHelper::GetRelativeDifference(volume, volumeBefore);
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
        _restingAsLeft.Remove(mixture);
    }
}

bool ReactionRule::TakeRestAsLeft(Mixture& mixture) {
    const int* rested = _restingAsLeft.Find(mixture);
    const bool isOwn = rested && *rested == _equationChanges;
    _restingAsLeft.Remove(mixture);
    return isOwn;
}

void ReactionRule::NoteEquationChanged() {
    ++_equationChanges;
    // Taking a rest may have dropped a look at a change that the rule had heard of. The rest no longer serves, so the
    // look is owed again; when it comes, the count refuses the rest.
    for (const Ref<Mixture>& mixture : _restingAsLeft.GetKeys()) {
        _changedFromOutside.Add(mixture);
    }
}

void ReactionRule::OnReactantsReplaced(Ptr<BaseCollection<Reagent>> before, Ptr<BaseCollection<Reagent>> after) {
    _reactants = after;
    OnReagentsReplaced(before, after);
}

void ReactionRule::OnProductsReplaced(Ptr<BaseCollection<Reagent>> before, Ptr<BaseCollection<Reagent>> after) {
    _products = after;
    OnReagentsReplaced(before, after);
}

void ReactionRule::OnReagentsReplaced(Ptr<BaseCollection<Reagent>> before, Ptr<BaseCollection<Reagent>> after) {
    NoteEquationChanged();
    if (before) {
        before->OnChanged -= {this, &ReactionRule::OnReagentsChanged};
    }
    if (after) {
        after->OnChanged += {this, &ReactionRule::OnReagentsChanged};
    }
}

} // namespace Zemra::Zarar::ViewModels::Rules
