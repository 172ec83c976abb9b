/*
 * Ties the names of XML elements to the model classes that they stand for, in one table for each
 * kind of place where such elements occur. Each table is a static inside its function, filled at
 * the first call and unchanged afterwards, and the function hands out a view of it instead of a
 * copy. Four of the five lists that are written out stand on their own, while the list of user
 * actions is derived from the list of all actions. A name that stands in two tables is therefore
 * written twice and has to name the same class in both.
 */
#include "model/ElementNames.h"

#include "model/Models.h"

namespace Zemra::Zarar::Model {

// The name is given beside the class because it cannot be derived from it: SaveActionModel is
// written as Save, and the classes come from several namespaces, such as Simulator for SetVariable
// and SetData. An action added here also reaches UserActionElements by itself, unless the filter
// there names it.
XmlItems ActionElements() {
    // A static local is filled when the function is first called, so a static object in another
    // source file may call this during its own set-up and still get the whole table.
    static const XmlMapping::Item items[] = {
        XmlItem<Actions::OpenPopupModel>("OpenPopup"),
        XmlItem<Actions::EndConversationModel>("EndConversation"),
        XmlItem<Actions::ClosePopupModel>("ClosePopup"),
        XmlItem<Actions::ZoomOutModel>("ZoomOut"),
        XmlItem<Actions::CancelEventModel>("CancelEvent"),
        XmlItem<Actions::CompleteTaskModel>("CompleteTask"),
        XmlItem<Actions::SetterModel>("Setter"),
        XmlItem<Actions::StartConversationModel>("StartConversation"),
        XmlItem<Actions::OpenConversationModel>("OpenConversation"),
        XmlItem<Actions::WaitModel>("Wait"),
        XmlItem<Actions::WaitForNotificationModel>("WaitForNotification"),
        XmlItem<Actions::WaitForConditionModel>("WaitForCondition"),
        XmlItem<Actions::ControlMediaModel>("ControlMedia"),
        XmlItem<Actions::GotoStateModel>("GotoState"),
        XmlItem<Actions::CreateItemModel>("CreateItem"),
        XmlItem<Actions::DestroyItemModel>("DestroyItem"),
        XmlItem<Actions::DestroyPlaceholderItemModel>("DestroyPlaceholderItem"),
        XmlItem<Actions::ModifyContentModel>("ModifyContent"),
        XmlItem<Actions::CopyContentModel>("CopyContent"),
        XmlItem<Actions::ShowMediaModel>("ShowMedia"),
        XmlItem<Actions::ShowSceneModel>("ShowScene"),
        XmlItem<Actions::ShowExplorationSceneModel>("ShowExplorationScene"),
        XmlItem<Actions::HideExplorationSceneModel>("HideExplorationScene"),
        XmlItem<Actions::DiscardItemInHandModel>("DiscardItemInHand"),
        XmlItem<Actions::OpenURLModel>("OpenURL"),
        XmlItem<Actions::EndGameModel>("EndGame"),
        XmlItem<Actions::ExitGameModel>("ExitGame"),
        XmlItem<Simulator::SetVariableModel>("SetVariable"),
        XmlItem<Simulator::SetDataModel>("SetData"),
        XmlItem<Simulator::ClearDataModel>("ClearData"),
        XmlItem<Simulator::RemoveDataModel>("RemoveData"),
        XmlItem<Actions::SaveActionModel>("Save"),
        XmlItem<Actions::PlaySoundModel>("PlaySound"),
        XmlItem<Actions::StopSoundModel>("StopSound"),
        XmlItem<Actions::ShowLastConversationModel>("ShowLastConversation"),
        XmlItem<Actions::ResetChartModel>("ResetChart"),
        XmlItem<Actions::ExplodeModel>("Explode"),
        XmlItem<Actions::MoveToModel>("MoveTo"),
        XmlItem<Actions::AnimateHandToModel>("AnimateHandTo"),
        XmlItem<Actions::CancelHandAnimationModel>("CancelHandAnimation"),
        XmlItem<Actions::StartQuizBlockModel>("StartQuizBlock"),
        XmlItem<Actions::DebugModel>("Debug"),
        XmlItem<Actions::ResetMissionModel>("ResetMission"),
        XmlItem<Actions::ShowMessageDialogModel>("ShowMessageDialog"),
        XmlItem<Actions::ControlMusicModel>("ControlMusic"),
        XmlItem<Actions::StartTimeLapseModel>("StartTimeLapse"),
        XmlItem<Actions::StopTimeLapseModel>("StopTimeLapse"),
        XmlItem<Actions::SendMessageModel>("SendMessage"),
        XmlItem<Actions::SetFieldModel>("SetField"),
        XmlItem<Actions::Substances::CopyMixtureModel>("CopyMixture"),
        XmlItem<Actions::Substances::ModifyMixtureModel>("ModifyMixture"),
        XmlItem<Actions::Rules::AddImpactModel>("AddImpact"),
        XmlItem<Actions::Rules::RemoveImpactModel>("RemoveImpact"),
        XmlItem<Actions::StartRecordDataModel>("StartRecordData"),
        XmlItem<Actions::StopRecordDataModel>("StopRecordData"),
        XmlItem<Actions::ResetDataSetModel>("ResetDataSet"),
        XmlItem<Actions::ReadOutTextModel>("ReadOutText"),
        XmlItem<Actions::AddNavigatableModel>("AddNavigatable"),
        XmlItem<Actions::RemoveNavigatableModel>("RemoveNavigatable"),
        XmlItem<Actions::ClickModel>("Click"),
        XmlItem<Actions::ClickStepvisorObjectModel>("ClickStepvisorObject"),
        XmlItem<Actions::ChooseOptionModel>("ChooseOption"),
        XmlItem<Actions::AnswerQuizModel>("AnswerQuiz"),
        XmlItem<Actions::EndQuizModel>("EndQuiz"),
        XmlItem<Actions::SkipMissionModel>("SkipMission"),
        XmlItem<Actions::StopAnimationModel>("StopAnimation"),
        XmlItem<Actions::BroadcastNotificationModel>("BroadcastNotification"),
        XmlItem<Actions::IterateSimulationModel>("IterateSimulation"),
        XmlItem<Actions::StreakElementModel>("StreakElement"),
        XmlItem<LapseTimeModel>("LapseTime"),
        XmlItem<Actions::CompositeActionModel>("CompositeAction"),
        XmlItem<Actions::ExtendFrameModel>("ExtendFrame"),
    };
    // The result looks into the static array, which is why the array must not become an ordinary
    // local.
    return items;
}

// Takes all the actions and drops three, so the 72 entries above leave 69. The choice is made by
// exclusion: a new action counts as one of the learner's own until its name is added to the
// filter.
XmlItems UserActionElements() {
    // The lambda runs once, for the first caller. The vector is const because views of it are
    // handed out, and a change that made it move its storage would leave them pointing at freed
    // memory.
    static const std::vector<XmlMapping::Item> items = [] {
        // The begin and the end come from two separate calls, which is sound only because both
        // calls give a view of the same static array.
        std::vector<XmlMapping::Item> actions(ActionElements().begin(), ActionElements().end());
        // Items are matched by their exact name. If one of these three is renamed in
        // ActionElements, it has to be renamed here too, or it would slip into the learner's
        // actions without an error. The rest keep their order.
        std::erase_if(actions, [](const XmlMapping::Item& item) {
            return item.Name == "ReadOutText" || item.Name == "AddNavigatable" || item.Name == "RemoveNavigatable";
        });
        return actions;
    }();
    return items;
}

// QuizBlockCompleted is also the name that the migration step QuizBlockCompletedIntegration writes
// in place of a DataCondition, so a change of the name here has to take that step into account.
XmlItems ConditionElements() {
    static const XmlMapping::Item items[] = {
        XmlItem<Conditions::DataConditionModel>("DataCondition"),
        XmlItem<Conditions::TaskCompletedModel>("TaskCompleted"),
        XmlItem<Conditions::TaskNotCompletedModel>("TaskNotCompleted"),
        XmlItem<Conditions::TaskSkippedModel>("TaskSkipped"),
        XmlItem<Conditions::TimerConditionModel>("TimerCondition"),
        XmlItem<Conditions::CompositeConditionModel>("CompositeCondition"),
        XmlItem<Conditions::TrueConditionModel>("TrueCondition"),
        XmlItem<Conditions::NotificationConditionModel>("NotificationCondition"),
        XmlItem<Conditions::ConversationShownModel>("ConversationShown"),
        XmlItem<Conditions::QuizBlockCompletedModel>("QuizBlockCompleted"),
        XmlItem<Conditions::CurrentExplorationSceneModel>("CurrentExplorationScene"),
        XmlItem<Conditions::PreviousExplorationSceneModel>("PreviousExplorationScene"),
    };
    return items;
}

// Bindings can refer to a trigger by its element name: the migration of drop targets writes
// AncestorType=EventTrigger into attribute values, which rests on the name EventTrigger staying as
// it is.
XmlItems TriggerElements() {
    static const XmlMapping::Item items[] = {
        XmlItem<Triggers::TriggerModel>("Trigger"),
        XmlItem<Triggers::EventTriggerModel>("EventTrigger"),
        XmlItem<Triggers::NotificationTriggerModel>("NotificationTrigger"),
        XmlItem<Triggers::ContentTriggerModel>("ContentTrigger"),
    };
    return items;
}

// GUIPanel is itself among the entries, so panels can be nested to any depth.
XmlItems PanelChildElements() {
    static const XmlMapping::Item items[] = {
        XmlItem<GUI::GUIPanelModel>("GUIPanel"),
        XmlItem<GUI::GUIDialogueModel>("GUIDialogue"),
        XmlItem<GUI::GUIImageViewerModel>("GUIImageViewer"),
        XmlItem<GUI::GUIImageModel>("GUIImage"),
        XmlItem<GUI::GUIRelativeImageModel>("GUIRelativeImage"),
        XmlItem<GUI::GUILabelModel>("GUILabel"),
        XmlItem<GUI::GUIButtonModel>("GUIButton"),
        XmlItem<GUI::GUIDropDownListModel>("GUIDropDownList"),
        XmlItem<GUI::GUIScrollBarModel>("GUIScrollBar"),
        XmlItem<GUI::GUISliderModel>("GUISlider"),
        XmlItem<GUI::GUITabControlModel>("GUITabControl"),
        XmlItem<GUI::GUITableModel>("GUITable"),
        XmlItem<GUI::GUIChartModel>("GUIChart"),
        XmlItem<GUI::GUIMarkdownModel>("GUIMarkdown"),
        XmlItem<GUI::GUIPopupModel>("GUIPopup"),
        XmlItem<GUI::GUIVideoModel>("GUIVideo"),
        XmlItem<GUI::GUIMessageDialogModel>("GUIMessageDialog"),
        XmlItem<GUI::GUICheckboxModel>("GUICheckbox"),
        XmlItem<GUI::GUIInputModel>("GUIInput"),
        XmlItem<GUI::GUIHelpPanelModel>("GUIHelpPanel"),
        XmlItem<GUI::GUIGraphModel>("GUIGraph"),
    };
    return items;
}

// Holds the 21 entries of PanelChildElements and four more: GUIScreen, GUITooltip3D, GUITooltip2D
// and GUIPage. Neither table is built from the other, so a new element that a panel may hold has
// to be added to both.
XmlItems TemplateGUIElements() {
    static const XmlMapping::Item items[] = {
        XmlItem<GUI::GUIImageViewerModel>("GUIImageViewer"),
        XmlItem<GUI::GUIImageModel>("GUIImage"),
        XmlItem<GUI::GUIRelativeImageModel>("GUIRelativeImage"),
        XmlItem<GUI::GUILabelModel>("GUILabel"),
        XmlItem<GUI::GUIButtonModel>("GUIButton"),
        XmlItem<GUI::GUIDropDownListModel>("GUIDropDownList"),
        XmlItem<GUI::GUIScrollBarModel>("GUIScrollBar"),
        XmlItem<GUI::GUISliderModel>("GUISlider"),
        XmlItem<GUI::GUITabControlModel>("GUITabControl"),
        XmlItem<GUI::GUITableModel>("GUITable"),
        XmlItem<GUI::GUIChartModel>("GUIChart"),
        XmlItem<GUI::GUIMarkdownModel>("GUIMarkdown"),
        XmlItem<GUI::GUIVideoModel>("GUIVideo"),
        XmlItem<GUI::GUICheckboxModel>("GUICheckbox"),
        XmlItem<GUI::GUIInputModel>("GUIInput"),
        XmlItem<GUI::GUIScreenModel>("GUIScreen"),
        XmlItem<GUI::GUIPanelModel>("GUIPanel"),
        XmlItem<GUI::GUIPopupModel>("GUIPopup"),
        XmlItem<GUI::GUIDialogueModel>("GUIDialogue"),
        XmlItem<GUI::GUIMessageDialogModel>("GUIMessageDialog"),
        XmlItem<GUI::GUITooltip3DModel>("GUITooltip3D"),
        XmlItem<GUI::GUITooltip2DModel>("GUITooltip2D"),
        XmlItem<GUI::GUIHelpPanelModel>("GUIHelpPanel"),
        XmlItem<GUI::GUIGraphModel>("GUIGraph"),
        XmlItem<GUI::GUIPageModel>("GUIPage"),
    };
    return items;
}

} // namespace Zemra::Zarar::Model
