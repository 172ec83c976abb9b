#pragma once

#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/substances/Mixture.h"

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {
class PhaseMergeRuleModel;
class PhaseOrderRuleModel;
} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation

// The two rules that keep the layers of every container tidy. The rule manager always adds one of each.
namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation {

/// Lets a layer flow into the one below, unless a separation rule keeps them apart.
class PhaseMergeRule : public Rule, public Interfaces::IRuleUpdateOnLabTime {
    OBJECT(PhaseMergeRule, Rule)

public:
    /// Moves the upper layer into the lower.
    struct MergeDirective {
        Ptr<Substances::Mixture> Source;
        Ptr<Substances::Mixture> Destination;
    };

    /// In litres per second.
    static const Property<double> MergeSpeedProperty;
    static const Property<double> FrequencyProperty;

    static Ref<PhaseMergeRule> Create(Ptr<IViewModel> parent);
    void Init(Model::Rules::PhaseSeparation::PhaseMergeRuleModel& model, Ptr<IViewModel> parent);

    double GetMergeSpeed() const { return Get(MergeSpeedProperty); }
    void SetMergeSpeed(double value) { Set(MergeSpeedProperty, value); }
    double GetFrequency() const { return Get(FrequencyProperty); }
    void SetFrequency(double value) { Set(FrequencyProperty, value); }

    /// Pairs each layer with the one above it, and with those of equal density above that.
    std::vector<MergeDirective> DecideOnMerging(const Substances::MixtureCollection& mixtures) const;
    /// False when a separation rule that watches a layer of this collection finds one phase in each.
    bool CanBeMerged(const Substances::MixtureCollection& collection, const Substances::Mixture& mixture1,
                     const Substances::Mixture& mixture2) const;

    void Update(double deltaLabTime) override;
    void Activate() override;
    void Deactivate() override;

protected:
    void Apply(DependencyObject& item) override;
    void Revert(DependencyObject& item) override;

private:
    void OnRulesChanged(Tirnel::CollectionBase& rules, Tirnel::ChangedItems added, Tirnel::ChangedItems removed);

    std::vector<Ref<PhaseSeparationRule>> _separationRules;
    OrderedMap<Ref<Container>, ItemProgress> _inProgress;
    DeferredCollectionAction _guard;
    RuleFrequencyControl _frequencyControl;
};

/// Removes empty layers and sorts the rest, the densest at the bottom.
class PhaseOrderRule : public Rule, public Interfaces::IRuleUpdateOnLabTime {
    OBJECT(PhaseOrderRule, Rule)

public:
    static const Property<double> FrequencyProperty;

    static Ref<PhaseOrderRule> Create(Ptr<IViewModel> parent);
    static void SortMixtures(Container& container);
    void Init(Model::Rules::PhaseSeparation::PhaseOrderRuleModel& model, Ptr<IViewModel> parent);

    double GetFrequency() const { return Get(FrequencyProperty); }
    void SetFrequency(double value) { Set(FrequencyProperty, value); }

    void Update(double deltaLabTime) override;
    void Activate() override;

protected:
    void Apply(DependencyObject& item) override;
    void Revert(DependencyObject& item) override;

private:
    OrderedMap<Ref<Container>, ItemProgress> _inProgress;
    DeferredCollectionAction _guard;
    RuleFrequencyControl _frequencyControl;
};

} // namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation
