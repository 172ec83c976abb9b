#include "viewmodels/chemistry/phases/LayerRules.h"

#include "core/collections/ObservableCollection.h"
#include "core/filters/Filter.h"
#include "engine/IEngine.h"
#include "foundation/text/StringExtensions.h"
#include "kit/object/ThinWeak.h"
#include "model/chemistry/PhaseRuleModels.h"
#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"
#include "viewmodels/scene/containers/Container.h"

#include <unordered_set>

namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;
using Substances::Mixture;

namespace {

namespace Filters = Core::MarkupExtensions::Bindings::Filters;

/// Passes the containers that hold more than one layer, as the expression
/// "{Binding Mixtures.Count, Converter=GreaterThan, ConverterParameter=1}" over each container would, and hears of a
/// change of a container's count of layers where that expression would. The expression, a binding of its own for
/// every container of the lab in each of the two rules, took some 1.9 kB of each container; this takes a handler.
class LayeredContainersFilter : public Filters::Filter {
    PLAIN_OBJECT(LayeredContainersFilter, Filters::Filter)

public:
    /// A container whose layers are still to be made holds one, as they are made: it passes nothing until then, and
    /// is followed once the engine tells that they have been made.
    void Init(IEngine& engine) {
        Super::Init();
        engine.LayersMade += {this, &LayeredContainersFilter::OnLayersMade};
    }

protected:
    void LoadParameter(const Value& /*parameter*/) override {}
    std::vector<Value> GetFilteredItems(std::vector<Value> input) override;
    void OnInputCollectionChanged() override;

private:
    /// A container's layers that the filter follows, with whether it passed the container when it last looked.
    struct Followed {
        uint64_t Serial = 0;
        ThinWeak<Substances::MixtureCollection> Layers;
        bool Passed = false;
    };

    static Ptr<Substances::MixtureCollection> LayersOf(const Value& item);
    static bool HasSeveralLayers(const Substances::MixtureCollection& layers) { return layers.GetCount() > 1; }
    bool Passes(const Value& item);
    void OnCountChanged(DependencyObject& layers, const DependencyPropertyChangedEventArgs& change);
    void OnLayersMade(Container& container);
    /// Stops following the layers of containers that are no longer among `items`.
    void FollowOnly(const std::vector<Value>& items);
    Followed* Find(uint64_t serial);

    /// By serial, ascending: a lab's containers are met mostly in the order in which they were made, so an entry
    /// is nearly always appended, and each takes 24 bytes where an entry of an ordered map took some 100.
    std::vector<Followed> _followed;
};

Ptr<Substances::MixtureCollection> LayeredContainersFilter::LayersOf(const Value& item) {
    const Ptr<Container> container = Cast<Container>(item.GetObject());
    return container ? container->GetMixturesIfMade() : nullptr;
}

void LayeredContainersFilter::OnLayersMade(Container& container) {
    // Its one layer passes nothing, as the filter had found; from now on its count is followed, as that of a
    // container whose layers were made with it.
    if (const Value item{Ptr<Container>(&container)}; HoldsInputItem(item)) {
        Passes(item);
    }
}

std::vector<Value> LayeredContainersFilter::GetFilteredItems(std::vector<Value> input) {
    std::vector<Value> passed;
    for (Value& item : input) {
        if (LayersOf(item) && Passes(item)) {
            passed.push_back(std::move(item));
        }
    }
    return passed;
}

LayeredContainersFilter::Followed* LayeredContainersFilter::Find(uint64_t serial) {
    const auto found = std::ranges::lower_bound(_followed, serial, {}, &Followed::Serial);
    return found != _followed.end() && found->Serial == serial ? &*found : nullptr;
}

bool LayeredContainersFilter::Passes(const Value& item) {
    Substances::MixtureCollection& layers = *LayersOf(item);
    const uint64_t serial = layers.GetSerial();
    Followed* followed = Find(serial);
    if (!followed) {
        const auto place = std::ranges::lower_bound(_followed, serial, {}, &Followed::Serial);
        followed = &*_followed.insert(place, {.Serial = serial, .Layers = &layers});
        layers.AddHandler(Tirnel::CollectionBase::CountProperty, {this, &LayeredContainersFilter::OnCountChanged});
    }
    followed->Passed = HasSeveralLayers(layers);
    return followed->Passed;
}

void LayeredContainersFilter::OnCountChanged(DependencyObject& layers, const DependencyPropertyChangedEventArgs&) {
    const Followed* const followed = Find(layers.GetSerial());
    if (!followed) {
        return;
    }
    // A change of the input is told by the input itself, so only a change of the answer needs an update here.
    const bool isAsSeen = followed->Passed == HasSeveralLayers(static_cast<Substances::MixtureCollection&>(layers));
    if (!isAsSeen) {
        Update();
    }
}

void LayeredContainersFilter::OnInputCollectionChanged() {
    FollowOnly(GetInputItems());
}

void LayeredContainersFilter::FollowOnly(const std::vector<Value>& items) {
    std::unordered_set<uint64_t> kept;
    for (const Value& item : items) {
        if (const Ptr<Substances::MixtureCollection> layers = LayersOf(item)) {
            kept.insert(layers->GetSerial());
        }
    }
    std::erase_if(_followed, [&](const Followed& followed) {
        if (kept.contains(followed.Serial)) {
            return false;
        }
        if (const Ptr<Substances::MixtureCollection> layers = followed.Layers.Get()) {
            layers->RemoveHandler(Tirnel::CollectionBase::CountProperty,
                                  {this, &LayeredContainersFilter::OnCountChanged});
        }
        return true;
    });
}

Ref<SubstanceHelper::MarkupExtension> CreateLayeredContainers(IEngine& engine) {
    const auto hasSeveralLayers = [&engine](SubstanceHelper::FilterBuilder& builder) {
        builder.AddAnd(Make<LayeredContainersFilter>(engine));
    };
    return SubstanceHelper::CreateMultiBindingForRuleConditions(engine, engine.GetContainers(), nullptr,
                                                                hasSeveralLayers, "");
}

int CompareLayers(const Mixture& first, const Mixture& second) {
    if (first.GetDensity() != second.GetDensity()) {
        return first.GetDensity() > second.GetDensity() ? -1 : 1;
    }
    // A generated id differs from run to run, so it must not decide: neither one that this lab drew nor one that the
    // lab that saved it drew, which the save wrote down and the resumed lab reads as if it were the author's. Every
    // drawn id is a GUID, which no author writes.
    const auto authoredId = [](const Mixture& layer) {
        const bool isDrawn = layer.IsIdAutogenerated() || Helpers::Extensions::StringExtensions::IsGuid(layer.GetId());
        return isDrawn ? std::string() : layer.GetId();
    };
    return authoredId(first).compare(authoredId(second));
}

} // namespace

const Property<double> PhaseMergeRule::MergeSpeedProperty{{.Default = 0.5, .Flags = Flag::EditorChangeable}};
const Property<double> PhaseMergeRule::FrequencyProperty{{.Default = 2, .Flags = Flag::EditorChangeable}};

void PhaseMergeRule::Describe(TypeBuilder<PhaseMergeRule>& type) {
    type.Property("MergeSpeed", MergeSpeedProperty).Property("Frequency", FrequencyProperty);
}

Ref<PhaseMergeRule> PhaseMergeRule::Create(Ptr<IViewModel> parent) {
    return Make<PhaseMergeRule>(*Make<Models::PhaseMergeRuleModel>(), parent);
}

void PhaseMergeRule::Init(Models::PhaseMergeRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _frequencyControl.KeepIn(model);
}

std::vector<PhaseMergeRule::MergeDirective> PhaseMergeRule::DecideOnMerging(
    const Substances::MixtureCollection& mixtures) const {
    std::vector<MergeDirective> directives;
    for (int lower = 0; lower + 1 < mixtures.GetCount(); ++lower) {
        for (int upper = lower + 1;; ++upper) {
            if (CanBeMerged(mixtures, *mixtures[lower], *mixtures[upper])) {
                directives.push_back({mixtures[upper], mixtures[lower]});
            }
            if (upper + 1 == mixtures.GetCount() ||
                std::abs(mixtures[upper]->GetDensity() - mixtures[upper + 1]->GetDensity()) >
                    std::numeric_limits<double>::denorm_min()) {
                break;
            }
        }
    }
    return directives;
}

bool PhaseMergeRule::CanBeMerged(const Substances::MixtureCollection& collection, const Mixture& mixture1,
                                 const Mixture& mixture2) const {
    const auto liesInCollection = [&](const Value& monitored) {
        const Ptr<Container> container = Cast<Container>(monitored.As<Mixture&>().GetParent());
        return container && container->GetMixtures() == &collection;
    };
    for (const Ref<PhaseSeparationRule>& rule : _separationRules) {
        // One that is not configured keeps nothing apart.
        if (!rule->HasMonitoredMixtures() ||
            !std::ranges::any_of(rule->GetMonitoredMixtures().ToValues(), liesInCollection)) {
            continue;
        }
        const auto holds = [](const Mixture& mixture, const Ptr<Phase>& phase) {
            return mixture.ContainsSubstanceType(phase->GetType());
        };
        const Ptr<Phase> phase1 = rule->GetPhase1();
        const Ptr<Phase> phase2 = rule->GetPhase2();
        if ((holds(mixture1, phase1) && holds(mixture2, phase2)) ||
            (holds(mixture1, phase2) && holds(mixture2, phase1))) {
            return false;
        }
    }
    return true;
}

void PhaseMergeRule::Update(double deltaLabTime) {
    _frequencyControl.TriggerWhenItIsTime(deltaLabTime, GetFrequency(), [this](double seconds) {
        _guard.OnUpdate([&] {
            for (const Ref<Container>& container : _inProgress.GetKeys()) {
                for (const MergeDirective& merge : DecideOnMerging(*container->GetMixtures())) {
                    SubstanceHelper::TransferMixture(*merge.Source, *merge.Destination, GetMergeSpeed(), seconds);
                }
            }
        });
    });
}

void PhaseMergeRule::Activate() {
    Super::Activate();
    const auto rules = GetEngineRoot()->GetRules();
    for (const Ptr<Rule> rule : *rules) {
        if (const Ptr<PhaseSeparationRule> separation = Cast<PhaseSeparationRule>(rule)) {
            _separationRules.emplace_back(separation);
        }
    }
    rules->OnChanged += {this, &PhaseMergeRule::OnRulesChanged};
    WatchItems(*CreateLayeredContainers(*GetEngineRoot()));
}

void PhaseMergeRule::Deactivate() {
    Super::Deactivate();
    if (const auto rules = GetEngineRoot()->GetRules()) {
        rules->OnChanged -= {this, &PhaseMergeRule::OnRulesChanged};
    }
    _separationRules.clear();
}

void PhaseMergeRule::Apply(DependencyObject& item) {
    _guard.SafelyAct([this, container = Ref(CastOrThrow<Container>(item))] { _inProgress[container] = {}; });
}

void PhaseMergeRule::Revert(DependencyObject& item) {
    _guard.SafelyAct([this, container = Ref(CastOrThrow<Container>(item))] { _inProgress.Remove(container); });
}

void PhaseMergeRule::OnRulesChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added, Tirnel::ChangedItems removed) {
    for (const Ptr<DependencyObject> rule : removed) {
        std::erase(_separationRules, Cast<PhaseSeparationRule>(rule));
    }
    for (const Ptr<DependencyObject> rule : added) {
        if (const Ptr<PhaseSeparationRule> separation = Cast<PhaseSeparationRule>(rule)) {
            _separationRules.emplace_back(separation);
        }
    }
}

const Property<double> PhaseOrderRule::FrequencyProperty{{.Default = 2, .Flags = Flag::EditorChangeable}};

void PhaseOrderRule::Describe(TypeBuilder<PhaseOrderRule>& type) {
    type.Property("Frequency", FrequencyProperty);
}

Ref<PhaseOrderRule> PhaseOrderRule::Create(Ptr<IViewModel> parent) {
    return Make<PhaseOrderRule>(*Make<Models::PhaseOrderRuleModel>(), parent);
}

void PhaseOrderRule::SortMixtures(Container& container) {
    SubstanceHelper::SortCollection(*container.GetMixtures(), CompareLayers);
}

void PhaseOrderRule::Init(Models::PhaseOrderRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _frequencyControl.KeepIn(model);
}

void PhaseOrderRule::Update(double deltaLabTime) {
    _frequencyControl.TriggerWhenItIsTime(deltaLabTime, GetFrequency(), [this](double) {
        _guard.OnUpdate([this] {
            for (const Ref<Container>& container : _inProgress.GetKeys()) {
                container->GetMixtures()->EnsureNoEmptyMixtures();
                SortMixtures(*container);
            }
        });
    });
}

void PhaseOrderRule::Apply(DependencyObject& item) {
    _guard.SafelyAct([this, container = Ref(CastOrThrow<Container>(item))] { _inProgress[container] = {}; });
}

void PhaseOrderRule::Revert(DependencyObject& item) {
    _guard.SafelyAct([this, container = Ref(CastOrThrow<Container>(item))] { _inProgress.Remove(container); });
}

void PhaseOrderRule::Activate() {
    Super::Activate();
    WatchItems(*CreateLayeredContainers(*GetEngineRoot()));
}

} // namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation
