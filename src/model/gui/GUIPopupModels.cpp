#include "model/gui/GUIPopupModels.h"

namespace Zemra::Zarar::Model::GUI {

void GUIPopupModel::Describe(TypeBuilder<GUIPopupModel>& type) {
    type.XmlRoot("GUIPopup");
    type.Attribute("TimesOpened", &GUIPopupModel::TimesOpened).OmittedAt(0);
    type.Attribute("TimesClosed", &GUIPopupModel::TimesClosed).OmittedAt(0);
    type.Attribute("HideCursorElement", &GUIPopupModel::HideCursorElement).OmittedAt(false);
    type.Attribute("IsNotificationPopup", &GUIPopupModel::IsNotificationPopup).OmittedAt(true);
}

void GUIDialogueModel::Describe(TypeBuilder<GUIDialogueModel>& type) {
    type.XmlRoot("GUIDialogue");
    type.Attribute("ConversationId", &GUIDialogueModel::ConversationId);
    type.Attribute("LastConversationId", &GUIDialogueModel::LastConversationId);
    type.Attribute("LastQuizModelId", &GUIDialogueModel::LastQuizModelId);
    type.Attribute("IsAutoHide", &GUIDialogueModel::IsAutoHide).OmittedAt(false);
    type.Attribute("MarkdownId", &GUIDialogueModel::MarkdownId);
    type.Attribute("ExplorableConversationId", &GUIDialogueModel::ExplorableConversationId);
}

void GUIMessageDialogModel::Describe(TypeBuilder<GUIMessageDialogModel>& type) {
    type.XmlRoot("GUIMessageDialog");
}

void GUIHelpPanelModel::Describe(TypeBuilder<GUIHelpPanelModel>& type) {
    type.XmlRoot("GUIHelpPanel");
}

void GUIImageViewerModel::Describe(TypeBuilder<GUIImageViewerModel>& type) {
    type.XmlRoot("GUIImageViewer");
}

void GUITooltip2DModel::Describe(TypeBuilder<GUITooltip2DModel>& type) {
    type.XmlRoot("GUITooltip2D");
    type.Attribute("TooltipLabelId", &GUITooltip2DModel::TooltipLabelId);
}

} // namespace Zemra::Zarar::Model::GUI
