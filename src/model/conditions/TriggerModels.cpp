/*
 * Ties triggers to document elements: what fires them, and the actions that follow. The base holds
 * two action lists, one for when the conditions match and one for when they do not, and the
 * derived triggers add only the source of the firing, such as an event, a notification or a dialog
 * button. The models run nothing themselves.
 */
#include "model/conditions/TriggerModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Triggers {

// If the conditions fail at the start, the fail actions run; once the conditions later turn true,
// the actions run. It is the change to true that counts, so conditions that merely stay true do
// not run them again.
void TriggerModel::Describe(TypeBuilder<TriggerModel>& type) {
    DescribeElement(type, "Runs as it starts: its actions where its conditions hold, else its fail actions; then its "
                          "actions again whenever its conditions turn true, unless its list is still running.");
    type.Attribute("IsUsingDropTarget", &TriggerModel::IsUsingDropTarget)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: the last firing came with an element, clicked or dropped onto, so that the "
            "actions work with that hand and drop target."});
    type.Element("Actions", &TriggerModel::Actions)
        .With(DescriptionAttribute{"The actions that run when the trigger fires and its conditions hold."});
    type.Element("FailActions", &TriggerModel::FailActions)
        .With(DescriptionAttribute{"The actions that run when it fires and its conditions do not hold."});
}

// Both lists are reported whichever of them last ran. The header only declares
// `CompositeActionModel`, so its full type has to come from the include of `ActionModel.h`.
ChildModels TriggerModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Actions, FailActions);
}

void EventTriggerModel::Describe(TypeBuilder<EventTriggerModel>& type) {
    DescribeElement(
        type, "Runs its actions at an event of the element that holds it, such as a click, if its conditions hold.");
    type.Attribute("Event", &EventTriggerModel::Event)
        .With(DescriptionAttribute{"The event of its element that runs the trigger's actions."});
}

// Derives from the event trigger, so it carries an `Event` as well, although the notification is
// what fires it.
void NotificationTriggerModel::Describe(TypeBuilder<NotificationTriggerModel>& type) {
    DescribeElement(type, "Runs its actions at a notification, if its conditions hold.");
    type.Attribute("Notification", &NotificationTriggerModel::Notification)
        .OmittedAt(Enums::Notification::None)
        .With(DescriptionAttribute{"The notification that fires the trigger."});
    type.Attribute("Parameter", &NotificationTriggerModel::Parameter)
        .With(DescriptionAttribute{"The parameter that the notification must carry; empty takes any.", "Briefing"});
}

void DialogTriggerModel::Describe(TypeBuilder<DialogTriggerModel>& type) {
    DescribeElement(type, "Runs its actions when a button of a message dialog is clicked.");
    type.Attribute("Button", &DialogTriggerModel::Button)
        .With(DescriptionAttribute{"The button of the message dialog whose click fires the trigger."});
}

void ContentTriggerModel::Describe(TypeBuilder<ContentTriggerModel>& type) {
    DescribeElement(type, "Kept in documents, but nothing fires it.");
}

} // namespace Zemra::Zarar::Model::Triggers
