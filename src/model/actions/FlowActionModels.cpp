#include "model/actions/FlowActionModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Actions {

void WaitModel::Describe(TypeBuilder<WaitModel>& type) {
    type.Attribute("Duration", &WaitModel::Duration).OmittedAt("0").With(DescriptionAttribute{"Seconds to wait."});
}

void WaitForNotificationModel::Describe(TypeBuilder<WaitForNotificationModel>& type) {
    type.Attribute("Notification", &WaitForNotificationModel::Notification);
}

void SetterModel::Describe(TypeBuilder<SetterModel>& type) {
    type.Implements<Interfaces::ITargetModel>();
    type.Attribute("Value", &SetterModel::Value).With(DescriptionAttribute{"The value to give it, or a binding."});
    type.Attribute("Adjustment", &SetterModel::Adjustment);
    type.Attribute("ExpressionValue", &SetterModel::ExpressionValue);
    type.Attribute("Target", &SetterModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"The property to set, as a binding: `{Binding IsShown, ElementId=Lid}`."});
}

void SetFieldModel::Describe(TypeBuilder<SetFieldModel>& type) {
    type.Attribute("FieldId", &SetFieldModel::FieldId).With(DescriptionAttribute{"The `Id` of the `Field` to set."});
    type.Attribute("Value", &SetFieldModel::Value)
        .OmittedAt("")
        .With(DescriptionAttribute{"The value to give it, or a binding or formula."});
    type.Attribute("Scope", &SetFieldModel::Scope);
}

void SendMessageModel::Describe(TypeBuilder<SendMessageModel>& type) {
    type.Attribute("Message", &SendMessageModel::Message);
    type.Attribute("Target", &SendMessageModel::Target);
}

void BroadcastNotificationModel::Describe(TypeBuilder<BroadcastNotificationModel>& type) {
    type.Attribute("Notification", &BroadcastNotificationModel::Notification).OmittedAt(Enums::Notification::None);
    type.Attribute("Parameter", &BroadcastNotificationModel::Parameter).OmittedAt("");
}

void CancelEventModel::Describe(TypeBuilder<CancelEventModel>& type) {
    type.Attribute("NotifyUser", &CancelEventModel::NotifyUser).OmittedAt(true);
}

void DebugModel::Describe(TypeBuilder<DebugModel>& type) {
    type.Implements<Interfaces::ITargetModel>();
    type.Attribute("Message", &DebugModel::Message).OmittedAt("");
    type.Attribute("Target", &DebugModel::Target).OmittedAt("");
}

void CompleteTaskModel::Describe(TypeBuilder<CompleteTaskModel>& type) {
    type.Attribute("TargetTask", &CompleteTaskModel::TargetTask);
}

void MissionActionModel::Describe(TypeBuilder<MissionActionModel>& type) {
    type.Attribute("TargetMission", &MissionActionModel::TargetMission);
}

void OpenURLModel::Describe(TypeBuilder<OpenURLModel>& type) {
    type.Attribute("URL", &OpenURLModel::URL);
    type.Attribute("BrowserTarget", &OpenURLModel::BrowserTarget);
}

} // namespace Zemra::Zarar::Model::Actions
