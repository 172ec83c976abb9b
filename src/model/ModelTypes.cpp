/*
 * Registers the model layer's types in one pass, so that they can be found by their full names.
 * RegisterModelTypes is the way in and calls one helper for each subject, and each helper hands
 * its types to RegisterType as template arguments. The lists are kept by hand: a class written
 * elsewhere gets into them only when it is added here. Models.h is included for the definitions
 * behind these names.
 */
#include "model/ModelTypes.h"

#include "model/Models.h"

namespace Zemra::Zarar::Model {
namespace {

// Holds what models store in their members and not the models themselves: small value types and
// enumerations. Enumerations that belong to the GUI are listed here too, and not in
// RegisterGUIModels.
void RegisterValues() {
    // GraphType and AxisType are nested in model classes, so naming them needs the full
    // definitions of GUIGraphModel and GUIGraphAxisModel; a forward declaration would not do. They
    // are listed apart from those classes, which RegisterGUIModels hands over.
    RegisterType<SurfacePoint, PointAmountMap, PunctuationRule, Vector2, Vector3, Color, GUI::GUIGraphModel::GraphType,
                 GUI::GUIGraphAxisModel::AxisType, GUI::GUIHelpPanelState>();
    // Most of these come from the Enums namespace, but not all: HandType, ScreenType and the three
    // GUI enumerations at the end live elsewhere. Since types are known by their full names,
    // moving one to another namespace changes the name that it is found by.
    RegisterType<Enums::AnalyticsLevel, Enums::AnimationStyle, Enums::AnimationType, Enums::Api, Enums::AudioType,
                 Enums::Behaviour, Enums::BindingExceptionType, Enums::Clipping, Enums::ClosureFacing,
                 Enums::Comparison, Enums::ConditionsMatch, Enums::ContentCopyMode, Enums::ContentModifyMode,
                 Enums::ControlMusicMode, Enums::CrosshairState, Enums::CrosshairClickState, Enums::DialogueMode,
                 Enums::Direction, Enums::VuZQuizType, Enums::Event, Enums::ExplorationBackground,
                 Enums::ExplorationMovePreset, Enums::ExplorationRotatePreset, Enums::FillDirection, Enums::FocusMode,
                 Enums::CameraModes, Enums::NavigationModes, Enums::Gender, Enums::GraphicsLevel, Enums::GUIType,
                 Enums::HandednessEnum, Enums::MediaControl, Enums::MediaMode, Enums::MessageDialogButtons,
                 Enums::LabelOverflow, Enums::LabelAspectRatio, Enums::WidgetPivot, Enums::SpriteType,
                 Enums::TextAlignment, Enums::LabelEffect, Enums::ScrollBarShowCondition, Enums::Notification,
                 Enums::ReactionRuleType, Enums::ReplaceItemMode, Enums::SeriesTypes, Enums::SoundIds,
                 Enums::SpriteTileMode, Enums::StateOfMatter, Enums::TrackType, Enums::TweenType, Enums::WrapMode,
                 Enums::Substances::MixtureCopyMode, Enums::Substances::MixtureModifyMode, HandType, ScreenType,
                 GUI::ButtonClickMode, GUI::GUIWidgetResizeMode, GUI::DisplayMode>();
}

// The base classes that the other groups build on, together with the fields, parameters and
// handlers that a scope or the lab holds. Base classes are listed in their own right, and so are
// derived ones: LocalFieldModel has its own entry beside FieldModel.
void RegisterDocumentModels() {
    RegisterType<BaseModel, TriggableModel, ScopeableModel, FieldModel, LocalFieldModel, ParameterModel, AttributeModel,
                 MessageHandlerModel, TimeModel, ExplorationModeModel, MediaCenterModel, EngineModel>();
}

// What a scene is made of, from elements and surfaces to containers and screens. Several names
// differ by one letter, such as ContentModel and ContentsModel or SurfaceContentModel and
// SurfaceContentsModel; they are separate types and each needs its entry.
void RegisterSceneModels() {
    // ContainerModel and FlatContainerModel are two kinds with capacities of their own:
    // CheckQuantities tests for them one after the other and allows -1 as no limit only for the
    // first.
    RegisterType<ViewableModel, FocusableModel, DraggableModel, ElementModel, ElementsModel, SurfaceModel, SlotModel,
                 ConfigurationModel, AssistantModel, DecalModel, StateModel, StateGroupModel, ContentTypeModel,
                 ContentModel, ContentsModel, ContainerModel, SurfaceContentModel, SurfaceContentsModel,
                 SurfacePointsModel, FlatContainerModel, PlaceholderModel, HandModel, PlayerModel, SceneModel,
                 AlwaysOnTopSceneModel, ExplorationSceneModel, WayBackStepModel, SceneCollectionModel, ScreenModel,
                 FloatingScreenModel>();
}

// Actions and the models that they build on. The subject decides the place here and not the
// namespace: ActionsModel, LapseTimeModel and the Simulator models stand outside Actions but
// belong to this group.
void RegisterActionModels() {
    // An action is listed here even when the thing that it works on is in another group:
    // ResetDataSetModel is here while DataSetModel is with the media, and CompleteTaskModel is
    // here while TaskModel is with the progression.
    RegisterType<
        ConditionsDependantModel, TargetedModel, Actions::ActionModel, Actions::AsyncActionModel,
        Actions::CompositeActionModel, Actions::ElementActionModel, Actions::ElementWaitActionModel, ActionsModel,
        Actions::WaitModel, Actions::WaitForConditionModel, Actions::WaitForNotificationModel, Actions::SetterModel,
        Actions::SetFieldModel, Actions::SendMessageModel, Actions::BroadcastNotificationModel,
        Actions::CancelEventModel, Actions::DebugModel, Actions::CompleteTaskModel, Actions::MissionActionModel,
        Actions::SkipMissionModel, Actions::ResetMissionModel, Actions::SaveActionModel, Actions::EndGameModel,
        Actions::ExitGameModel, Actions::OpenURLModel, Actions::GotoStateModel, Actions::ItemOperationModel,
        Actions::CreateItemModel, Actions::DestroyItemModel, Actions::DestroyPlaceholderItemModel,
        Actions::DiscardItemInHandModel, Actions::ModifyContentModel, Actions::CopyContentModel, Actions::ExplodeModel,
        Actions::ShowSceneModel, Actions::ShowExplorationSceneModel, Actions::HideExplorationSceneModel,
        Actions::MoveToModel, Actions::ZoomOutModel, Actions::AnimateHandToModel, Actions::CancelHandAnimationModel,
        Actions::OpenConversationModel, Actions::StartConversationModel, Actions::StartQuizBlockModel,
        Actions::GUIDialogueActionModel, Actions::ShowLastConversationModel, Actions::EndConversationModel,
        Actions::EndQuizModel, Actions::AnswerQuizModel, Actions::ChooseOptionModel, Actions::PopupActionModel,
        Actions::OpenPopupModel, Actions::ClosePopupModel, Actions::ShowMessageDialogModel, Actions::ShowMediaModel,
        Actions::ControlMediaModel, Actions::StopAnimationModel, Actions::PlaySoundModel, Actions::ControlMusicModel,
        Actions::StopSoundModel, Actions::ReadOutTextModel, Actions::StartTimeLapseModel, Actions::StopTimeLapseModel,
        Actions::ExtendFrameModel, Actions::IterateSimulationModel, Actions::DataSetActionModel,
        Actions::StartRecordDataModel, Actions::StopRecordDataModel, Actions::ResetDataSetModel,
        Actions::ResetChartModel, LapseTimeModel, Actions::Substances::CopyMixtureModel,
        Actions::Substances::ModifyMixtureModel, Actions::Rules::ImpactActionModel, Actions::Rules::AddImpactModel,
        Actions::Rules::RemoveImpactModel, Actions::AddNavigatableModel, Actions::RemoveNavigatableModel,
        Actions::AutomatedInteractionModel, Actions::ClickModel, Actions::StreakElementModel,
        Actions::ClickStepvisorObjectModel, Simulator::SimulationModel, Simulator::SetVariableModel,
        Simulator::SetDataModel, Simulator::ClearDataModel, Simulator::RemoveDataModel>();
}

// Conditions and triggers share a group. ConditionsDependantModel is not in it, despite its name:
// it is handed over with the actions, so look there before adding it a second time.
void RegisterConditionModels() {
    RegisterType<Conditions::ConditionModel, Conditions::CompositeConditionModel, Conditions::DataConditionModel,
                 Conditions::AssertConditionModel, Conditions::TaskConditionModel, Conditions::TaskCompletedModel,
                 Conditions::TaskNotCompletedModel, Conditions::TaskSkippedModel, Conditions::TimerConditionModel,
                 Conditions::TrueConditionModel, Conditions::FalseConditionModel,
                 Conditions::NotificationConditionModel, Conditions::ConversationShownModel,
                 Conditions::QuizBlockCompletedModel, Conditions::CurrentExplorationSceneModel,
                 Conditions::PreviousExplorationSceneModel, ConditionsModel, Triggers::TriggerModel,
                 Triggers::EventTriggerModel, Triggers::NotificationTriggerModel, Triggers::ContentTriggerModel,
                 Triggers::DialogTriggerModel>();
}

// Tasks, missions and quests, together with the conversations and quizzes. A quiz block and a
// reference to one are different types, and so are their two collections, which makes four entries
// for quiz blocks.
void RegisterProgressionModels() {
    RegisterType<AssignmentModel, TaskModel, MissionModel, QuestModel, ScoreManagerModel, SentenceModel,
                 ConversationOptionModel, ConversationModel, MessageDialogModel, MessageDialogButtonModel, QuizModel,
                 QuizBlockModel, QuizBlockCollectionModel, QuizBlockReferenceModel,
                 QuizBlockReferenceCollectionModel>();
}

// Covers both forms of play history, PlayHistoryModel and ActionBasedPlayHistoryModel. User
// actions and automatic ones each have a start model and an end model; a recording that names all
// four needs all four entries.
void RegisterPlayHistoryModels() {
    RegisterType<ReplayModel, PlayHistoryModel, AssertCollectionModel, ActionReplayModel, UserActionStartModel,
                 UserActionEndModel, AutoActionStartModel, AutoActionEndModel, ActionBasedPlayHistoryModel>();
}

// Images, sounds and voices, and also the points and sets of recorded data, which have no group of
// their own.
void RegisterMediaModels() {
    RegisterType<AssetModel, ImageModel, WikiModel, MediaListElementModel, AudioModel, AudioCenterModel, VoiceModel,
                 VoiceManagerDataModel, DataPointModel, DataSetModel>();
}

// Everything in this list is in the GUI namespace. GUIAxisModel and GUIAxesModel are not the same
// as GUIGraphAxisModel and GUIGraphAxesModel: the chart and the graph each have their own family,
// so an entry for one does not stand in for the other.
void RegisterGUIModels() {
    RegisterType<GUI::GUIBaseModel, GUI::GUIViewBaseModel, GUI::GUIWidgetModel, GUI::GUIImageModel,
                 GUI::GUIRelativeImageModel, GUI::GUILabelModel, GUI::GUIMarkdownModel, GUI::GUIVideoModel,
                 GUI::GUIButtonModel, GUI::GUICheckboxModel, GUI::GUIViewportModel, GUI::GUIInputModel,
                 GUI::GUIDropDownListModel, GUI::GUISliderModel, GUI::GUIScrollBarModel, GUI::GUIPanelModel,
                 GUI::GUIPageModel, GUI::GUIScreenModel, GUI::GUITooltip3DModel, GUI::GUIItemTemplateModel,
                 GUI::GUITableModel, GUI::GUITabControlModel, GUI::GUICollectionModel, GUI::GUIPopupModel,
                 GUI::GUIDialogueModel, GUI::GUIMessageDialogModel, GUI::GUIHelpPanelModel, GUI::GUIImageViewerModel,
                 GUI::GUITooltip2DModel, GUI::GUIAxisModel, GUI::GUIAxesModel, GUI::GUISeriesModel, GUI::GUIDataModel,
                 GUI::GUIChartModel, GUI::GUIGraphAxisModel, GUI::GUIGraphAxesModel, GUI::GUIGraphPieModel,
                 GUI::GUIGraphSeriesValuesModel, GUI::GUIGraphSeriesModel, GUI::GUIGraphModel>();
}

// Substances, mixtures, the rules of reactions and phases, and the tooltip formatters. The names
// come from several nested namespaces, and the nesting is part of the name: PhaseModel is known as
// part of Rules::PhaseSeparation.
void RegisterChemistryModels() {
    RegisterType<Substances::SubstanceTypeModel, Substances::SubstanceModel, Substances::SubstanceCollectionModel,
                 Substances::MixtureModel, Substances::MixtureCollectionModel, Rules::RuleModel,
                 Rules::RuleConditionModel, Rules::ConditionCollectionModel, Rules::ReagentModel,
                 Rules::ReagentCollectionModel, Rules::ElementRuleModel, Rules::ReactionRuleModel,
                 Rules::MixtureTransferRuleModel, Rules::SolutionRuleModel,
                 Rules::PhaseSeparation::AssociatedSubstanceModel,
                 Rules::PhaseSeparation::AssociatedSubstanceCollectionModel, Rules::PhaseSeparation::PhaseModel,
                 Rules::PhaseSeparation::PhaseCollectionModel, Rules::PhaseSeparation::PhaseSeparationRuleModel,
                 Rules::PhaseSeparation::PhaseMergeRuleModel, Rules::PhaseSeparation::PhaseOrderRuleModel,
                 TooltipFormatters::CommonTooltipFormatterModel, TooltipFormatters::RegularTooltipFormatterModel,
                 TooltipFormatters::NoNumbersTooltipFormatterModel, TooltipFormatters::DetailedTooltipFormatterModel>();
}

// Templates are types apart from the models that they are named after:
// Templates::MissionTemplateModel is listed here, MissionModel in the progression group. A new
// kind of template therefore needs an entry even if its model already has one.
void RegisterTemplateModels() {
    RegisterType<Templates::TemplateModel, Templates::ActionTemplateModel, Templates::AudioCenterTemplateModel,
                 Templates::ConditionTemplateModel, Templates::ElementTemplateModel, Templates::FieldTemplateModel,
                 Templates::GUITemplateModel, Templates::AssignmentTemplateModel, Templates::MissionTemplateModel,
                 Templates::TaskTemplateModel, Templates::MixtureTemplateModel,
                 Templates::MultipleChoiceQuizTemplateModel, Templates::PlayerTemplateModel,
                 Templates::SceneTemplateModel, Templates::StateGroupTemplateModel, Templates::StateTemplateModel,
                 Templates::SubstanceTemplateModel, Templates::TriggerTemplateModel>();
}

} // namespace

// The helpers are in an unnamed namespace, so other source files can reach them only through this
// function. A new helper must be called here as well, or its types stay unknown by name. Nothing
// records that it has run: a second call hands every type to RegisterType again.
void RegisterModelTypes() {
    // No call takes or gives back anything, so the helpers share no state in this code. The order
    // goes from plain values through the base models to the groups that build on them.
    RegisterValues();
    RegisterDocumentModels();
    RegisterSceneModels();
    RegisterActionModels();
    RegisterConditionModels();
    RegisterProgressionModels();
    RegisterPlayHistoryModels();
    RegisterMediaModels();
    RegisterGUIModels();
    RegisterChemistryModels();
    RegisterTemplateModels();
}

} // namespace Zemra::Zarar::Model
