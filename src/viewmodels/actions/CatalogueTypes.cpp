/*
 * Keeps one constant table that pairs model classes with the actions made from them, and answers
 * two separate calls from it. Each row carries two function pointers, instantiated for its pair,
 * and the registry table that the pair belongs to. Registering types walks all the rows and needs
 * no registry; mapping walks them again and writes just the rows of the table that the caller
 * names. A row added to the table therefore reaches both calls, and an action cannot be mapped
 * here without its type being registered as well.
 */
#include "viewmodels/actions/CatalogueTypes.h"

#include "core/IoCContainer.h"
#include "engine/startup/MappingTable.h"
#include "model/actions/DialogueActionModels.h"
#include "model/actions/FlowActionModels.h"
#include "model/actions/InteractionActionModels.h"
#include "model/actions/LabTimeActionModels.h"
#include "model/actions/MediaActionModels.h"
#include "model/actions/SceneActionModels.h"
#include "viewmodels/actions/dialogue/ConversationActions.h"
#include "viewmodels/actions/dialogue/DialogueAutomation.h"
#include "viewmodels/actions/dialogue/PopupActions.h"
#include "viewmodels/actions/lab/ContentActions.h"
#include "viewmodels/actions/lab/HandActions.h"
#include "viewmodels/actions/lab/ItemActions.h"
#include "viewmodels/actions/lab/MoveTo.h"
#include "viewmodels/actions/lab/NavigatableActions.h"
#include "viewmodels/actions/lab/SceneActions.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/actions/media/ReadOutText.h"
#include "viewmodels/actions/media/SoundActions.h"
#include "viewmodels/actions/progress/MessagingActions.h"
#include "viewmodels/actions/progress/ProgressActions.h"
#include "viewmodels/actions/time/RecordingActions.h"
#include "viewmodels/actions/time/TimeLapseActions.h"
#include "viewmodels/actions/values/SetField.h"
#include "viewmodels/actions/values/Setter.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

namespace Models = Model::Actions;

/// An action, the model that it is made from, and the table of the registry that holds the pair.
struct Row {
    // Registers the action's type alone; the model's type is not registered through this table.
    void (*Register)();
    // The registry comes in as an argument, so the row depends on no object that exists only at
    // run time and can stay `constexpr`.
    void (*Map)(Core::IoCContainer& registry);
    // Compared with the table that `RegisterCatalogueMappings` is asked for. A row whose table is
    // not asked for still has its type registered, but gets no mapping.
    Core::MappingTable Table;

    // The two classes are template arguments, so the lambdas capture nothing and convert to plain
    // function pointers. A capture would break that conversion, and with it the constant table.
    template <class OwnModel, class OwnAction>
    static constexpr Row Of(Core::MappingTable table = Core::MappingTable::ActionModelsToActions) {
        return {[] { RegisterType<OwnAction>(); },
                [](Core::IoCContainer& registry) {
                    // The pair is filed under the base class `Action`, with the model class as the
                    // key and the action class as the result. The extra `template` words are
                    // required because the type of the expression depends on `OwnModel`.
                    registry.RegisterFor<OwnModel>().template TypeOf<Action>().template To<OwnAction>();
                },
                table};
    }

    /// One that a replay plays in place of the learner.
    template <class OwnModel, class OwnAction>
    static constexpr Row AutoPlay() {
        // Differs from a plain `Of` in the table alone, so the pair stays out of the mappings for
        // `ActionModelsToActions`.
        return Of<OwnModel, OwnAction>(Core::MappingTable::AutoPlayActionsToActions);
    }
};

// The order of the rows is the order in which types are registered and pairs are mapped. An entry
// needs the model first and the action second. `LapseTimeModel` is the one model taken from
// `Model` itself instead of `Model::Actions`.
constexpr Row Catalogue[] = {
    Row::Of<Models::SetterModel, Setter>(),
    Row::Of<Models::SetFieldModel, SetField>(),

    Row::Of<Models::GotoStateModel, GotoState>(),
    Row::Of<Models::ExplodeModel, ExplodeAction>(),
    Row::Of<Models::DestroyItemModel, DestroyItem>(),
    Row::Of<Models::CreateItemModel, CreateItem>(),
    Row::Of<Models::DestroyPlaceholderItemModel, DestroyPlaceholderItem>(),
    Row::Of<Models::DiscardItemInHandModel, DiscardItemInHand>(),
    Row::Of<Models::CopyContentModel, CopyContentAction>(),
    Row::Of<Models::ModifyContentModel, ModifyContentAction>(),
    Row::Of<Models::AnimateHandToModel, AnimateHandTo>(),
    Row::Of<Models::CancelHandAnimationModel, CancelHandAnimation>(),
    Row::Of<Models::MoveToModel, MoveTo>(),
    Row::Of<Models::ZoomOutModel, ZoomOut>(),
    Row::Of<Models::AddNavigatableModel, AddNavigatable>(),
    Row::Of<Models::RemoveNavigatableModel, RemoveNavigatable>(),
    Row::Of<Models::ShowSceneModel, ShowScene>(),
    Row::Of<Models::ShowExplorationSceneModel, ShowExplorationScene>(),
    Row::Of<Models::HideExplorationSceneModel, HideExplorationScene>(),

    Row::Of<Models::OpenConversationModel, OpenConversation>(),
    Row::Of<Models::StartConversationModel, StartConversation>(),
    Row::Of<Models::StartQuizBlockModel, StartQuizBlock>(),
    Row::Of<Models::EndConversationModel, EndConversation>(),
    Row::Of<Models::ShowLastConversationModel, ShowLastConversation>(),
    Row::Of<Models::OpenPopupModel, OpenPopupAction>(),
    Row::Of<Models::ClosePopupModel, ClosePopupAction>(),
    Row::AutoPlay<Models::ChooseOptionModel, ChooseOption>(),
    Row::AutoPlay<Models::AnswerQuizModel, AnswerQuiz>(),
    Row::Of<Models::EndQuizModel, EndQuiz>(),

    Row::Of<Models::CompleteTaskModel, CompleteTask>(),
    Row::Of<Models::ResetMissionModel, ResetMission>(),
    Row::AutoPlay<Models::SkipMissionModel, SkipMission>(),
    Row::Of<Models::SaveActionModel, SaveAction>(),
    Row::Of<Models::EndGameModel, EndGame>(),
    Row::Of<Models::ExitGameModel, ExitGame>(),
    Row::AutoPlay<Models::ExtendFrameModel, ExtendFrame>(),
    Row::Of<Models::SendMessageModel, SendMessage>(),
    Row::AutoPlay<Models::BroadcastNotificationModel, BroadcastNotification>(),
    Row::Of<Models::CancelEventModel, CancelEventAction>(),
    Row::Of<Models::OpenURLModel, OpenURL>(),
    Row::Of<Models::DebugModel, Debug>(),

    Row::Of<Models::PlaySoundModel, PlaySound>(),
    Row::Of<Models::ControlMusicModel, ControlMusic>(),
    Row::Of<Models::StopSoundModel, StopSound>(),
    Row::Of<Models::ShowMediaModel, ShowMedia>(),
    Row::Of<Models::ControlMediaModel, ControlMedia>(),
    Row::AutoPlay<Models::StopAnimationModel, StopAnimation>(),
    Row::Of<Models::ReadOutTextModel, ReadOutText>(),

    Row::Of<Models::StartTimeLapseModel, StartTimeLapse>(),
    Row::Of<Models::StopTimeLapseModel, StopTimeLapse>(),
    Row::Of<Model::LapseTimeModel, LapseTime>(),
    Row::Of<Models::StartRecordDataModel, StartRecordData>(),
    Row::Of<Models::StopRecordDataModel, StopRecordData>(),
    Row::Of<Models::ResetDataSetModel, ResetDataSet>(),
    Row::Of<Models::ResetChartModel, ResetChart>(),
};

} // namespace

void RegisterCatalogueTypes() {
    // None of these classes has a row, because no model is mapped to them here, so the loop below
    // would not reach them. They are registered ahead of the actions in the table.
    RegisterType<ElementAction, ItemOperation, NavigatableAction, GUIDialogueAction, PopupAction, MissionAction,
                 DataSetAction>();
    for (const Row& row : Catalogue) {
        row.Register();
    }
}

// Each call fills a single table, so the caller has to come once for each table that it wants
// filled. For `ActionModelsToActions` it maps `SetterModel` and passes over `ChooseOptionModel`;
// for `AutoPlayActionsToActions` it does the reverse. A table that no row names leaves the
// registry as it was.
void RegisterCatalogueMappings(Core::IoCContainer& registry, Core::MappingTable table) {
    for (const Row& row : Catalogue) {
        if (row.Table == table) {
            row.Map(registry);
        }
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
