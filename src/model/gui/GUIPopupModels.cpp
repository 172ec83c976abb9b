/*
 * Maps the popups, which are panels that open and close, to their XML form, from the general popup
 * to the dialogue, message, help, picture and tooltip kinds. What they share is registered once in
 * GUIPopupModel and in the panel classes below it, so several kinds add only a root name. Settings
 * written by an author and state kept by a save stand side by side as attributes of the same
 * element.
 */
#include "model/gui/GUIPopupModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::GUI {

void GUIPopupModel::Describe(TypeBuilder<GUIPopupModel>& type) {
    DescribeElement(type, "A panel that opens and closes as a whole, such as a window over the lab.");
    type.XmlRoot("GUIPopup");
    // This is state, not a setting. A popup that has never opened stays at 0 and is written
    // without the attribute.
    type.Attribute("TimesOpened", &GUIPopupModel::TimesOpened)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: how many times the popup has opened."});
    type.Attribute("TimesClosed", &GUIPopupModel::TimesClosed)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: how many times it has closed."});
    type.Attribute("HideCursorElement", &GUIPopupModel::HideCursorElement)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept with the popup; the player does not act on it."});
    // Unlike the other flags here this one starts true, so it appears in a document only to
    // silence a popup.
    type.Attribute("IsNotificationPopup", &GUIPopupModel::IsNotificationPopup)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Its opening and closing send the `PopupOpened` and `PopupClosed` notifications."});
}

void GUIDialogueModel::Describe(TypeBuilder<GUIDialogueModel>& type) {
    DescribeElement(type, "The popup in which the learner reads conversations and answers quizzes, one at a time.");
    type.XmlRoot("GUIDialogue");
    // Kept apart from LastConversationId so that the conversation on show and the one to show
    // again can differ. Both start unset, and `Briefing` is only a sample.
    type.Attribute("ConversationId", &GUIDialogueModel::ConversationId)
        .With(DescriptionAttribute{"Kept by a save: the conversation that the dialogue shows.", "Briefing"});
    type.Attribute("LastConversationId", &GUIDialogueModel::LastConversationId)
        .With(DescriptionAttribute{
            "Kept by a save: the last conversation that it showed, which `ShowLastConversation` shows again.",
            "Briefing"});
    type.Attribute("LastQuizModelId", &GUIDialogueModel::LastQuizModelId)
        .With(DescriptionAttribute{"Kept by a save: the last quiz that it showed.", "ConcentrationQuiz"});
    type.Attribute("IsAutoHide", &GUIDialogueModel::IsAutoHide)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "A sentence without options closes by itself once the learner has had time to read it."});
    type.Attribute("MarkdownId", &GUIDialogueModel::MarkdownId)
        .With(DescriptionAttribute{"The `Id` of the theory page that its read-more button opens.", "TheoryPage"});
    type.Attribute("ExplorableConversationId", &GUIDialogueModel::ExplorableConversationId)
        .With(DescriptionAttribute{"The `Id` of the conversation that its explore button opens again.", "Briefing"});
}

// Registers no attributes of its own; those of a message dialog come from GUIPopupModel and its
// bases.
void GUIMessageDialogModel::Describe(TypeBuilder<GUIMessageDialogModel>& type) {
    DescribeElement(type, "The popup that shows a `ShowMessageDialog` message with its buttons.");
    type.XmlRoot("GUIMessageDialog");
}

void GUIHelpPanelModel::Describe(TypeBuilder<GUIHelpPanelModel>& type) {
    DescribeElement(type, "The form on which the learner sends a question to the help desk.");
    type.XmlRoot("GUIHelpPanel");
}

void GUIImageViewerModel::Describe(TypeBuilder<GUIImageViewerModel>& type) {
    DescribeElement(type, "A popup that shows one of the lab's pictures with its title.");
    type.XmlRoot("GUIImageViewer");
}

void GUITooltip2DModel::Describe(TypeBuilder<GUITooltip2DModel>& type) {
    DescribeElement(type, "A popup that shows a short text beside the pointer, in one of its labels.");
    type.XmlRoot("GUITooltip2D");
    // The link is by `Id` text alone and nothing here checks it, so renaming the label means
    // changing this value too.
    type.Attribute("TooltipLabelId", &GUITooltip2DModel::TooltipLabelId)
        .With(DescriptionAttribute{"The `Id` of the label that shows the tooltip's text.", "TooltipText"});
}

} // namespace Zemra::Zarar::Model::GUI
