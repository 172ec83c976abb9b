/*
 * Fires triggers on activation and, for AutoTrigger, again through its conditions. Conditions and
 * actions are activated before Invoke, and conditions are deactivated before the base class.
 */
#include "viewmodels/actions/triggers/ConditionTriggers.h"

namespace Zemra::Zarar::ViewModels::Triggers {

void AutoTrigger::Activate() {
    Super::Activate();
    ActivateConditions();
    ActivateActions();
    Invoke();
}

void AutoTrigger::Deactivate() {
    DeactivateConditions();
    Super::Deactivate();
}

void AutoTrigger::OnInvoke(Ptr<HandableEventArgs> eventArgs) {
    // Conditions sleep before the list starts, so that its own actions cannot fire the trigger
    // again midway.
    SleepConditions();
    Super::OnInvoke(eventArgs);
}

void AutoTrigger::ActionCollection_ActivateFinished() {
    Super::ActionCollection_ActivateFinished();
    // Waking waits until the chosen list has stopped running.
    if (!IsChosenListRunning()) {
        WakeConditions();
    }
}

const Property<Model::Enums::MessageDialogButtons> DialogTrigger::ButtonProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void DialogTrigger::Describe(TypeBuilder<DialogTrigger>& type) {
    type.Property("Button", ButtonProperty);
}

void DialogTrigger::Activate() {
    Super::Activate();
    ActivateConditions();
    ActivateActions();
    Invoke();
}

void DialogTrigger::Deactivate() {
    DeactivateConditions();
    Super::Deactivate();
}

} // namespace Zemra::Zarar::ViewModels::Triggers
