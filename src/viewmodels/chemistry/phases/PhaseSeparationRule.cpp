/*
 * Runs the separation of two phases, from choosing the mixtures to moving substances into new
 * layers. Activation narrows the engine's mixtures in two stages, first by the conditions and then
 * to those that hold both phase types, and watches the result. Apply and Revert keep the set in
 * progress in step with that watch, and Update walks the set whenever the frequency control fires.
 * The walk adds layers to containers, which can change the same set, so both sides go through one
 * deferring guard.
 */
#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"

#include "foundation/logging/DebugHelper.h"
#include "model/chemistry/PhaseRuleModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"
#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;
using Substances::Mixture;

const Property<Weak<Substances::SubstanceType>> AssociatedSubstance::TypeProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};

void AssociatedSubstance::Describe(TypeBuilder<AssociatedSubstance>& type) {
    type.Property("Type", TypeProperty);
}

Ref<AssociatedSubstance> AssociatedSubstance::Create(Ptr<IViewModel> parent) {
    return Make<AssociatedSubstance>(*Make<Models::AssociatedSubstanceModel>(), parent);
}

void AssociatedSubstance::Init(Models::AssociatedSubstanceModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

const Property<Weak<Substances::SubstanceType>> Phase::TypeProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};
const Property<Ref<BaseCollection<AssociatedSubstance>>> Phase::AssociatedSubstancesProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};

void Phase::Describe(TypeBuilder<Phase>& type) {
    type.Property("Type", TypeProperty).Property("AssociatedSubstances", AssociatedSubstancesProperty);
}

Ref<Phase> Phase::Create(Ptr<IViewModel> parent) {
    return Make<Phase>(*Make<Models::PhaseModel>(), parent);
}

void Phase::Init(Models::PhaseModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithModel(AssociatedSubstancesProperty, false);
}

// Nothing is filtered or merged, so a type that is listed twice appears twice.
std::vector<Ptr<Substances::SubstanceType>> Phase::GetSubstanceTypes() const {
    std::vector<Ptr<Substances::SubstanceType>> types{GetType()};
    for (const Ptr<AssociatedSubstance> associated : *GetAssociatedSubstances()) {
        types.push_back(associated->GetType());
    }
    return types;
}

// The collection is reached through a property of this object, so it is destroyed while the object
// is still whole.
void Phase::Destroy() {
    GetAssociatedSubstances()->Destroy();
    Super::Destroy();
}

const Property<double> PhaseSeparationRule::SeparationSpeedProperty{{.Default = 0.1, .Flags = Flag::EditorChangeable}};
// Read again at each update, so a new value counts from the next one.
const Property<double> PhaseSeparationRule::FrequencyProperty{{.Default = 2, .Flags = Flag::EditorChangeable}};
const Property<Ref<BaseCollection<RuleCondition>>> PhaseSeparationRule::ConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<Phase>> PhaseSeparationRule::Phase1Property{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};
const Property<Ref<Phase>> PhaseSeparationRule::Phase2Property{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable}};

void PhaseSeparationRule::Describe(TypeBuilder<PhaseSeparationRule>& type) {
    type.Property("SeparationSpeed", SeparationSpeedProperty)
        .Property("Frequency", FrequencyProperty)
        .Property("Conditions", ConditionsProperty)
        .Property("Phase1", Phase1Property)
        .Property("Phase2", Phase2Property);
}

Ref<PhaseSeparationRule> PhaseSeparationRule::Create(Ptr<IViewModel> parent) {
    return Make<PhaseSeparationRule>(*Make<Models::PhaseSeparationRuleModel>(), parent);
}

void PhaseSeparationRule::Init(Models::PhaseSeparationRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _frequencyControl.KeepIn(model);
    SynchronizeWithModel(ConditionsProperty, false);
    // Either phase may be missing from the model; activation checks for that before the phases are
    // used.
    SynchronizeWithNullableModel(Phase1Property, false);
    SynchronizeWithNullableModel(Phase2Property, false);
}

// Throws until activation has succeeded, so ask HasMonitoredMixtures first.
Interfaces::IObservableCollection& PhaseSeparationRule::GetMonitoredMixtures() const {
    if (!HasMonitoredMixtures()) {
        throw PlatformException("PhaseSeparationRule cannot provide list of monitored mixtures.");
    }
    return _monitoredMixtures->GetValue().As<Interfaces::IObservableCollection&>();
}

// The seconds handed to the separation come from the frequency control and not straight from this
// call's delta.
void PhaseSeparationRule::Update(double deltaLabTime) {
    _frequencyControl.TriggerWhenItIsTime(deltaLabTime, GetFrequency(), [this](double seconds) {
        _guard.OnUpdate([&] {
            for (const Ref<Mixture>& mixture : _inProgress.GetKeys()) {
                Separate(*mixture, seconds);
            }
        });
    });
}

// The cast is made while the capture is built, so an item of another type fails here and not in
// the later replay. The captured Ref keeps the mixture alive while the change waits. Applying a
// mixture again only resets its record.
void PhaseSeparationRule::Apply(DependencyObject& item) {
    _guard.SafelyAct([this, mixture = Ref(CastOrThrow<Mixture>(item))] { _inProgress[mixture] = {}; });
}

// A mixture reverted during the walk stays in the set until the walk ends and may still be
// visited; Decide looks at its parent and contents afresh for that reason.
void PhaseSeparationRule::Revert(DependencyObject& item) {
    _guard.SafelyAct([this, mixture = Ref(CastOrThrow<Mixture>(item))] { _inProgress.Remove(mixture); });
}

void PhaseSeparationRule::Activate() {
    Super::Activate();
    // Both checks run before either result is used, so a rule that lacks both phases logs both.
    const bool hasPhase1 = CheckPhase(GetPhase1(), "Phase1");
    const bool hasPhase2 = CheckPhase(GetPhase2(), "Phase2");
    if (!hasPhase1 || !hasPhase2) {
        return;
    }
    IEngine& engine = *GetEngineRoot();
    const auto conditions =
        SubstanceHelper::CreateConditionsFilterBuilder(engine, GetConditions(), SubstanceHelper::ContainerOfMixture);
    // Kept as a field because GetMonitoredMixtures serves this wider set, while the rule itself
    // watches only the part that holds both types.
    _monitoredMixtures = SubstanceHelper::CreateMultibinding(engine, engine.GetEveryMixture(), conditions.GetFilter());
    const auto holdsBoth =
        SubstanceHelper::CreateHoldsAllFilter(engine, {GetPhase1()->GetType(), GetPhase2()->GetType()});
    WatchItems(*SubstanceHelper::CreateMultibinding(engine, GetMonitoredMixtures(), holdsBoth));
}

void PhaseSeparationRule::Destroy() {
    GetConditions()->Destroy();
    Super::Destroy();
    _monitoredMixtures = nullptr;
    _inProgress.Clear();
}

bool PhaseSeparationRule::CheckPhase(Ptr<Phase> phase, std::string_view name) const {
    if (phase && phase->GetType()) {
        return true;
    }
    DebugHelper::LogSilentError(LogCategory::Platform,
                                Format("Phase Separation Rule [{0}] cannot work without {1} properly configured.",
                                       DebugHelper::GetDisplayName(this), name));
    return false;
}

// Although const, this changes the container: the layers are already in it when the directives are
// returned. A container with one mixture M holds M and two more layers afterwards.
std::vector<PhaseSeparationRule::SeparationDirective> PhaseSeparationRule::Decide(Mixture& mixture) const {
    const Ptr<Container> container = Cast<Container>(mixture.GetParent());
    if (!container || !mixture.ContainsSubstanceType(GetPhase1()->GetType()) ||
        !mixture.ContainsSubstanceType(GetPhase2()->GetType())) {
        return {};
    }
    std::vector<SeparationDirective> directives;
    for (const Ptr<Phase> phase : {GetPhase1(), GetPhase2()}) {
        const Ref<Mixture> layer = Mixture::Create(container);
        // Activated before it is added, so that whatever reacts to the addition meets an active
        // layer.
        layer->Activate();
        container->GetMixtures()->Add(layer);
        directives.push_back({mixture, phase->GetSubstanceTypes(), layer});
    }
    return directives;
}

// Both layers exist before the first transfer. Each phase gets the full speed and the same
// seconds, and the second transfer draws on what the first has left.
void PhaseSeparationRule::Separate(Mixture& mixture, double seconds) const {
    for (const SeparationDirective& directive : Decide(mixture)) {
        SubstanceHelper::TransferMixture(*directive.Source, directive.SubstanceTypes, *directive.Destination,
                                         GetSeparationSpeed(), seconds);
    }
}

void DeferredCollectionAction::OnUpdate(const std::function<void()>& action) {
    {
        _isUnderUpdate = true;
        // Lowers the flag even when the walk throws; the changes put off then stay queued until a
        // later walk completes.
        const Finally done{[this] { _isUnderUpdate = false; }};
        action();
    }
    // A failing change stops here and leaves the list as it is.
    for (size_t index = 0; index < _deferredActions.size(); ++index) {
        // The flag is already down, so a change asked for by a deferred action runs at once, ahead
        // of those still waiting. Running a copy and reading the size on each pass lets the list
        // change underneath. Order matters: an add and then a removal of the same mixture must
        // leave it out.
        const auto deferred = _deferredActions[index];
        deferred();
    }
    _deferredActions.clear();
}

void DeferredCollectionAction::SafelyAct(std::function<void()> action) {
    if (_isUnderUpdate) {
        _deferredActions.push_back(std::move(action));
    } else {
        action();
    }
}

} // namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation
