#pragma once

#include <functional>

#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleParts.h"

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {
class AssociatedSubstanceCollectionModel;
class AssociatedSubstanceModel;
class PhaseCollectionModel;
class PhaseModel;
class PhaseSeparationRuleModel;
} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation

namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation {

namespace Models = Model::Rules::PhaseSeparation;

/// A substance type that travels with a phase, as ions do with water.
class AssociatedSubstance : public Base {
    OBJECT(AssociatedSubstance, Base)

public:
    static const Property<Weak<Substances::SubstanceType>> TypeProperty;

    static Ref<AssociatedSubstance> Create(Ptr<IViewModel> parent);
    void Init(Models::AssociatedSubstanceModel& model, Ptr<IViewModel> parent);

    Ptr<Substances::SubstanceType> GetType() const { return Get(TypeProperty); }
    void SetType(Ptr<Substances::SubstanceType> value) { Set(TypeProperty, value); }
};

/// One of two things that do not mix.
class Phase : public Base {
    OBJECT(Phase, Base)

public:
    static const Property<Weak<Substances::SubstanceType>> TypeProperty;
    static const Property<Ref<BaseCollection<AssociatedSubstance>>> AssociatedSubstancesProperty;

    static Ref<Phase> Create(Ptr<IViewModel> parent);
    void Init(Models::PhaseModel& model, Ptr<IViewModel> parent);

    Ptr<Substances::SubstanceType> GetType() const { return Get(TypeProperty); }
    void SetType(Ptr<Substances::SubstanceType> value) { Set(TypeProperty, value); }
    Ptr<BaseCollection<AssociatedSubstance>> GetAssociatedSubstances() const {
        return Get(AssociatedSubstancesProperty);
    }
    /// Its own type, then the associated ones.
    std::vector<Ptr<Substances::SubstanceType>> GetSubstanceTypes() const;

    void Destroy() override;
};

class PhaseCollection : public StandAloneCollection<PhaseCollection, Phase, Models::PhaseCollectionModel> {
    PLAIN_OBJECT(PhaseCollection, BaseCollection<Phase>)
};

class AssociatedSubstanceCollection : public StandAloneCollection<AssociatedSubstanceCollection, AssociatedSubstance,
                                                                  Models::AssociatedSubstanceCollectionModel> {
    PLAIN_OBJECT(AssociatedSubstanceCollection, BaseCollection<AssociatedSubstance>)
};

/// Lets a rule walk its items while the walk itself makes items come and go, as new and emptied layers do:
/// a change asked for during the walk waits until the walk is over. Not a lock; it orders calls on one thread.
class DeferredCollectionAction {
public:
    /// Runs the walk, then what was put off during it, in order.
    void OnUpdate(const std::function<void()>& action);
    /// Runs a change of the walked items now, or after the walk in progress.
    void SafelyAct(std::function<void()> action);

private:
    bool _isUnderUpdate = false;
    std::vector<std::function<void()>> _deferredActions;
};

/// Makes two phases of a mixture come apart. Each time it acts it splits a portion of either off into a new layer
/// on top of the container; the merge and order rules then join like layers and sort them.
class PhaseSeparationRule : public Rule, public Interfaces::IRuleUpdateOnLabTime {
    OBJECT(PhaseSeparationRule, Rule)

public:
    /// Moves the listed types of one layer into another.
    struct SeparationDirective {
        Ref<Substances::Mixture> Source;
        std::vector<Ptr<Substances::SubstanceType>> SubstanceTypes;
        Ref<Substances::Mixture> Destination;
    };

    /// In litres per second.
    static const Property<double> SeparationSpeedProperty;
    static const Property<double> FrequencyProperty;
    static const Property<Ref<BaseCollection<RuleCondition>>> ConditionsProperty;
    static const Property<Ref<Phase>> Phase1Property;
    static const Property<Ref<Phase>> Phase2Property;

    static Ref<PhaseSeparationRule> Create(Ptr<IViewModel> parent);
    void Init(Models::PhaseSeparationRuleModel& model, Ptr<IViewModel> parent);

    double GetSeparationSpeed() const { return Get(SeparationSpeedProperty); }
    void SetSeparationSpeed(double value) { Set(SeparationSpeedProperty, value); }
    double GetFrequency() const { return Get(FrequencyProperty); }
    void SetFrequency(double value) { Set(FrequencyProperty, value); }
    Ptr<BaseCollection<RuleCondition>> GetConditions() const { return Get(ConditionsProperty); }
    Ptr<Phase> GetPhase1() const { return Get(Phase1Property); }
    void SetPhase1(Ptr<Phase> value) { Set(Phase1Property, value); }
    Ptr<Phase> GetPhase2() const { return Get(Phase2Property); }
    void SetPhase2(Ptr<Phase> value) { Set(Phase2Property, value); }

    /// False until the rule has been activated with both its phases.
    bool HasMonitoredMixtures() const { return static_cast<bool>(_monitoredMixtures); }
    /// The mixtures that meet the conditions, whatever they hold.
    Interfaces::IObservableCollection& GetMonitoredMixtures() const;

    void Update(double deltaLabTime) override;
    void Activate() override;
    void Destroy() override;

protected:
    void Apply(DependencyObject& item) override;
    void Revert(DependencyObject& item) override;

private:
    bool CheckPhase(Ptr<Phase> phase, std::string_view name) const;
    /// Two new top layers, one for each phase; none when the mixture lacks either.
    std::vector<SeparationDirective> Decide(Substances::Mixture& mixture) const;
    void Separate(Substances::Mixture& mixture, double seconds) const;

    Ref<Core::MarkupExtensions::MarkupExtension> _monitoredMixtures;
    /// The records are never changed: a separation starts afresh from the contents each time.
    OrderedMap<Ref<Substances::Mixture>, ItemProgress> _inProgress;
    DeferredCollectionAction _guard;
    RuleFrequencyControl _frequencyControl;
};

} // namespace Zemra::Zarar::ViewModels::Rules::PhaseSeparation
