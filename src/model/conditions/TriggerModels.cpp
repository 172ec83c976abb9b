#include "model/conditions/TriggerModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Triggers {

void TriggerModel::Describe(TypeBuilder<TriggerModel>& type) {
    type.Attribute("IsUsingDropTarget", &TriggerModel::IsUsingDropTarget)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the trigger's actions run for a click on an element."});
    type.Element("Actions", &TriggerModel::Actions);
    type.Element("FailActions", &TriggerModel::FailActions);
}

ChildModels TriggerModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Actions, FailActions});
}

void EventTriggerModel::Describe(TypeBuilder<EventTriggerModel>& type) {
    type.Attribute("Event", &EventTriggerModel::Event)
        .With(DescriptionAttribute{"The event of its element that runs the trigger's actions."});
}

void NotificationTriggerModel::Describe(TypeBuilder<NotificationTriggerModel>& type) {
    type.Attribute("Notification", &NotificationTriggerModel::Notification)
        .OmittedAt(Enums::Notification::None)
        .With(DescriptionAttribute{"The notification that fires the trigger."});
    type.Attribute("Parameter", &NotificationTriggerModel::Parameter)
        .With(DescriptionAttribute{"The parameter that the notification must carry; empty takes any."});
}

void DialogTriggerModel::Describe(TypeBuilder<DialogTriggerModel>& type) {
    type.Attribute("Button", &DialogTriggerModel::Button)
        .With(DescriptionAttribute{"The button of the message dialog whose click fires the trigger."});
}

} // namespace Zemra::Zarar::Model::Triggers
