/*
 * Builds the parts of a running lab and gives the rest of the program one place to reach them.
 * Init takes the collaborators, makes the lists, runs the base's Init, and then makes the clock,
 * the managers, the centers, the navigation, the voices and the save controller, in an order where
 * later parts use earlier ones. Services that the container may lack are replaced by idle ones or
 * skipped, except for the coroutine manager, whose absence stops Init. Most of the remaining
 * methods pass a question on to one of these parts, so they count on Init having run.
 */
#include "engine/EngineBase.h"

#include <charconv>

#include "content/assets/IAssetLoader.h"
#include "content/documents/QuizBlockLoader.h"
#include "core/IoCContainer.h"
#include "core/collections/ObservableDictionary.h"
#include "core/markup/MarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/analytics/AnalyticsEventManager.h"
#include "engine/managers/ClickCounter.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/EmphasisManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PopupManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/managers/RuleManager.h"
#include "engine/managers/SimulationManager.h"
#include "engine/managers/StateManager.h"
#include "engine/managers/TaskManager.h"
#include "engine/managers/TextPreparer.h"
#include "engine/services/AssetLookup.h"
#include "engine/services/IPerformanceController.h"
#include "engine/services/IdleServices.h"
#include "engine/services/PauseManager.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/random/RandomFactory.h"
#include "foundation/scheduling/Command.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/Guid.h"
#include "localization/LocalizationHelper.h"
#include "migration/IXmlMigrationManager.h"
#include "model/EngineModel.h"
#include "model/media/AudioModels.h"
#include "model/progression/QuestModels.h"
#include "model/scene/PlaceholderModels.h"
#include "save/ISerializationStrategy.h"
#include "save/SaveControllers.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/AsyncManager.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/progression/data/DataSet.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/PlayHistory.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/media/Voice.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/ScoreManager.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/progression/quizzes/TextCollections.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/containers/ContentType.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/elements/TooltipController.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::Core {

namespace {

// Takes the first eight hexadecimal digits of a new GUID as 32 bits, so the seed can be negative:
// "0000000a" gives 10 and "ffffffff" gives -1.
int DrawRandomSeed() {
    const std::string digits = Guid::NewGuid().ToString().substr(0, 8);
    std::uint32_t seed = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), seed, 16);
    return static_cast<int>(seed);
}

// Fills a gap in the model itself and not in a copy, so the view model made from the result and
// the engine's model share one object. A part that is there already is left alone.
template <class T>
T& EnsureModel(Ref<T>& model) {
    if (!model) {
        model = Make<T>();
    }
    return *model;
}

} // namespace

// A property marked WriteProtected is filled through SetProtected, as Init does for Time and
// TagLookup. One without the mark takes a plain Set, as this one, MediaCenter and AudioCenter do.
const Property<Ref<ViewModels::Collections::MessageCollection>> EngineBase::BroadcastedMessagesProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::string> EngineBase::LastShowMessageNotificationProperty;
const Property<Model::Enums::Notification> EngineBase::LastMediaAnimationNotificationProperty;
const Property<std::string> EngineBase::OriginalXMLNameProperty{{.Flags = Flag::Internal}};
const Property<Ref<ViewModels::Time>> EngineBase::TimeProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<ViewModels::Asset>>> EngineBase::AssetsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseCollection<ViewModels::Image>>> EngineBase::ImagesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<ViewModels::Wiki>>> EngineBase::WikisProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<ViewModels::GUI::GUICollection>> EngineBase::GUIProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseDictionary<ViewModels::ContentType>>> EngineBase::ContentTypesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseDictionary<ViewModels::Substances::SubstanceType>>> EngineBase::SubstanceTypesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseCollection<ViewModels::Attribute>>> EngineBase::AttributesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<ViewModels::Collections::QuizBlockReferenceCollection>> EngineBase::QuizBlockReferencesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<ViewModels::Quest>>> EngineBase::QuestsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<ViewModels::ExplorationMode>> EngineBase::ExplorationModeProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<ViewModels::Collections::SceneCollection>> EngineBase::ScenesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<ViewModels::Simulators::Simulation>>> EngineBase::SimulationsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseCollection<ViewModels::Rules::Rule>>> EngineBase::RulesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<int> EngineBase::ElementClicksProperty{{.Flags = Flag::Internal}};
const Property<int> EngineBase::TheoryClicksProperty{{.Flags = Flag::Internal}};
const Property<std::string> EngineBase::LastActionIdProperty{{.Flags = Flag::Internal}};
const Property<std::string> EngineBase::TransifexProjectProperty{{.Flags = Flag::Internal}};
const Property<Ref<BaseCollection<ViewModels::DataSet>>> EngineBase::DataSetsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<ViewModels::Base>>> EngineBase::ResourcesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<bool> EngineBase::UseStaticFontsProperty{{.Flags = Flag::WriteProtected}};
// An engine whose version was not set reads -1, which can be told from a version of 0.
const Property<int> EngineBase::XmlVersionProperty{{.Default = -1, .Flags = Flag::WriteProtected}};
const Property<Ref<ViewModels::Player>> EngineBase::PlayerProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<ViewModels::MediaCenter>> EngineBase::MediaCenterProperty{{.Flags = Flag::NonPersistentOnPurpose}};
// Not write-protected, and SetAudioCenter relies on that to replace the center after Init has made
// one.
const Property<Ref<ViewModels::AudioCenter>> EngineBase::AudioCenterProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<ViewModels::Element>> EngineBase::CurrentCursorTargetProperty{{.Flags = Flag::NonPersistent}};
const Property<Ref<ViewModels::Element>> EngineBase::CurrentCursorProperty{{.Flags = Flag::NonPersistent}};
// Holds a single Content, whereas ContentTypes above holds the ContentType objects.
const Property<Ref<ViewModels::Content>> EngineBase::ContentTypeProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> EngineBase::IsLoadingSceneProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> EngineBase::IsSavingProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<ViewModels::Quest>> EngineBase::ActiveQuestProperty{{.Flags = Flag::NonPersistent}};
const Property<Ref<ViewModels::Mission>> EngineBase::ActiveMissionProperty{{.Flags = Flag::NonPersistent}};
const Property<Model::Enums::DialogueMode> EngineBase::DialogueModeProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
// Init puts a new, empty dictionary here, after the base's Init has run.
const Property<Ref<EngineBase::TagDictionary>> EngineBase::TagLookupProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<float> EngineBase::FrameRateProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> EngineBase::LogMessageProperty{{.Flags = Flag::NonPersistent}};
const Property<Ref<BaseCollection<ViewModels::Element>>> EngineBase::ItemsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseCollection<ViewModels::GUI::GUIScreen>>> EngineBase::GUIScreenItemsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
// Init gives the voice manager the data of the model directly and does not go through this
// property.
const Property<Ref<ViewModels::VoiceManagerData>> EngineBase::VoiceManagerDataProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::string> EngineBase::ExternalXmlFilesProperty;
const Property<Ref<ViewModels::ScoreManager>> EngineBase::ScoreManagerProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
// Holds a collection of conversation ids, while Conversations below holds the Conversation objects
// themselves.
const Property<Ref<ViewModels::Collections::ConversationIdCollection>> EngineBase::ShownConversationsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<BaseCollection<ViewModels::GUI::Dialogue::Conversation>>> EngineBase::ConversationsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::string> EngineBase::FocusedElementIdProperty;
const Property<std::string> EngineBase::EventConversationProperty{{.Default = ""}};

// Pairs each property defined above with the name it is known by, so a new property needs a
// definition and a line in this list. The members further down are no properties: they are read
// through getters, and the commands straight from their fields.
void EngineBase::Describe(TypeBuilder<EngineBase>& type) {
    type.Implements<IEngine>();
    type.Property("BroadcastedMessages", BroadcastedMessagesProperty)
        .Property("LastShowMessageNotification", LastShowMessageNotificationProperty)
        .Property("LastMediaAnimationNotification", LastMediaAnimationNotificationProperty)
        .Property("OriginalXMLName", OriginalXMLNameProperty)
        .Property("Time", TimeProperty)
        .Property("Assets", AssetsProperty)
        .Property("Images", ImagesProperty)
        .Property("Wikis", WikisProperty)
        .Property("GUI", GUIProperty)
        .Property("ContentTypes", ContentTypesProperty)
        .Property("SubstanceTypes", SubstanceTypesProperty)
        .Property("Attributes", AttributesProperty)
        .Property("QuizBlockReferences", QuizBlockReferencesProperty)
        .Property("Quests", QuestsProperty)
        .Property("ExplorationMode", ExplorationModeProperty)
        .Property("Scenes", ScenesProperty)
        .Property("Simulations", SimulationsProperty)
        .Property("Rules", RulesProperty)
        .Property("ElementClicks", ElementClicksProperty)
        .Property("TheoryClicks", TheoryClicksProperty)
        .Property("LastActionId", LastActionIdProperty)
        .Property("TransifexProject", TransifexProjectProperty)
        .Property("DataSets", DataSetsProperty)
        .Property("Resources", ResourcesProperty)
        .Property("UseStaticFonts", UseStaticFontsProperty)
        .Property("XmlVersion", XmlVersionProperty)
        .Property("Player", PlayerProperty)
        .Property("MediaCenter", MediaCenterProperty)
        .Property("AudioCenter", AudioCenterProperty)
        .Property("CurrentCursorTarget", CurrentCursorTargetProperty)
        .Property("CurrentCursor", CurrentCursorProperty)
        .Property("ContentType", ContentTypeProperty)
        .Property("IsLoadingScene", IsLoadingSceneProperty)
        .Property("IsSaving", IsSavingProperty)
        .Property("ActiveQuest", ActiveQuestProperty)
        .Property("ActiveMission", ActiveMissionProperty)
        .Property("DialogueMode", DialogueModeProperty)
        .Property("TagLookup", TagLookupProperty)
        .Property("FrameRate", FrameRateProperty)
        .Property("LogMessage", LogMessageProperty)
        .Property("Items", ItemsProperty)
        .Property("GUIScreenItems", GUIScreenItemsProperty)
        .Property("VoiceManagerData", VoiceManagerDataProperty)
        .Property("ExternalXmlFiles", ExternalXmlFilesProperty)
        .Property("ScoreManager", ScoreManagerProperty)
        .Property("ShownConversations", ShownConversationsProperty)
        .Property("Conversations", ConversationsProperty)
        .Property("FocusedElementId", FocusedElementIdProperty)
        .Property("EventConversation", EventConversationProperty);

    // Only TimeScale and AudioListenerVolume come with a setter. Some of the getters do work when
    // they are read: ContentCollections and Mixtures walk over the containers, and
    // NotificationDialogue searches the GUI until it has found its dialogue.
    type.Member("IsInitialized", &EngineBase::IsInitialized)
        .Member("IsPlayerStart", &EngineBase::IsPlayerStart)
        .Member("IsKelvoAvailable", &EngineBase::IsKelvoAvailable)
        .Member("IsLegacyPhMode", &EngineBase::IsLegacyPhMode)
        .Member("IsBatchMode", &EngineBase::IsBatchMode)
        .Member("IsCreatingSaveFiles", &EngineBase::IsCreatingSaveFiles)
        .Member("IsSaved", &EngineBase::IsSaved)
        .Member("IsPlayerHandsAnimating", &EngineBase::IsPlayerHandsAnimating)
        .Member("LabId", &EngineBase::GetLabId)
        .Member("ReplayMode", &EngineBase::GetReplayMode)
        .Member("ScreenWidth", &EngineBase::GetScreenWidth)
        .Member("ScreenHeight", &EngineBase::GetScreenHeight)
        .Member("TimeScale", &EngineBase::GetTimeScale, &EngineBase::SetTimeScale)
        .Member("AudioListenerVolume", &EngineBase::GetAudioListenerVolume, &EngineBase::SetAudioListenerVolume)
        .Member("CurrentSecond", &EngineBase::GetCurrentSecond)
        .Member("CurrentSecondFixed", &EngineBase::GetCurrentSecondFixed)
        .Member("Setup", &EngineBase::GetSetup)
        .Member("Server", &EngineBase::GetServer)
        .Member("PopupManager", &EngineBase::GetPopupManager)
        .Member("ConversationManager", &EngineBase::GetConversationManager)
        .Member("VoiceManager", &EngineBase::GetVoiceManager)
        .Member("TaskManager", &EngineBase::GetTaskManager)
        .Member("FocusManager", &EngineBase::GetFocusManager)
        .Member("PauseManager", &EngineBase::GetPauseManager)
        .Member("AsyncManager", &EngineBase::GetAsyncManager)
        .Member("SimulationManager", &EngineBase::GetSimulationManager)
        .Member("PouringManager", &EngineBase::GetPouringManager)
        .Member("ClickCounter", &EngineBase::GetClickCounter)
        .Member("MessageDialog", &EngineBase::GetMessageDialog)
        .Member("Navigation", &EngineBase::GetNavigation)
        .Member("TooltipController", &EngineBase::GetTooltipController)
        .Member("ContentCollections", &EngineBase::GetEveryContentCollection)
        .Member("Containers", &EngineBase::GetContainers)
        .Member("Placeholders", &EngineBase::GetPlaceholders)
        .Member("Mixtures", &EngineBase::GetEveryMixture)
        .Member("Focusables", &EngineBase::GetFocusables)
        .Member("CurrentTaskDetails", &EngineBase::GetCurrentTaskDetails)
        .Member("ItemsRoot", &EngineBase::GetItemsRoot)
        .Member("GUIRoot", &EngineBase::GetGUIRoot)
        .Member("GUIScreenItemsRoot", &EngineBase::GetGUIScreenItemsRoot)
        .Member("DefaultTooltipFormatter", &EngineBase::GetDefaultTooltipFormatter)
        .Member("NotificationDialogue", &EngineBase::GetNotificationDialogue)
        .Member("PlayHistory", &EngineBase::GetPlayHistory);

    // ZoomOut is wrapped in a lambda that calls it without arguments; the other methods are bound
    // directly.
    type.Member("SetVisibleCommand", &EngineBase::_setVisibleCommand)
        .Member("ZoomOutCommand", &EngineBase::_zoomOutCommand)
        .Member("ToggleSoundCommand", &EngineBase::_toggleSoundCommand)
        .Member("ToggleMusicCommand", &EngineBase::_toggleMusicCommand)
        .Member("ToggleVoiceCommand", &EngineBase::_toggleVoiceCommand)
        .Member("ExitGameCommand", &EngineBase::_exitGameCommand)
        .Member("RepeatHomeTabCommand", &EngineBase::_repeatHomeTabCommand)
        .Method("ZoomOut", [](EngineBase& self) { self.ZoomOut(); })
        .Method("SetVisible", &EngineBase::SetVisible)
        .Method("ToggleSound", &EngineBase::ToggleSound)
        .Method("ToggleMusic", &EngineBase::ToggleMusic)
        .Method("ToggleVoice", &EngineBase::ToggleVoice)
        .Method("BackButtonPressed", &EngineBase::BackButtonPressed)
        .Method("RepeatKivtabHomeTab", &EngineBase::RepeatKivtabHomeTab)
        .Method("HideGlow", &EngineBase::HideGlow)
        .Method("IncreaseTime", &EngineBase::IncreaseTime)
        .Method("UnlockWiki", &EngineBase::UnlockWiki)
        .Method("ResetLastNotification", &EngineBase::ResetLastNotification);
}

// The model has to bring its Time and VoiceManagerData, which are used as they are. ScoreManager,
// Player, MediaCenter and AudioCenter may be missing and are then made. The setup and the
// container must both be given, since they are used without a check.
void EngineBase::Init(Model::EngineModel& model, const Collaborators& collaborators) {
    // The engine's own fields and triggers are made by the base, and already ask for these.
    _setup = collaborators.Setup;
    // A save is what the lab itself made as it ran, and comes back as the lab was: what waited there for an object
    // that came while it ran refuses it again, and is told again, with the object whole.
    using ToldRefusals = Core::DependencyObject::ToldRefusals;
    // PublishChange of the id scopes reads this setting. With None, the exception of a subscriber
    // goes through to whoever added the object; with any other value it is logged and the
    // remaining subscribers are still told. The setting is static, so it is not kept for each
    // engine apart.
    Core::DependencyObject::SetToldRefusals(_setup->IsResume() ? ToldRefusals::OfChangesAndAttachments
                                                               : ToldRefusals::None);
    _iocContainer = collaborators.IoCContainer;
    _expressionFactory = Make<MarkupExtensions::MarkupExtensionFactory>(this);
    // The lists have to exist before the base's Init, since objects made from there on may already
    // ask the engine for them.
    CreateCollections();
    Super::Init(model, nullptr);

    _xmlMigrationManager = collaborators.XmlMigrationManager;
    _loaderHelper = collaborators.LoaderHelper;
    _playHistoryModel = collaborators.PlayHistoryModel;
    _isLegacyPhMode = collaborators.IsLegacyPhMode;
    _isKelvoAvailable = Helpers::KelvoHelper::IsKelvoAvailable();
    _assetLookup = Make<AssetLookup>(*this);
    // A replay takes the seed of the recorded history, so that the random draws come out as they
    // did then. That needs both the replay mode and a history; with only one of them a fresh seed
    // is drawn. The seed is set before the managers are made, so whatever they draw already
    // follows from it.
    SetRandomSeed(_playHistoryModel && GetReplayMode() ? _playHistoryModel->GetRandomSeed() : DrawRandomSeed());

    SetProtected(TimeProperty, Make<ViewModels::Time>(*model.Time, this));
    // Ensures the model part only; this method does not set ScoreManagerProperty.
    EnsureModel(model.ScoreManager);
    Set(BroadcastedMessagesProperty, Make<ViewModels::Collections::MessageCollection>());
    SetIsScope(true);
    SetProtected(TagLookupProperty, Make<TagDictionary>());
    // A default helper that exists is taken as it is, without a look at its language. Only when
    // there is none does the language of the setup decide.
    _localizationHelper = Helpers::LocalizationHelper::GetDefault();
    if (!_localizationHelper) {
        _localizationHelper = Make<Helpers::LocalizationHelper>(_setup->GetLanguage(), true);
    }

    // Stands after the fields above because InitializePlayHistory, which runs within it, reads the
    // history model and the legacy flag. In the same way CreateSaveController further down reads
    // whether Kelvo is available.
    CreateManagers();
    CreateCenters();
    _navigation = Make<Navigation>(*this);
    _voiceManager = CreateVoiceManager();
    // The voice manager is there in any case, if only as a silent one, so it is used without a
    // check.
    _voiceManager->InitializeVoices(*model.VoiceManagerData);
    _saveController = CreateSaveController();
    // Comes last because the handler uses the voice manager, which is null until a few lines
    // above.
    _setup->AccessibilityModeChanged += {this, &EngineBase::SetupOnAccessibilityModeChanged};
}

// All lists start empty. The one of containers is also what GetEveryContentCollection and
// GetEveryMixture walk over later.
void EngineBase::CreateCollections() {
    _contentCollections = Make<ObservableCollection<ViewModels::Collections::ContentCollection>>();
    _containers = Make<ObservableCollection<ViewModels::Container>>();
    _mixtures = Make<ObservableCollection<ViewModels::Substances::Mixture>>();
    _placeholders = Make<ObservableCollection<ViewModels::Placeholder>>();
    _focusables = Make<Tirnel::Collection<ViewModels::Focusable>>();
    _currentTaskDetails = Make<Tirnel::Collection<ViewModels::Task>>(false);
}

// Later managers subscribe to earlier ones.
void EngineBase::CreateManagers() {
    // The model is read back from the base, so this can run only after the base's Init has stored
    // it.
    Model::EngineModel& model = *GetModel();
    _textPreparer = Make<TextPreparer>();
    _popupManager = Make<PopupManager>(model, *this);
    _conversationManager = Make<ConversationManager>(*this, model);
    _taskManager = Make<TaskManager>(*this);
    _focusManager = Make<FocusManager>(*this, model);
    // In replay mode the replayer is made within this call and may be started there too, while the
    // managers below are still null. The popup, conversation, task and focus managers exist by
    // then.
    InitializePlayHistory();
    _analyticsManager = Make<AnalyticsEventManager>(*this, *_setup);
    _pouringManager = Make<PouringManager>(*this);
    _clickCounter = Make<ClickCounter>(*this);
    _messageDialog = Make<MessageDialog>(*this);
    _pauseManager = Make<Helpers::PauseManager>(*this);
    _asyncManager = Make<AsyncManager>(*this);

    _coroutineManager = _iocContainer->GetInstance<Interfaces::ICoroutineManager>();
    if (!_coroutineManager) {
        throw PlatformException("Coroutine Manager was not initialized properly.");
    }

    _simulationManager = Make<SimulationManager>();
    _ruleManager = Make<Rules::RuleManager>(*this);
    _stateManager = Make<StateManager>(*this);
    _emphasisManager = Make<EmphasisManager>(*this);
    // The loader used by default. InjectQuizBlockLoader can replace it once Init is done.
    _quizBlockLoader = Make<Services::QuizBlockLoader>(*this);
}

void EngineBase::CreateCenters() {
    Model::EngineModel& model = *GetModel();
    // Only the model of the player is ensured; PlayerProperty is not set in this method.
    EnsureModel(model.Player);

    // The view model is given the very object that the engine's model holds, made on the spot if
    // the lab has none.
    const auto mediaCenter = Make<ViewModels::MediaCenter>(EnsureModel(model.MediaCenter), this);
    Set(MediaCenterProperty, mediaCenter);
    // From now on a change of IsShowMedia makes the engine run ResetLastNotification. The handler
    // belongs to this media center, so another one set later would come without it.
    mediaCenter->AddHandler(ViewModels::MediaCenter::IsShowMediaProperty, {this, &EngineBase::ResetLastNotification});

    // A model that AttachAudioCenterModel has put in place by now is kept and used; otherwise an
    // empty one is made.
    Set(AudioCenterProperty, Make<ViewModels::AudioCenter>(EnsureModel(model.AudioCenter), this));
}

// Leaves a recorder in place on every path, so that its users need not check for one. The
// recording and the replayer are made only in their own modes and stay unset otherwise.
void EngineBase::InitializePlayHistory() {
    const auto factory = _iocContainer->GetInstance<Interfaces::IPlayHistoryFactory>();
    if (!factory) {
        // Without a factory there is neither recording nor replay, whatever the setup asks for.
        _playHistoryRecorder = Make<IdleRecorder>();
        return;
    }

    // Made in every mode, also when nothing is being recorded or replayed.
    _playHistoryRecorder = factory->CreateRecorder(*this);
    if (_setup->IsPlayHistoryRecordMode()) {
        _playHistoryRecording = factory->StartRecording(*this);
        // The performance controller is optional; where there is one, it is told that a recording
        // is going on.
        if (const auto controller = GetPerformanceController()) {
            controller->IsPlayHistoryRecordMode = true;
        }
    }
    // The mode alone is not enough: without a history there would be nothing to play, and no
    // replayer is made.
    if (_playHistoryModel && GetReplayMode()) {
        _playHistoryReplayer = factory->CreateReplayer(*this, _isLegacyPhMode);
        // In legacy mode the replayer is made but not started from this method.
        if (!_isLegacyPhMode) {
            _playHistoryReplayer->Start(_playHistoryModel);
        }
    }
}

// Never gives null: where the container has no factory, a silent manager takes the place. Init and
// the accessibility handler count on that.
Ref<EngineBase::IVoiceManager> EngineBase::CreateVoiceManager() {
    if (const auto factory = _iocContainer->GetInstance<Interfaces::IVoiceManagerFactory>()) {
        return factory->CreateVoiceManager(*this);
    }
    return Make<SilentVoiceManager>();
}

// Saves go to the server only if Kelvo is available, the program is not running in the editor, and
// the platform is WebGL. If one of the three fails, the local disk is used: a WebGL build tried
// out in the editor, for example, saves to disk.
Ref<Interfaces::ISaveController> EngineBase::CreateSaveController() {
    // The stored flag is tested first, so the editor and the platform are not asked about when
    // Kelvo is not available.
    if (_isKelvoAvailable && !Helpers::KelvoHelper::IsEditor() && Helpers::KelvoHelper::IsWebGL()) {
        return Make<Helpers::Serialization::ServerSaveController>(*this);
    }
    return Make<Helpers::Serialization::LocalDiskSaveController>(*this);
}

// Puts a disk controller in place of whichever one CreateSaveController chose, without looking at
// the platform. It has an effect only after Init, which sets its own controller and would
// overwrite this one.
void EngineBase::InitializeSaveController() {
    _saveController = Make<Helpers::Serialization::LocalDiskSaveController>(*this);
}

// Without an accessibility service the change is ignored as a whole, and no phrases are cached
// either.
void EngineBase::SetupOnAccessibilityModeChanged(bool isEnabled) {
    const auto accessibility = _iocContainer->GetInstance<Interfaces::IAccessibilitySwitch>();
    if (!accessibility) {
        return;
    }
    if (isEnabled) {
        accessibility->Enable(*this);
        // Only switching on touches the voice manager; switching off does not ask it to drop the
        // phrases it has cached.
        _voiceManager->CacheAllFixedAccessibilityPhrases();
    } else {
        accessibility->Disable();
    }
}

// The seed belongs to RandomFactory and not to the engine, so this gives whatever was set last, by
// any caller.
int EngineBase::GetRandomSeed() {
    return Helpers::RandomFactory::GetGlobalSeed();
}

// Init calls this once with the seed it has chosen. A later call changes the seed for all users of
// RandomFactory, not just for this engine.
void EngineBase::SetRandomSeed(int newRandomSeed) {
    Helpers::RandomFactory::SetGlobalSeed(newRandomSeed);
}

Helpers::Random& EngineBase::GetRandomizer() {
    return Helpers::RandomFactory::GetRandomizer();
}

// The clock is set only after the base's Init, so what runs during that call cannot count on it.
Ptr<Interfaces::IEngineTimer> EngineBase::GetTime() const {
    return Get(TimeProperty);
}

Ptr<Interfaces::IMediaCenter> EngineBase::GetMediaCenter() const {
    return Get(MediaCenterProperty);
}

Ptr<Interfaces::IAudioCenter> EngineBase::GetAudioCenter() const {
    return Get(AudioCenterProperty);
}

// The value comes as an interface while the property holds an AudioCenter, hence the untyped
// setter instead of Set.
void EngineBase::SetAudioCenter(Ptr<Interfaces::IAudioCenter> value) {
    SetValueAnyType(AudioCenterProperty, value);
}

Ptr<Interfaces::IScoreManager> EngineBase::GetScoreManager() const {
    return Get(ScoreManagerProperty);
}

// Gives the model of the base under its real class, so that callers need no cast of their own.
Ptr<Model::EngineModel> EngineBase::GetModel() const {
    return Super::GetModel<Model::EngineModel>();
}

// Reading this has an effect: each container is asked for its contents first, and only then is the
// list handed out as complete. The flag is raised before the walk, so it already holds for
// whatever the containers do during it.
Ptr<ObservableCollection<ViewModels::Collections::ContentCollection>> EngineBase::GetEveryContentCollection() const {
    _isEveryContentCollectionListed = true;
    // Walks a copy of the list, so that containers which come or go during the calls do not
    // disturb the loop.
    for (const Ptr<ViewModels::Container> container : _containers->ToVector()) {
        // The result is dropped, as the call is made for its effect alone.
        container->GetContents();
    }
    return _contentCollections;
}

// Works as GetEveryContentCollection does, but with a flag of its own, so that asking for the
// mixtures does not ask the containers for their contents, nor the other way round.
Ptr<ObservableCollection<ViewModels::Substances::Mixture>> EngineBase::GetEveryMixture() const {
    _isEveryMixtureListed = true;
    for (const Ptr<ViewModels::Container> container : _containers->ToVector()) {
        container->GetMixtures();
    }
    return _mixtures;
}

bool EngineBase::GetReplayMode() const {
    return _setup->IsPlayHistoryReplayMode();
}

// A lab started afresh is going on from the beginning, while a resumed one is only once
// _isLabGoingOn is set. Being held by media overrides both: a fresh lab that is held gives false.
bool EngineBase::IsLabGoingOn() const {
    return (_isLabGoingOn || !_setup->IsResume()) && !_isHeldByMedia;
}

// PlayerStart runs for false as well as for true, and after the field is set, so it can read the
// new value.
void EngineBase::SetIsPlayerStart(bool value) {
    _isPlayerStart = value;
    PlayerStart();
}

void EngineBase::SetLocalizationLoadingStrategy(const Ref<ILocalizationLoadingStrategy>& value) {
    _localizationLoadingStrategy = value;
}

void EngineBase::SetSerializationStrategy(Ptr<ISerializationStrategy> value) {
    _serializationStrategy = value;
}

// Takes effect only after Init, since CreateManagers sets the default loader and would overwrite
// one given earlier.
void EngineBase::InjectQuizBlockLoader(Ptr<Builder::Interfaces::IQuizBlockLoader> loader) {
    _quizBlockLoader = loader;
}

void EngineBase::SetPlayHistory(Ptr<ViewModels::PlayHistory> value) {
    _playHistory = value;
}

Ptr<ViewModels::GUIBase> EngineBase::GetGUIRoot() const {
    return GetGUI() ? GetGUI()->GetGUIRoot() : nullptr;
}

// Searches the GUI for the first item that is a GUIDialogue and remembers it. As long as none is
// found the result is null and the next call searches again; once found, it is kept without
// another look at the GUI.
Ptr<ViewModels::GUI::GUIDialogue> EngineBase::GetNotificationDialogue() {
    for (int index = 0; !_notificationDialogue && GetGUI() && index < GetGUI()->GetCount(); ++index) {
        // The cast gives null for an item of another class, which is what keeps the loop going.
        _notificationDialogue = Cast<ViewModels::GUI::GUIDialogue>(GetGUI()->GetItem(index));
    }
    return _notificationDialogue;
}

// Starts at the parent, so the items root does not count as lying under itself.
bool EngineBase::IsUnderItemsRoot(const ViewModels::Element& element) const {
    for (Ptr<IViewModel> ancestor = element.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (Cast<ViewModels::Element>(ancestor) == _itemsRoot) {
            // An ancestor that is no Element is cast to null and would equal an items root that is
            // not set. The root is therefore tested once more, and without one the answer is
            // false.
            return static_cast<bool>(_itemsRoot);
        }
    }
    return false;
}

// Changes the engine's model only. An AudioCenter view model that already exists is not told, and
// keeps the model it was made with.
void EngineBase::AttachAudioCenterModel(Model::AudioCenterModel& model) {
    GetModel()->AudioCenter = model;
}

Ptr<Kelvo::GameObject> EngineBase::FindAsset(const std::string& assetName) {
    return _assetLookup->FindAsset(assetName);
}

Ptr<Kelvo::GameObject> EngineBase::FindSoundAsset(const std::string& soundName) {
    return _assetLookup->FindSoundAsset(soundName);
}

// An unset result is something other than false. A plain test of the optional tells only whether
// there is an answer, so a caller has to look at the value inside as well.
std::optional<bool> EngineBase::HasSoundAsset(const std::string& soundName) {
    return _assetLookup->HasSoundAsset(soundName);
}

void EngineBase::ToggleAllAssetsInAssetRoot() {
    for (const auto asset : *GetAssets()) {
        asset->ToggleInAssetRoot();
    }
}

const Culture& EngineBase::GetCulture() const {
    return _setup->GetCulture();
}

// Until CreateManagers has made the preparer, texts come back unchanged, so they can be read while
// the base is still being initialized.
std::string EngineBase::PrepareTextForDisplay(const std::string& text) const {
    return _textPreparer ? _textPreparer->PrepareForDisplay(text) : text;
}

// Picks the document in which the model's place is told: the file of the model itself, then the
// source document of the engine's model, then the engine XML of the setup. An object that is no
// model has no place and gives an empty text.
std::string EngineBase::PlaceOfModel(const Object& model) const {
    const Ptr<const Model::BaseModel> read = Cast<const Model::BaseModel>(&model);
    if (!read) {
        return {};
    }
    // A file name that is set but empty counts as none, and the next source is tried.
    if (read->SourceFile && !read->SourceFile->empty()) {
        return read->PlaceIn(*read->SourceFile);
    }
    // The engine's model and the setup are both checked for null, so the method also answers
    // before Init has stored them.
    const Ptr<Model::EngineModel> engineModel = GetModel();
    if (engineModel && !engineModel->SourceDocument.empty()) {
        return read->PlaceIn(engineModel->SourceDocument);
    }
    return read->PlaceIn(_setup ? _setup->GetEngineXML() : "");
}

// No value means that no quest is active, which callers can tell from an active quest at 0
// percent.
std::optional<double> EngineBase::GetActiveQuestProgress() const {
    const Ptr<ViewModels::Quest> quest = GetActiveQuest();
    return quest ? std::optional(quest->GetMissions()->GetPercentCompleted()) : std::nullopt;
}

// Needs a score manager to be set. Init ensures its model but does not set the property itself, so
// this cannot be asked just because Init has run. The same goes for GetScoreCurrent.
int EngineBase::GetMaxScore() const {
    return GetScoreManager()->GetMaxScore();
}

int EngineBase::GetScoreCurrent() const {
    return GetScoreManager()->GetScore();
}

// Needs the clock, which Init sets right after the seed.
double EngineBase::GetTotalMinutesPlayed() const {
    return GetTime()->GetTotalMinutesPlayed();
}

std::string EngineBase::GetEngineXmlName() const {
    return _setup->GetEngineXML();
}

// Only the whole message counts, not a part of it. The collection can be replaced or taken away
// from outside, as its property is not write-protected, so having none simply means that nothing
// was broadcast.
bool EngineBase::HasBroadcasted(std::string_view message) const {
    return GetBroadcastedMessages() && GetBroadcastedMessages()->Contains(std::string(message));
}

// The formatting is a static function that is handed the media center, so one has to be set by
// then, as CreateCenters does.
std::string EngineBase::FormatMediaMessage(std::string_view message) const {
    return ViewModels::MediaCenter::GetMediaMessageFormatted(*GetMediaCenter(), message);
}

} // namespace Zemra::Zarar::Core
