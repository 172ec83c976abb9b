/*
 * Moves liquid between two mixtures in time slices. Update hands the elapsed lab time to the
 * frequency control, which calls Transfer with a number of seconds when a slice is due. Transfer
 * reads the properties afresh on each call, so a changed mixture, speed or condition counts from
 * the next slice on. Init has to run before the first Update, since it ties the frequency control
 * and both condition collections to the model.
 */
#include "viewmodels/chemistry/rules/MixtureTransferRule.h"

#include "kit/object/Convert.h"
#include "model/chemistry/RuleModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace Zemra::Zarar::ViewModels::Rules {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;

// Weak, so the rule does not keep either mixture alive, and Transfer has to cope with one that is
// gone.
const Property<Weak<Substances::Mixture>> MixtureTransferRule::SourceProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};
const Property<Weak<Substances::Mixture>> MixtureTransferRule::DestinationProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable}};
const Property<double> MixtureTransferRule::TransferSpeedProperty{{.Flags = Flag::EditorChangeable}};
const Property<Ref<BaseCollection<RuleCondition>>> MixtureTransferRule::SourceConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<RuleCondition>>> MixtureTransferRule::DestinationConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<double> MixtureTransferRule::FrequencyProperty{{.Default = 30, .Flags = Flag::EditorChangeable}};

void MixtureTransferRule::Describe(TypeBuilder<MixtureTransferRule>& type) {
    type.Property("Source", SourceProperty)
        .Property("Destination", DestinationProperty)
        .Property("TransferSpeed", TransferSpeedProperty)
        .Property("SourceConditions", SourceConditionsProperty)
        .Property("DestinationConditions", DestinationConditionsProperty)
        .Property("Frequency", FrequencyProperty);
}

Ref<MixtureTransferRule> MixtureTransferRule::Create(Ptr<IViewModel> parent) {
    return Make<MixtureTransferRule>(*Make<Model::Rules::MixtureTransferRuleModel>(), parent);
}

// Looks for a condition that fails rather than counting those that hold, so an empty collection
// lets the transfer through. Each condition is turned into an expression and evaluated on the
// given mixture.
bool MixtureTransferRule::AllTrue(Substances::Mixture& mixture, const BaseCollection<RuleCondition>& conditions) {
    return !conditions.AnyItem([&](Ptr<RuleCondition> condition) {
        const std::string expression = condition->GetConditionalFilterParameter(SubstanceHelper::ContainerOfMixture);
        return !Convert::ToBoolean(SubstanceHelper::EvaluateOn(mixture, expression));
    });
}

void MixtureTransferRule::Init(Model::Rules::MixtureTransferRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _frequencyControl.KeepIn(model);
    SynchronizeWithModel(SourceConditionsProperty, false);
    SynchronizeWithModel(DestinationConditionsProperty, false);
}

void MixtureTransferRule::Update(double deltaLabTime) {
    _frequencyControl.TriggerWhenItIsTime(deltaLabTime, GetFrequency(), [this](double seconds) { Transfer(seconds); });
}

// The rule ends its own condition collections, but leaves the source and destination mixtures
// alone.
void MixtureTransferRule::Destroy() {
    GetSourceConditions()->Destroy();
    GetDestinationConditions()->Destroy();
    Super::Destroy();
}

void MixtureTransferRule::Transfer(double seconds) {
    const Ptr<Substances::Mixture> source = GetSource();
    const Ptr<Substances::Mixture> destination = GetDestination();
    // A mixture can be destroyed while something still holds it, so a non-null pointer alone is
    // not enough.
    if (!source || !destination || source->IsDestroyed() || destination->IsDestroyed()) {
        return;
    }
    // The cheap tests come first, so an idle rule evaluates no expressions. A transfer stopped
    // here leaves the destination's disbalanced flag as it was.
    if (GetTransferSpeed() == 0 || source->GetVolume() == 0 || !AllTrue(*source, *GetSourceConditions()) ||
        !AllTrue(*destination, *GetDestinationConditions())) {
        return;
    }
    // What flows in ends a battle over the old contents, as a pour between containers does; a flask marked
    // disbalanced would otherwise keep its equilibria still through a whole titration.
    destination->SetIsDisbalanced(false);
    // At 0.01 litres per second, a slice of 2 seconds stands for 0.02 litres.
    SubstanceHelper::TransferMixture(*source, *destination, GetTransferSpeed(), seconds);
}

} // namespace Zemra::Zarar::ViewModels::Rules
