/*
 * Declares a rule driven by lab time whose whole configuration lives in static property
 * descriptors, with typed getters and setters over them. The mixtures are held weakly and the
 * condition collections by strong reference. Callers drive it through Update, while the transfer
 * itself stays private.
 */
#pragma once

#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleParts.h"

namespace Zemra::Zarar::Model::Rules {
// A forward declaration is enough here, as Init takes the model by reference; the source file
// includes the full type.
class MixtureTransferRuleModel;
}

namespace Zemra::Zarar::ViewModels::Rules {

/// A leak, a drip or a tube: moves one mixture into another at a steady rate while both meet their conditions.
class MixtureTransferRule : public Rule, public Interfaces::IRuleUpdateOnLabTime {
    OBJECT(MixtureTransferRule, Rule)

public:
    static const Property<Weak<Substances::Mixture>> SourceProperty;
    static const Property<Weak<Substances::Mixture>> DestinationProperty;
    /// In litres per second.
    static const Property<double> TransferSpeedProperty;
    // These have getters but no setters: Init ties them to the model, and callers change what is
    // inside the collection.
    static const Property<Ref<BaseCollection<RuleCondition>>> SourceConditionsProperty;
    static const Property<Ref<BaseCollection<RuleCondition>>> DestinationConditionsProperty;
    static const Property<double> FrequencyProperty;

    static Ref<MixtureTransferRule> Create(Ptr<IViewModel> parent);
    // Needs no rule instance, and is true for an empty collection.
    static bool AllTrue(Substances::Mixture& mixture, const BaseCollection<RuleCondition>& conditions);
    void Init(Model::Rules::MixtureTransferRuleModel& model, Ptr<IViewModel> parent);

    Ptr<Substances::Mixture> GetSource() const { return Get(SourceProperty); }
    void SetSource(Ptr<Substances::Mixture> value) { Set(SourceProperty, value); }
    Ptr<Substances::Mixture> GetDestination() const { return Get(DestinationProperty); }
    void SetDestination(Ptr<Substances::Mixture> value) { Set(DestinationProperty, value); }
    double GetTransferSpeed() const { return Get(TransferSpeedProperty); }
    void SetTransferSpeed(double value) { Set(TransferSpeedProperty, value); }
    Ptr<BaseCollection<RuleCondition>> GetSourceConditions() const { return Get(SourceConditionsProperty); }
    Ptr<BaseCollection<RuleCondition>> GetDestinationConditions() const { return Get(DestinationConditionsProperty); }
    double GetFrequency() const { return Get(FrequencyProperty); }
    void SetFrequency(double value) { Set(FrequencyProperty, value); }

    void Update(double deltaLabTime) override;
    void Destroy() override;

private:
    // Takes the seconds that the frequency control passes on, which need not equal the delta of a
    // single Update.
    void Transfer(double seconds);

    // Handles the timing between updates, so it belongs to one rule and is not shared.
    RuleFrequencyControl _frequencyControl;
};

} // namespace Zemra::Zarar::ViewModels::Rules
