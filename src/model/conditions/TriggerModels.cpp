#include "model/conditions/TriggerModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Triggers {

void TriggerModel::Describe(TypeBuilder<TriggerModel>& type) {
    type.Attribute("IsUsingDropTarget", &TriggerModel::IsUsingDropTarget).OmittedAt(false);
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
    type.Attribute("Notification", &NotificationTriggerModel::Notification).OmittedAt(Enums::Notification::None);
    type.Attribute("Parameter", &NotificationTriggerModel::Parameter);
}

void DialogTriggerModel::Describe(TypeBuilder<DialogTriggerModel>& type) {
    type.Attribute("Button", &DialogTriggerModel::Button);
}

} // namespace Zemra::Zarar::Model::Triggers
