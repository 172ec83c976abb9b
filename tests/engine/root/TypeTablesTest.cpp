/*
 * Checks the engine's type registry against hand-written tables of names: which view model type a
 * model class yields under a family key, and which view type a view model yields. A table row is
 * split into two relative names, the test prepends the namespace roots, and a lookup by name turns
 * the registry's answer into text that is compared with the expected full name. One test goes the
 * other way and starts from the element lists that documents accept. The table tests take their
 * registry from the fixture, while the last one builds its own container and mapper to show that
 * one table can be replaced alone.
 */
#include "support/EngineFixture.h"

#include "app/Modules.h"

#include "content/templates/ITemplate.h"
#include "core/IoCContainer.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "model/ElementNames.h"
#include "model/EngineModel.h"
#include "model/scene/ElementModel.h"
#include "net/pipeline/Interfaces.h"
#include "viewmodels/base/IView.h"
#include "viewmodels/progression/media/IAudioManager.h"
#include "viewmodels/progression/media/IMediaManager.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/states/State.h"
#include "views/scene/elements/StateViews.h"

namespace {

using namespace Zemra::Zarar;

/// One family of the registry: each class with the type it yields. A class written alone yields by the naming rule:
/// `Model.X.YModel` gives `ViewModels.X.Y`.
struct Family {
    // The key type's name without the "Zemra.Zarar." root, which the test prepends. Like the rows,
    // it is a view into a string literal, so nothing has to own the text.
    std::string_view Key;
    // Class names relative to "Zemra.Zarar.Model.", optionally followed by "=" and the yielded
    // name relative to "Zemra.Zarar.ViewModels.". A class may stand in several families: TaskModel
    // appears under both ViewModels.Task and ViewModels.Assignment and yields ViewModels.Task each
    // time.
    std::vector<std::string_view> Rows;
};

// Classes and keys relative to "Zemra.Zarar.", except where a row spells another root.
const std::vector<Family> ModelFamilies = {
    {"ViewModels.Element",
     {"ElementModel", "PlaceholderModel", "ConfigurationModel", "SlotModel", "SurfaceModel", "ContainerModel",
      "AssistantModel", "FlatContainerModel"}},
    {"ViewModels.Player", {"PlayerModel"}},
    {"ViewModels.AudioCenter", {"AudioCenterModel"}},
    {"ViewModels.MessageHandler", {"MessageHandlerModel"}},
    {"ViewModels.Field", {"FieldModel", "LocalFieldModel"}},
    {"ViewModels.Rules.Rule",
     {"Rules.ElementRuleModel", "Rules.ReactionRuleModel", "Rules.MixtureTransferRuleModel",
      "Rules.PhaseSeparation.PhaseMergeRuleModel", "Rules.PhaseSeparation.PhaseOrderRuleModel",
      "Rules.PhaseSeparation.PhaseSeparationRuleModel", "Rules.SolutionRuleModel"}},
    {"ViewModels.Rules.RuleCondition", {"Rules.RuleConditionModel"}},
    {"ViewModels.Task", {"TaskModel"}},
    {"ViewModels.Mission", {"MissionModel"}},
    {"ViewModels.Assignment", {"TaskModel=Task", "MissionModel=Mission"}},
    {"ViewModels.Quest", {"QuestModel"}},
    {"ViewModels.GUI.Dialogue.Conversation", {"QuizModel=GUI.Dialogue.MultipleChoiceQuiz"}},
    {"ViewModels.DataSet", {"DataSetModel"}},
    {"ViewModels.DataPoint", {"DataPointModel"}},
    {"ViewModels.Base",
     {"TooltipFormatters.RegularTooltipFormatterModel", "TooltipFormatters.NoNumbersTooltipFormatterModel",
      "TooltipFormatters.DetailedTooltipFormatterModel", "Substances.MixtureModel", "VoiceManagerDataModel",
      "ExplorationModeModel"}},
    {"ViewModels.Screen", {"ScreenModel", "FloatingScreenModel"}},
    {"Interfaces.ITemplate",
     {"Templates.PlayerTemplateModel", "Templates.AudioCenterTemplateModel", "Templates.TemplateModel",
      "Templates.ElementTemplateModel", "Templates.GUITemplateModel", "Templates.TaskTemplateModel",
      "Templates.MissionTemplateModel", "Templates.MultipleChoiceQuizTemplateModel", "Templates.ConditionTemplateModel",
      "Templates.ActionTemplateModel", "Templates.SceneTemplateModel", "Templates.MixtureTemplateModel",
      "Templates.SubstanceTemplateModel", "Templates.StateGroupTemplateModel", "Templates.StateTemplateModel",
      "Templates.TriggerTemplateModel", "Templates.FieldTemplateModel"}},
    {"ViewModels.Action",
     {"Actions.OpenPopupModel=Actions.OpenPopupAction", "Actions.EndConversationModel", "Actions.EndQuizModel",
      "Actions.ClosePopupModel=Actions.ClosePopupAction", "Actions.ZoomOutModel",
      "Actions.CancelEventModel=Actions.CancelEventAction", "Actions.CompleteTaskModel", "Actions.SetterModel",
      "Actions.StartConversationModel", "Actions.OpenConversationModel", "Actions.WaitModel=Actions.WaitAction",
      "Actions.WaitForNotificationModel", "Actions.WaitForConditionModel", "Actions.ControlMediaModel",
      "Actions.GotoStateModel", "Actions.CreateItemModel", "Actions.DestroyItemModel",
      "Actions.DestroyPlaceholderItemModel", "Actions.ModifyContentModel=Actions.ModifyContentAction",
      "Actions.CopyContentModel=Actions.CopyContentAction", "Actions.ShowMediaModel", "Actions.ShowSceneModel",
      "Actions.ShowExplorationSceneModel", "Actions.HideExplorationSceneModel", "Actions.DiscardItemInHandModel",
      "Actions.OpenURLModel", "Actions.EndGameModel", "Actions.ExitGameModel",
      "Simulator.SetVariableModel=Simulators.SetVariableAction", "Simulator.SetDataModel=Simulators.SetDataAction",
      "Simulator.ClearDataModel=Simulators.ClearDataAction", "Simulator.RemoveDataModel=Simulators.RemoveDataAction",
      "Actions.SaveActionModel", "Actions.PlaySoundModel", "Actions.StopSoundModel",
      "Actions.ShowLastConversationModel", "Actions.ResetChartModel", "Actions.ExplodeModel=Actions.ExplodeAction",
      "Actions.MoveToModel", "Actions.AnimateHandToModel", "Actions.CancelHandAnimationModel",
      "Actions.StartQuizBlockModel", "Actions.DebugModel", "Actions.ResetMissionModel",
      "Actions.ShowMessageDialogModel=ShowMessageDialog", "LapseTimeModel=Actions.LapseTime",
      "Actions.StreakElementModel", "Actions.ClickStepvisorObjectModel", "Actions.ControlMusicModel",
      "Actions.SendMessageModel", "Actions.SetFieldModel", "Actions.CompositeActionModel",
      "Actions.StartTimeLapseModel", "Actions.StopTimeLapseModel", "Actions.Rules.AddImpactModel",
      "Actions.Rules.RemoveImpactModel", "Actions.Substances.CopyMixtureModel", "Actions.Substances.ModifyMixtureModel",
      "Actions.StartRecordDataModel", "Actions.StopRecordDataModel", "Actions.ResetDataSetModel",
      "Actions.ReadOutTextModel", "Actions.AddNavigatableModel", "Actions.RemoveNavigatableModel",
      // Those that a replay plays in place of the learner.
      "Actions.SkipMissionModel", "Actions.ClickModel", "Actions.ChooseOptionModel", "Actions.AnswerQuizModel",
      "Actions.IterateSimulationModel=Actions.WaitForSimulationIteration", "Actions.ExtendFrameModel",
      "Actions.BroadcastNotificationModel", "Actions.StopAnimationModel"}},
    {"ViewModels.Triggers.Trigger",
     {"Triggers.TriggerModel=Triggers.AutoTrigger", "Triggers.ContentTriggerModel", "Triggers.DialogTriggerModel",
      "Triggers.EventTriggerModel", "Triggers.NotificationTriggerModel"}},
    {"ViewModels.Conditions.Condition",
     {"Conditions.DataConditionModel", "Conditions.TimerConditionModel", "Conditions.TaskCompletedModel",
      "Conditions.TaskNotCompletedModel", "Conditions.TaskSkippedModel", "Conditions.CompositeConditionModel",
      "Conditions.TrueConditionModel", "Conditions.FalseConditionModel", "Conditions.NotificationConditionModel",
      "Conditions.QuizBlockCompletedModel", "Conditions.ConversationShownModel",
      "Conditions.CurrentExplorationSceneModel", "Conditions.PreviousExplorationSceneModel"}},
    {"ViewModels.GUI.GUIPanel",
     {"GUI.GUIPanelModel", "GUI.GUIScreenModel", "GUI.GUIPopupModel", "GUI.GUIDialogueModel", "GUI.GUITooltip3DModel",
      "GUI.GUITooltip2DModel", "GUI.GUIHelpPanelModel"}},
    {"ViewModels.GUIBase",
     {"GUI.GUIPanelModel",
      "GUI.GUITableModel",
      "GUI.GUITabControlModel",
      "GUI.GUIChartModel",
      "GUI.GUIImageModel",
      "GUI.GUIRelativeImageModel",
      "GUI.GUILabelModel",
      "GUI.GUIButtonModel",
      "GUI.GUIDialogueModel",
      "GUI.GUIImageViewerModel",
      "GUI.GUIMarkdownModel",
      "GUI.GUIPopupModel",
      "GUI.GUIDropDownListModel",
      "GUI.GUISliderModel",
      "GUI.GUIScrollBarModel",
      "GUI.GUIVideoModel",
      "GUI.GUIMessageDialogModel=GUIMessageDialog",
      "GUI.GUICheckboxModel",
      "GUI.GUIInputModel",
      "GUI.GUIHelpPanelModel",
      "GUI.GUIScreenModel",
      "GUI.GUITooltip3DModel",
      "GUI.GUITooltip2DModel",
      "GUI.GUIGraphModel"}},
};

// Classes relative to "Zemra.Zarar.ViewModels.", views to "Zemra.Zarar.Views.".
const std::vector<std::string_view> Views = {
    "Element=ElementView",
    "Slot=ElementView",
    "Configuration=ElementView",
    "Placeholder=PlaceholderView",
    "LoaderScene=LoaderSceneView",
    "Scene=SceneView",
    "AlwaysOnTopScene=AlwaysOnTopSceneView",
    "ExplorationScene=ExplorationSceneView",
    "Surface=ElementView",
    "Container=ContainerView",
    "Assistant=AssistantView",
    "FlatContainer=FlatContainerView",
    "Decal=DecalView",
    "Screen=ScreenView",
    "FloatingScreen=FloatingScreenView",
    "Hand=HandView",
    "StateGroup=StateGroupView",
    "State=StateView",
    "GUIBase=GUI.GUIViewBase",
    "GUI.GUIData=GUI.GUIDataView",
    "GUI.GUIPanel=GUIPanelView",
    "GUI.GUIPopup=GUIPopupView",
    "GUI.GUIDialogue=GUIDialogueView",
    "GUI.GUIImageViewer=GUIPopupView",
    "GUI.GUITable=GUITableView",
    "GUI.GUIPage=GUIPageView",
    "GUI.GUIItemTemplate=GUIItemTemplateView",
    "GUI.GUIScreen=GUIScreenView",
    "GUI.GUITooltip3D=GUITooltip3DView",
    "GUI.GUITooltip2D=GUI.GUITooltip2DView",
    "GUIMessageDialog=GUIMessageDialogView",
    "GUI.GUIHelpPanel=GUIPopupView",
    "GUI.GUIImage=GUI.GUIImageView",
    "GUI.GUIVideo=GUI.GUIVideoView",
    "GUI.GUIRelativeImage=GUI.GUIRelativeImageView",
    "GUI.GUILabel=GUI.GUILabelView",
    "GUI.GUIButton=GUI.GUIButtonView",
    "GUI.GUIViewport=GUI.GUIViewportView",
    "GUI.GUITabControl=GUIPanelView",
    "GUI.GUIMarkdown=GUI.GUIMarkdownView",
    "GUI.GUIDropDownList=GUI.GUIDropDownListView",
    "GUI.GUISlider=GUI.GUISliderView",
    "GUI.GUIScrollBar=GUI.GUIScrollBarView",
    "GUI.GUIAxis=GUI.GUIAxisView",
    "GUI.GUIAxes=GUI.GUIAxesView",
    "GUI.GUIChart=GUI.GUIChartView",
    "GUI.GUISeries=GUI.GUISeriesView",
    "GUI.GUICheckbox=GUI.GUICheckboxView",
    "GUI.GUIInput=GUI.GUIInputView",
    "Player=PlayerView",
    "GUI.GUIGraph=GUI.GUIGraphView",
};

/// What the registry yields for the class under the key, as a full name, or "none".
std::string Yields(Core::IoCContainer& registry, const std::string& className, const Type& family) {
    // The class is found by its full name at run time, so a misspelt or unregistered name shows up
    // as a failed comparison, not as a compile error.
    const Ptr<const Type> type = Type::Find(className);
    if (!type) {
        // This text differs from "none" on purpose of the comparisons: a test that expects "none"
        // still fails when the class itself cannot be found.
        return "no type " + className;
    }
    // The lookup has two steps: first the registrations held for the class, then the type
    // registered there under the family key. The first step may give null, so it is checked before
    // the second. Both a class without registrations and a class without this key end as "none".
    const auto families = registry.GetContainerFor(*type);
    const Ptr<const Type> yielded = families ? families->GetInstanceType(family) : nullptr;
    return yielded ? yielded->GetFullName() : "none";
}

/// Interfaces are keys without being registered by name.
Ptr<const Type> FindKey(const std::string& key) {
    // The model table spells this interface as the key "Interfaces.ITemplate", and a search by
    // name would not find it, so its type is taken at compile time. Another interface used as a
    // key by name needs a branch of its own here; otherwise the lookup reports "no type" and the
    // name.
    if (key == "Zemra.Zarar.Interfaces.ITemplate") {
        return TypeOf<Interfaces::ITemplate>();
    }
    return Type::Find(key);
}

// The overload for keys that come from a table as text. It resolves the key and passes the rest to
// the overload above. An unknown key gives "no type" with the key's name, so it is not mistaken
// for a missing registration.
std::string Yields(Core::IoCContainer& registry, const std::string& className, const std::string& key) {
    const Ptr<const Type> family = FindKey(key);
    return family ? Yields(registry, className, *family) : "no type " + key;
}

/// "Placeholder=PlaceholderView" as its two halves; alone, the second follows the naming rule.
std::pair<std::string, std::string> Split(std::string_view row) {
    // With an equals sign the row is cut around the first one: "TaskModel=Task" gives "TaskModel"
    // and "Task".
    const size_t equals = row.find('=');
    if (equals != std::string_view::npos) {
        return {std::string(row.substr(0, equals)), std::string(row.substr(equals + 1))};
    }
    // Cuts the last five characters without looking at them, so a row written alone must end in
    // "Model". "SlotModel" has nine characters and keeps four, giving "Slot".
    std::string yielded(row.substr(0, row.size() - std::string_view("Model").size()));
    return {std::string(row), yielded};
}

using TypeTablesTest = Testing::EngineFixture;

// For the key "ViewModels.Quest" and the row "QuestModel", the class is
// "Zemra.Zarar.Model.QuestModel", the key "Zemra.Zarar.ViewModels.Quest" and the expected answer
// also "Zemra.Zarar.ViewModels.Quest".
TEST_F(TypeTablesTest, EachModelYieldsItsViewModelUnderEachFamily) {
    Core::IoCContainer& registry = GetRegistry();
    for (const Family& family : ModelFamilies) {
        for (std::string_view row : family.Rows) {
            const auto [model, viewModel] = Split(row);
            // EXPECT, not ASSERT, lets the loop go on after a wrong row, so one run lists every
            // mismatch. The message names the family too, because the same class can occur in more
            // than one.
            EXPECT_EQ(Yields(registry, "Zemra.Zarar.Model." + model, "Zemra.Zarar." + std::string(family.Key)),
                      "Zemra.Zarar.ViewModels." + viewModel)
                << model << " as " << family.Key;
        }
    }
}

TEST_F(TypeTablesTest, EachViewModelYieldsItsView) {
    // Set before the registry is requested, here and in the test of the managers. The tests that
    // only ask for view models leave it alone.
    HasViews = true;
    Core::IoCContainer& registry = GetRegistry();
    for (std::string_view row : Views) {
        // Each row of this table needs its equals sign, since the naming rule only strips "Model"
        // and would not lead to a view. The halves need not match in namespace:
        // "GUI.GUIPanel=GUIPanelView" expects "Zemra.Zarar.Views.GUIPanelView".
        const auto [viewModel, view] = Split(row);
        EXPECT_EQ(Yields(registry, "Zemra.Zarar.ViewModels." + viewModel, TypeOf<Views::IView>()),
                  "Zemra.Zarar.Views." + view)
            << viewModel;
    }
}

/// The element names that a list of the document accepts.
Kit::XmlItems ItemsOf(const Type& owner, std::string_view member) {
    // An unknown member name gives an empty list instead of a failure here; the size check in the
    // test below then catches it.
    const Ptr<const Member> found = owner.FindMember(member);
    return found ? Kit::XmlItems(found->Xml.Items) : Kit::XmlItems();
}

// Takes its classes from the lists of accepted elements, not from the table above, so an element
// that a document may hold but that has no registration fails here even if nobody wrote a row for
// it.
TEST_F(TypeTablesTest, EveryElementThatADocumentCanHoldYieldsItsViewModel) {
    Core::IoCContainer& registry = GetRegistry();
    const std::vector<std::pair<std::string, Kit::XmlItems>> lists = {
        {"Zemra.Zarar.ViewModels.Action", Model::ActionElements()},
        {"Zemra.Zarar.ViewModels.Conditions.Condition", Model::ConditionElements()},
        {"Zemra.Zarar.ViewModels.Triggers.Trigger", Model::TriggerElements()},
        {"Zemra.Zarar.ViewModels.GUIBase", Model::PanelChildElements()},
        {"Zemra.Zarar.ViewModels.Element", ItemsOf(TypeOf<Model::ElementsModel>(), "List")},
        {"Zemra.Zarar.ViewModels.Screen", ItemsOf(TypeOf<Model::ElementModel>(), "Screens")},
        {"Zemra.Zarar.ViewModels.Rules.Rule", ItemsOf(TypeOf<Model::EngineModel>(), "Rules")},
        {"Zemra.Zarar.ViewModels.Field", ItemsOf(TypeOf<Model::EngineModel>(), "Fields")},
    };
    for (const auto& [family, items] : lists) {
        // Without this check an empty list would pass unnoticed, because the inner loop would have
        // nothing to compare.
        EXPECT_GT(items.size(), 0u) << family;
        for (const Kit::XmlMapping::Item& item : items) {
            // No expected name is known here, so only the root is checked. That is enough to tell
            // success from failure, as neither "none" nor a text starting with "no type" begins
            // with "Zemra.Zarar.".
            EXPECT_THAT(Yields(registry, item.ItemType->GetFullName(), family), testing::StartsWith("Zemra.Zarar."))
                << "<" << item.Name << "> as " << family;
        }
    }
}

TEST_F(TypeTablesTest, TheCentersYieldTheirManagersAndTheServicesAreShared) {
    HasViews = true;
    Core::IoCContainer& registry = GetRegistry();
    // The manager interface itself is the key, passed as a type, so no search by name is needed
    // for it.
    EXPECT_EQ(Yields(registry, "Zemra.Zarar.ViewModels.AudioCenter", TypeOf<Interfaces::IAudioManager>()),
              "Zemra.Zarar.HAL.AudioManager");
    EXPECT_EQ(Yields(registry, "Zemra.Zarar.ViewModels.MediaCenter", TypeOf<Interfaces::IMediaManager>()),
              "Zemra.Zarar.HAL.MediaManager");

    using TextRequests = Core::DataLoading::Web::IHttpRequestBuilder<std::string>;
    const Ref<TextRequests> requests = registry.GetInstance<TextRequests>();
    // Stops the test when nothing is returned; two null references would otherwise compare equal
    // and the sharing check below would prove nothing.
    ASSERT_TRUE(requests);
    // A second request has to return the same builder as the first, not a new one.
    EXPECT_EQ(requests, registry.GetInstance<TextRequests>());
    EXPECT_TRUE(registry.GetInstance<Interfaces::ICoroutineManager>());
}

TEST_F(TypeTablesTest, TypesOutsideTheTablesYieldNothing) {
    Core::IoCContainer& registry = GetRegistry();
    // SceneModel has no row in the model table. The answer must be exactly "none", which also
    // proves that both names were found.
    EXPECT_EQ(Yields(registry, "Zemra.Zarar.Model.SceneModel", "Zemra.Zarar.ViewModels.Element"), "none");
    // ElementModel does have a row, but under ViewModels.Element. This shows that an entry under
    // one key does not answer for another.
    EXPECT_EQ(Yields(registry, "Zemra.Zarar.Model.ElementModel", "Zemra.Zarar.ViewModels.Screen"), "none");
}

/// A program that shows its elements otherwise, and is like the others in every other table.
class OwnViewsMapper : public Core::EngineIoCMapper {
public:
    using EngineIoCMapper::EngineIoCMapper;

protected:
    // Replaces the inherited table as a whole: the base version is not called, so Element is the
    // only view model that this method gives a view.
    void ViewModelsToViewsMapInjections() override {
        GetIoCContainer().RegisterFor<ViewModels::Element>().TypeOf<Views::IView>().To<Views::StateView>();
    }
};

TEST_F(TypeTablesTest, AProgramReplacesOneTableAndKeepsTheOthers) {
    // A container of its own keeps the replaced table away from the fixture's registry. It is
    // declared before the mapper, which is built on a reference to it, and so outlives it.
    const Ref<Core::IoCContainer> registry = Make<Core::IoCContainer>();
    OwnViewsMapper mapper(*registry);
    const Ref<Core::CoroutineManager> routines = Make<Core::CoroutineManager>(true);
    mapper.RegisterCoroutineManager(*routines);
    // Called through the base class's interface, this has to reach the override above for the
    // first expectation below to hold.
    mapper.MapInjections();

    EXPECT_EQ(Yields(*registry, "Zemra.Zarar.ViewModels.Element", TypeOf<Views::IView>()),
              "Zemra.Zarar.Views.StateView");
    // The usual table gives Placeholder a PlaceholderView. The override leaves it out, and the
    // entry for Element does not stand in for it.
    EXPECT_EQ(Yields(*registry, "Zemra.Zarar.ViewModels.Placeholder", TypeOf<Views::IView>()), "none");
    // The override registers no panel view, yet one is expected, so the views of GUI elements must
    // not depend on the replaced method.
    EXPECT_EQ(Yields(*registry, "Zemra.Zarar.ViewModels.GUI.GUIPanel", TypeOf<Views::IView>()),
              "Zemra.Zarar.Views.GUIPanelView");
    // The model table and the managers checked next must be filled as usual despite the replaced
    // view table.
    EXPECT_EQ(Yields(*registry, "Zemra.Zarar.Model.PlaceholderModel", "Zemra.Zarar.ViewModels.Element"),
              "Zemra.Zarar.ViewModels.Placeholder");
    EXPECT_EQ(Yields(*registry, "Zemra.Zarar.ViewModels.AudioCenter", TypeOf<Interfaces::IAudioManager>()),
              "Zemra.Zarar.HAL.AudioManager");
    // The registry has to hand back the very manager given to the mapper, not one it made itself.
    EXPECT_EQ(registry->GetInstance<Interfaces::ICoroutineManager>(), routines);

    // The manager registered earlier already occupies this interface. Passing the same object
    // again must still fail, so what counts is the interface and not whether the instance differs.
    // The whole text is compared, including the short type name in brackets.
    EXPECT_EQ(Testing::FailureOf([&] { mapper.RegisterInterfaceInstance<Interfaces::ICoroutineManager>(*routines); }),
              "InterfaceInjectionException: Attempt to register type [ICoroutineManager] instance twice.");
}

} // namespace
