/*
 * Ties a running lab together: callers reach its shared state, services and content through one
 * object, which is also the top of the view model tree. Registered properties are read and written
 * with a static key through Get and Set, while services, content lists and run flags mostly sit in
 * fields behind plain getters. Init brings in the model and the collaborators, PreInitialize makes
 * the content, and FrameTick and FixedTick then drive the run. The lists of content collections
 * and mixtures can be incomplete until their GetEvery methods are called. A close asked for inside
 * an entry is noted by PostponeClose and carried out by ClosePostponed after the outermost entry.
 */
#pragma once

#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "platform/system/Entry.h"
#include "settings/server/IServer.h"
#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {
// A declaration is enough for the types below, because this header only names them in pointers,
// references and property types. Code that calls a method on one of them has to include that
// type's own header, and so does any member that converts one to its interface.
class IRecording;
}

namespace Zemra::Zarar::Helpers {
class Random;
}

namespace Zemra::Zarar::Model {
class IPlayHistoryModel;
}

namespace Zemra::Zarar::ViewModels {
class AudioCenter;
class MediaCenter;
class ScoreManager;
class Time;
class VoiceManagerData;
namespace GUI {
class GUIDialogue;
}
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Core {

class AssetLookup;
class Command;

/// The root view model of a simulation: it owns the services, the managers and the content, runs the frame and the
/// fixed step, and passes notifications on. It is constructed, pre-initialized, activated, initialized and destroyed.
class EngineBase : public ViewModels::Scopeable, public IEngine, public Interfaces::IServerEngine {
    OBJECT(EngineBase, ViewModels::Scopeable)

public:
    using IVoiceManager = VoiceOvers::Interfaces::IVoiceManager;
    using ILocalizationLoadingStrategy = LocalizationLoading::ILocalizationLoadingStrategy;
    using ISerializationStrategy = ::Assets::Zarar::Interfaces::ISerializationStrategy;
    using TagDictionary = ObservableDictionary<std::string, Ref<ObservableCollection<ViewModels::Viewable>>>;

    /// What an engine is given besides its model.
    struct Collaborators {
        // The struct holds these as Ptr, while the engine's matching fields are Ref, so the struct
        // by itself keeps nothing alive. Whoever fills it must hold its own references to the
        // collaborators until Init has returned.
        Ptr<Interfaces::IXmlMigrationManager> XmlMigrationManager;
        Ptr<Core::IoCContainer> IoCContainer;
        Ptr<Interfaces::ISetup> Setup;
        Ptr<Interfaces::ILoaderHelper> LoaderHelper;
        /// The history to replay, if any.
        Ptr<Model::IPlayHistoryModel> PlayHistoryModel;
        // Off unless the caller asks for it, which agrees with the starting value of the engine's
        // own _isLegacyPhMode. A caller that leaves this field out therefore gets the same mode as
        // an engine that has not been through Init yet.
        bool IsLegacyPhMode = false;
    };

    // The two root ids must stay different from each other, so that the root of the elements and
    // the root of the GUI screens can be told apart by id.
    static constexpr std::string_view ItemsRootId = "ItemsRoot";
    static constexpr std::string_view GUIScreenItemsRootId = "GUIScreenItemsRoot";

    // Each entry from here on is a key, not a value: there is one key for the class, and every
    // engine keeps its own value under it. A new property needs the declaration here, a definition
    // in a source file, a getter, and a setter only if outsiders may write it. Numbers, strings
    // and enumerations are stored by value, while view models and collections are stored as Ref,
    // so the property keeps them alive.
    static const Property<Ref<ViewModels::Collections::MessageCollection>> BroadcastedMessagesProperty;
    static const Property<std::string> LastShowMessageNotificationProperty;
    static const Property<Model::Enums::Notification> LastMediaAnimationNotificationProperty;
    static const Property<std::string> OriginalXMLNameProperty;
    static const Property<Ref<ViewModels::Time>> TimeProperty;
    static const Property<Ref<BaseCollection<ViewModels::Asset>>> AssetsProperty;
    static const Property<Ref<BaseCollection<ViewModels::Image>>> ImagesProperty;
    static const Property<Ref<BaseCollection<ViewModels::Wiki>>> WikisProperty;
    static const Property<Ref<ViewModels::GUI::GUICollection>> GUIProperty;
    static const Property<Ref<BaseDictionary<ViewModels::ContentType>>> ContentTypesProperty;
    static const Property<Ref<BaseDictionary<ViewModels::Substances::SubstanceType>>> SubstanceTypesProperty;
    static const Property<Ref<BaseCollection<ViewModels::Attribute>>> AttributesProperty;
    static const Property<Ref<ViewModels::Collections::QuizBlockReferenceCollection>> QuizBlockReferencesProperty;
    static const Property<Ref<BaseCollection<ViewModels::Quest>>> QuestsProperty;
    static const Property<Ref<ViewModels::ExplorationMode>> ExplorationModeProperty;
    static const Property<Ref<ViewModels::Collections::SceneCollection>> ScenesProperty;
    static const Property<Ref<BaseCollection<ViewModels::Simulators::Simulation>>> SimulationsProperty;
    static const Property<Ref<BaseCollection<ViewModels::Rules::Rule>>> RulesProperty;
    static const Property<int> ElementClicksProperty;
    static const Property<int> TheoryClicksProperty;
    static const Property<std::string> LastActionIdProperty;
    static const Property<std::string> TransifexProjectProperty;
    static const Property<Ref<BaseCollection<ViewModels::DataSet>>> DataSetsProperty;
    static const Property<Ref<BaseCollection<ViewModels::Base>>> ResourcesProperty;
    static const Property<bool> UseStaticFontsProperty;
    static const Property<int> XmlVersionProperty;
    static const Property<Ref<ViewModels::Player>> PlayerProperty;
    static const Property<Ref<ViewModels::MediaCenter>> MediaCenterProperty;
    static const Property<Ref<ViewModels::AudioCenter>> AudioCenterProperty;
    /// The element of the last click that an event trigger saw, and what the clicking hand held.
    static const Property<Ref<ViewModels::Element>> CurrentCursorTargetProperty;
    static const Property<Ref<ViewModels::Element>> CurrentCursorProperty;
    static const Property<Ref<ViewModels::Content>> ContentTypeProperty;
    static const Property<bool> IsLoadingSceneProperty;
    static const Property<bool> IsSavingProperty;
    static const Property<Ref<ViewModels::Quest>> ActiveQuestProperty;
    static const Property<Ref<ViewModels::Mission>> ActiveMissionProperty;
    static const Property<Model::Enums::DialogueMode> DialogueModeProperty;
    // One tag can belong to several viewables, so the value under a tag is a whole collection and
    // not a single object. For example, two viewables with the same tag share one key and appear
    // as two items in its collection.
    static const Property<Ref<TagDictionary>> TagLookupProperty;
    static const Property<float> FrameRateProperty;
    static const Property<std::string> LogMessageProperty;
    static const Property<Ref<BaseCollection<ViewModels::Element>>> ItemsProperty;
    static const Property<Ref<BaseCollection<ViewModels::GUI::GUIScreen>>> GUIScreenItemsProperty;
    static const Property<Ref<ViewModels::VoiceManagerData>> VoiceManagerDataProperty;
    static const Property<std::string> ExternalXmlFilesProperty;
    static const Property<Ref<ViewModels::ScoreManager>> ScoreManagerProperty;
    static const Property<Ref<ViewModels::Collections::ConversationIdCollection>> ShownConversationsProperty;
    static const Property<Ref<BaseCollection<ViewModels::GUI::Dialogue::Conversation>>> ConversationsProperty;
    /// The element to focus when the player first shows.
    static const Property<std::string> FocusedElementIdProperty;
    static const Property<std::string> EventConversationProperty;

    // The model comes by reference, so there is always one, while the collaborators are pointers
    // that can be null. Call this before the other steps of the life cycle, because the getters
    // for the setup, the container and the loader helper have nothing to return before these
    // fields are filled.
    void Init(Model::EngineModel& model, const Collaborators& collaborators);

    /// Everything that must replay identically draws from the generator of this seed.
    static int GetRandomSeed();
    // The seed belongs to the class and not to one engine, so a change reaches everyone who draws
    // from the shared generator. Set it before the first draw that has to be repeatable, as
    // numbers already drawn are not affected.
    static void SetRandomSeed(int newRandomSeed);
    // Returns the shared generator itself and not a copy, so each draw moves the sequence on for
    // all later callers. Something that happens a different number of times in a replay, such as
    // an effect drawn once per frame, must not draw here: one extra draw would shift every number
    // after it.
    static Helpers::Random& GetRandomizer();

    // The registered properties.
    Ptr<ViewModels::Collections::MessageCollection> GetBroadcastedMessages() const override {
        // The property owns the object through its Ref and the caller gets a Ptr, which does not
        // own. The result is good only while the property still holds that object, so take a Ref
        // to keep it longer. The same goes for the other getters that return a Ptr.
        return Get(BroadcastedMessagesProperty);
    }
    std::string GetLastShowMessageNotification() const override { return Get(LastShowMessageNotificationProperty); }
    Model::Enums::Notification GetLastMediaAnimationNotification() const override {
        return Get(LastMediaAnimationNotificationProperty);
    }
    std::string GetOriginalXMLName() const override { return Get(OriginalXMLNameProperty); }
    void SetOriginalXMLName(const std::string& value) { Set(OriginalXMLNameProperty, value); }
    Ptr<BaseCollection<ViewModels::Asset>> GetAssets() const override { return Get(AssetsProperty); }
    Ptr<BaseCollection<ViewModels::Image>> GetImages() const override { return Get(ImagesProperty); }
    Ptr<BaseCollection<ViewModels::Wiki>> GetWikis() const override { return Get(WikisProperty); }
    Ptr<ViewModels::GUI::GUICollection> GetGUI() const override { return Get(GUIProperty); }
    Ptr<BaseDictionary<ViewModels::ContentType>> GetContentTypes() const override { return Get(ContentTypesProperty); }
    Ptr<BaseDictionary<ViewModels::Substances::SubstanceType>> GetSubstanceTypes() const override {
        return Get(SubstanceTypesProperty);
    }
    Ptr<BaseCollection<ViewModels::Attribute>> GetAttributes() const override { return Get(AttributesProperty); }
    Ptr<ViewModels::Collections::QuizBlockReferenceCollection> GetQuizBlockReferences() const override {
        return Get(QuizBlockReferencesProperty);
    }
    Ptr<BaseCollection<ViewModels::Quest>> GetQuests() const override { return Get(QuestsProperty); }
    Ptr<ViewModels::ExplorationMode> GetExplorationMode() const override { return Get(ExplorationModeProperty); }
    Ptr<ViewModels::Collections::SceneCollection> GetScenes() const override { return Get(ScenesProperty); }
    Ptr<BaseCollection<ViewModels::Simulators::Simulation>> GetSimulations() const override {
        return Get(SimulationsProperty);
    }
    Ptr<BaseCollection<ViewModels::Rules::Rule>> GetRules() const override { return Get(RulesProperty); }
    int GetElementClicks() const override { return Get(ElementClicksProperty); }
    // Replaces the count and adds nothing to it. To count one more click, pass GetElementClicks()
    // + 1: with a count of 4, the caller passes 5. SetTheoryClicks works in the same way.
    void SetElementClicks(int value) override { Set(ElementClicksProperty, value); }
    int GetTheoryClicks() const override { return Get(TheoryClicksProperty); }
    void SetTheoryClicks(int value) override { Set(TheoryClicksProperty, value); }
    std::string GetLastActionId() const override { return Get(LastActionIdProperty); }
    void SetLastActionId(const std::string& value) override { Set(LastActionIdProperty, value); }
    std::string GetTransifexProject() const override { return Get(TransifexProjectProperty); }
    Ptr<BaseCollection<ViewModels::DataSet>> GetDataSets() const override { return Get(DataSetsProperty); }
    Ptr<BaseCollection<ViewModels::Base>> GetResources() const override { return Get(ResourcesProperty); }
    bool GetUseStaticFonts() const { return Get(UseStaticFontsProperty); }
    // Writes through SetProtected, where the other setters written out in this header use Set.
    // Keep that in mind when taking this one as a pattern for a new property.
    void SetUseStaticFonts(bool value) { SetProtected(UseStaticFontsProperty, value); }
    int GetXmlVersion() const override { return Get(XmlVersionProperty); }
    Ptr<ViewModels::Player> GetPlayer() const override { return Get(PlayerProperty); }
    void SetPlayer(Ptr<ViewModels::Player> value) override { Set(PlayerProperty, value); }
    Ptr<ViewModels::Element> GetCurrentCursorTarget() const override { return Get(CurrentCursorTargetProperty); }
    void SetCurrentCursorTarget(Ptr<ViewModels::Element> value) override { Set(CurrentCursorTargetProperty, value); }
    Ptr<ViewModels::Element> GetCurrentCursor() const override { return Get(CurrentCursorProperty); }
    void SetCurrentCursor(Ptr<ViewModels::Element> value) override { Set(CurrentCursorProperty, value); }
    Ptr<ViewModels::Content> GetContentType() const override { return Get(ContentTypeProperty); }
    void SetContentType(Ptr<ViewModels::Content> value) override { Set(ContentTypeProperty, value); }
    bool IsLoadingScene() const override { return Get(IsLoadingSceneProperty); }
    void SetIsLoadingScene(bool value) override { Set(IsLoadingSceneProperty, value); }
    bool IsSaving() const override { return Get(IsSavingProperty); }
    void SetIsSaving(bool value) override { Set(IsSavingProperty, value); }
    Ptr<ViewModels::Quest> GetActiveQuest() const override { return Get(ActiveQuestProperty); }
    void SetActiveQuest(Ptr<ViewModels::Quest> value) override { Set(ActiveQuestProperty, value); }
    Ptr<ViewModels::Mission> GetActiveMission() const override { return Get(ActiveMissionProperty); }
    void SetActiveMission(Ptr<ViewModels::Mission> value) override { Set(ActiveMissionProperty, value); }
    // No setter goes with this reader. Outside callers have CalculateDialogueModeState instead,
    // which takes no mode from them, so they cannot force one.
    Model::Enums::DialogueMode GetDialogueMode() const override { return Get(DialogueModeProperty); }
    Ptr<TagDictionary> GetTagLookup() const override { return Get(TagLookupProperty); }
    float GetFrameRate() const override { return Get(FrameRateProperty); }
    void SetFrameRate(float value) override { Set(FrameRateProperty, value); }
    std::string GetLogMessage() const override { return Get(LogMessageProperty); }
    void SetLogMessage(const std::string& value) override { Set(LogMessageProperty, value); }
    Ptr<BaseCollection<ViewModels::Element>> GetItems() const override { return Get(ItemsProperty); }
    Ptr<BaseCollection<ViewModels::GUI::GUIScreen>> GetGUIScreenItems() const override {
        return Get(GUIScreenItemsProperty);
    }
    Ptr<ViewModels::VoiceManagerData> GetVoiceManagerData() const { return Get(VoiceManagerDataProperty); }
    void SetVoiceManagerData(Ptr<ViewModels::VoiceManagerData> value) { Set(VoiceManagerDataProperty, value); }
    std::string GetExternalXmlFiles() const { return Get(ExternalXmlFilesProperty); }
    void SetExternalXmlFiles(const std::string& value) { Set(ExternalXmlFilesProperty, value); }
    Ptr<ViewModels::Collections::ConversationIdCollection> GetShownConversations() const override {
        return Get(ShownConversationsProperty);
    }
    // Puts another collection in place of the current one and does not merge the two. A Ptr taken
    // earlier from GetShownConversations still points at the old collection, so read the property
    // again after a write. SetConversations has the same effect on its own property.
    void SetShownConversations(Ptr<ViewModels::Collections::ConversationIdCollection> value) override {
        Set(ShownConversationsProperty, value);
    }
    Ptr<BaseCollection<ViewModels::GUI::Dialogue::Conversation>> GetConversations() const override {
        return Get(ConversationsProperty);
    }
    void SetConversations(Ptr<BaseCollection<ViewModels::GUI::Dialogue::Conversation>> value) override {
        Set(ConversationsProperty, value);
    }
    std::string GetFocusedElementId() const override { return Get(FocusedElementIdProperty); }
    void SetFocusedElementId(const std::string& value) override { Set(FocusedElementIdProperty, value); }
    std::string GetEventConversation() const { return Get(EventConversationProperty); }
    void SetEventConversation(const std::string& value) { Set(EventConversationProperty, value); }
    // The property stores the concrete view model, but callers get its interface. That conversion
    // needs the full type, which is only declared above, so this getter and those for the media
    // center, the audio center and the score manager have their bodies elsewhere.
    Ptr<Interfaces::IEngineTimer> GetTime() const override;
    Ptr<Interfaces::IMediaCenter> GetMediaCenter() const override;
    Ptr<Interfaces::IAudioCenter> GetAudioCenter() const override;
    // Accepts the interface although the property stores a ViewModels::AudioCenter, so the setter
    // has to get from the one to the other. Some other implementation of IAudioCenter cannot be
    // stored in this property as it is.
    void SetAudioCenter(Ptr<Interfaces::IAudioCenter> value) override;
    Ptr<Interfaces::IScoreManager> GetScoreManager() const override;

    // The state of the run.
    using Super::GetParent;
    // The engine is the root, so a walk up the parents ends here with null. The using declaration
    // above is needed because this override would otherwise hide the other GetParent overloads of
    // the base.
    Ptr<IViewModel> GetParent() const override { return nullptr; }
    Ptr<Model::EngineModel> GetModel() const override;
    // The call names Super on purpose: a plain IsActive() would call this same override again
    // without end. GetFields further down is written this way for the same reason.
    bool IsActive() const override { return Super::IsActive(); }
    bool IsInitialized() const override { return _isInitialized; }
    // Has no setter and its field is private, so a derived engine can read the answer but cannot
    // change the field behind it.
    bool IsKelvoAvailable() const override { return _isKelvoAvailable; }
    bool IsLegacyPhMode() const override { return _isLegacyPhMode; }
    // A fixed answer for this class. An engine that does run in batch mode has to override it,
    // since no field or setter here can change the result.
    bool IsBatchMode() const override { return false; }
    bool GetReplayMode() const override;
    bool IsPlayerStart() const override { return _isPlayerStart; }
    // Does more than store the flag: PlayerStart is raised at each write, so writing false, or the
    // value that is already there, also reaches the listeners. The event carries no argument, and
    // a listener has to read IsPlayerStart to learn which value was written.
    void SetIsPlayerStart(bool value) override;
    // Rests on a value that is settled at the start of each fixed step. If the lab stops in the
    // middle of a step, the rest of that step still sees it going on, and the change shows from
    // the next step.
    bool IsLabGoingOn() const override;
    bool IsCreatingSaveFiles() const override { return _isCreatingSaveFiles; }
    // This flag and IsSaved are plain fields and not registered properties. The setter only
    // assigns, so nobody is told of the change, and code that depends on the flag has to ask for
    // it.
    void SetIsCreatingSaveFiles(bool value) override { _isCreatingSaveFiles = value; }
    bool IsSaved() const override { return _isSaved; }
    void SetIsSaved(bool value) override { _isSaved = value; }
    std::string GetLabId() const override { return _labId; }
    void SetLabId(const std::string& value) override { _labId = value; }

    // Services and managers.
    Ptr<Interfaces::ISetup> GetSetup() const override { return _setup; }
    Ptr<IoCContainer> GetIoCContainer() const override { return _iocContainer; }
    Ptr<Interfaces::IXmlMigrationManager> GetXmlMigrationManager() const override { return _xmlMigrationManager; }
    Ptr<Interfaces::ILoaderHelper> GetLoaderHelper() const override { return _loaderHelper; }
    // The helper lives inside an optional of the engine, so this gives its address, or null while
    // the optional is empty. The address is no longer good once the engine is gone or the optional
    // has been emptied.
    Ptr<Helpers::PathHelper> GetPathHelper() const override { return _pathHelper ? &*_pathHelper : nullptr; }
    Ptr<Helpers::LocalizationHelper> GetLocalizationHelper() const override { return _localizationHelper; }
    Ptr<ILocalizationLoadingStrategy> GetLocalizationLoadingStrategy() const override {
        return _localizationLoadingStrategy;
    }
    Ptr<MarkupExtensions::IMarkupExtensionFactory> GetMarkupExtensionFactory() const override {
        return _expressionFactory;
    }
    Ptr<Interfaces::ITextPreparer> GetTextPreparer() const override { return _textPreparer; }
    Ptr<Interfaces::IPopupManager> GetPopupManager() const override { return _popupManager; }
    Ptr<Interfaces::IConversationManager> GetConversationManager() const override { return _conversationManager; }
    Ptr<Interfaces::IFocusManager> GetFocusManager() const override { return _focusManager; }
    Ptr<Interfaces::IPouringManager> GetPouringManager() const override { return _pouringManager; }
    Ptr<Interfaces::IClickCounter> GetClickCounter() const override { return _clickCounter; }
    Ptr<Interfaces::IMessageDialog> GetMessageDialog() const override { return _messageDialog; }
    Ptr<Interfaces::IPauseManager> GetPauseManager() const override { return _pauseManager; }
    Ptr<Interfaces::IAsyncManager> GetAsyncManager() const override { return _asyncManager; }
    Ptr<Interfaces::ICoroutineManager> GetCoroutineManager() const override { return _coroutineManager; }
    Ptr<Interfaces::ISimulationManager> GetSimulationManager() const override { return _simulationManager; }
    Ptr<Interfaces::IStateManager> GetStateManager() const override { return _stateManager; }
    Ptr<Interfaces::IEmphasisManager> GetEmphasisManager() const override { return _emphasisManager; }
    Ptr<Interfaces::INavigation> GetNavigation() const override { return _navigation; }
    Ptr<Interfaces::ISaveController> GetSaveController() const override { return _saveController; }
    Ptr<Interfaces::IPlayHistoryRecorder> GetPlayHistoryRecorder() const override { return _playHistoryRecorder; }
    Ptr<Interfaces::IPlayHistoryReplayer> GetPlayHistoryReplayer() const override { return _playHistoryReplayer; }
    Ptr<Interfaces::IPlayHistorySaver> GetPlayHistorySaver() const override { return _playHistorySaver; }
    Ptr<Interfaces::IAssetLoader> GetAssetLoader() const override { return _assetLoader; }
    Ptr<TaskManager> GetTaskManager() const override { return _taskManager; }
    Ptr<Rules::RuleManager> GetRuleManager() const override { return _ruleManager; }
    Ptr<Interfaces::IAnalyticsEventManager> GetAnalyticsManager() const override { return _analyticsManager; }
    Ptr<IVoiceManager> GetVoiceManager() const override { return _voiceManager; }
    Ptr<Builder::Interfaces::IQuizBlockLoader> GetQuizBlockLoader() const override { return _quizBlockLoader; }
    Ptr<ISerializationStrategy> GetSerializationStrategy() const override { return _serializationStrategy; }
    Ptr<ViewModels::TooltipController> GetTooltipController() const override { return _tooltipController; }
    // Not part of the engine interfaces, so only code that holds an EngineBase can ask for the
    // recording or, below, for the history model. The model is null when there is no history to
    // replay.
    Ptr<PlayHistory::ActionBased::IRecording> GetPlayHistoryRecording() const { return _playHistoryRecording; }
    Ptr<Model::IPlayHistoryModel> GetPlayHistoryModel() const { return _playHistoryModel; }
    void SetLocalizationLoadingStrategy(const Ref<ILocalizationLoadingStrategy>& value);
    void SetSerializationStrategy(Ptr<ISerializationStrategy> value);
    void InjectQuizBlockLoader(Ptr<Builder::Interfaces::IQuizBlockLoader> loader);
    /// Makes the save controller one for the local disk.
    void InitializeSaveController();
    void SetupOnAccessibilityModeChanged(bool isEnabled);

    // Content.
    Ptr<ObservableCollection<ViewModels::Collections::ContentCollection>> GetContentCollections() const override {
        // Gives the list as it stands and makes nothing. While IsEveryContentCollectionListed is
        // false, the contents of some containers can be absent, so a search by name that finds
        // nothing here proves nothing. Use GetEveryContentCollection for such a search.
        return _contentCollections;
    }
    /// The list as a reader by name finds it: with the contents of every container, made where they were still to
    /// be made, and made with each container from then on.
    Ptr<ObservableCollection<ViewModels::Collections::ContentCollection>> GetEveryContentCollection() const;
    bool IsEveryContentCollectionListed() const override { return _isEveryContentCollectionListed; }
    Ptr<ObservableCollection<ViewModels::Container>> GetContainers() const override { return _containers; }
    Ptr<ObservableCollection<ViewModels::Placeholder>> GetPlaceholders() const override { return _placeholders; }
    Ptr<ObservableCollection<ViewModels::Substances::Mixture>> GetMixtures() const override { return _mixtures; }
    // The counterpart of GetEveryContentCollection for mixtures: GetMixtures returns the list as
    // it stands, and IsEveryMixtureListed tells whether it is already complete. Callers that can
    // do with the mixtures made so far should use GetMixtures, which does no work.
    Ptr<ObservableCollection<ViewModels::Substances::Mixture>> GetEveryMixture() const override;
    bool IsEveryMixtureListed() const override { return _isEveryMixtureListed; }
    Ptr<Tirnel::Collection<ViewModels::Focusable>> GetFocusables() const override { return _focusables; }
    Ptr<Tirnel::Collection<ViewModels::Task>> GetCurrentTaskDetails() const override { return _currentTaskDetails; }
    Ptr<ViewModels::Element> GetItemsRoot() const override { return _itemsRoot; }
    Ptr<ViewModels::GUIBase> GetGUIScreenItemsRoot() const override { return _guiScreenItemsRoot; }
    Ptr<ViewModels::Base> GetDefaultTooltipFormatter() const override { return _defaultTooltipFormatter; }
    Ptr<ViewModels::PlayHistory> GetPlayHistory() const override { return _playHistory; }
    Ptr<BaseCollection<ViewModels::Field>> GetFields() const override { return Super::GetFields(); }
    Ptr<ViewModels::GUIBase> GetGUIRoot() const override;
    void SetPlayHistory(Ptr<ViewModels::PlayHistory> value) override;
    // Hands out the engine's own vector, so whatever a caller adds or removes is seen by everyone.
    // The entries are weak: check that each one is still alive before using it. Do not add entries
    // while looping over the vector, because growth can move its elements and invalidate the
    // iterators.
    std::vector<Weak<ViewModels::Actions::ReadOutText>>& GetReadOutTexts() override { return _readOutTexts; }
    /// The first dialogue among the panels of the GUI.
    Ptr<ViewModels::GUI::GUIDialogue> GetNotificationDialogue();
    // Takes a reference, so a caller that holds a Ptr has to deal with null before it asks.
    bool IsUnderItemsRoot(const ViewModels::Element& element) const;
    void AttachAudioCenterModel(Model::AudioCenterModel& model) override;

    // The life cycle and the loop.
    /// Makes the view models of the content.
    void PreInitialize();
    // Comes after PreInitialize and before the engine counts as initialized. Code that runs during
    // activation can therefore use the view models of the content, but must not expect
    // IsInitialized to be true yet.
    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    // A derived engine can add its own clean-up by overriding this, and should call this version
    // too, or the shared part is skipped. A close asked for during the clean-up waits until the
    // entry around it is over.
    virtual void OnExitCleanUp();
    void OnScreenSizeUpdate() { ScreenSizeUpdate(); }
    void FrameTick(double deltaTime) override;
    void FixedTick(double deltaTime) override;
    void StartCoroutine(const Routine& routine) override;
    void StopCoroutine(const Routine& routine) override;

    // The player.
    bool IsPlayerHandsAnimating() const override;
    Ptr<ViewModels::Element> GetPlayerHoldingElement(Model::HandType hand) const override;
    void SetPlayerHoveredItem(Ptr<ViewModels::Element> item) override;
    void SubscribeToPlayerHoldingElementsOnChanged(const Tirnel::OnChangeDelegate& action) override;
    void UnsubscribeFromPlayerHoldingElementsOnChanged(const Tirnel::OnChangeDelegate& action) override;

    // Commands.
    void BroadcastNotification(Model::Enums::Notification notification, const std::string& parameter = {}) override;
    void ResetLastNotification();
    void CalculateDialogueModeState() override;
    std::string GenerateUniqueId(const std::string& startsWith) override;
    std::string GenerateUniqueGameObjectName(const std::string& prefix) override;
    void ToggleSound() override;
    void ToggleMusic() override;
    void ToggleVoice();
    void PlayInterSceneAudio() override;
    void StopInterSceneAudio() override;
    /// Takes "id,true" or "id,false".
    void SetVisible(const std::string& param) override;
    // A default argument is chosen by the type that the call goes through, not by the object. A
    // call through IEngine uses the default declared there, so the two declarations have to agree,
    // or the same call would behave differently depending on the pointer.
    void ZoomOut(bool isRecordToPlayHistory = false) override;
    void BackButtonPressed() override;
    void RepeatKivtabHomeTab(const std::string& sentence);
    void HideGlow(const std::string& glowObjectId);
    void IncreaseTime(int hours) override;
    void UnlockWiki(const std::string& slug) override;
    Ptr<ViewModels::Wiki> GetWiki(const std::string& slug) const override;

    // Assets.
    Ptr<Kelvo::GameObject> FindAsset(const std::string& assetName) override;
    Ptr<Kelvo::GameObject> FindSoundAsset(const std::string& soundName) override;
    // There are three answers: yes, no, and no answer at all. Do not test the result directly in a
    // condition: an optional that holds false still counts as true there, so a sound known to be
    // absent would pass. Compare it with true, or use value_or with the answer wanted for the
    // unknown case.
    std::optional<bool> HasSoundAsset(const std::string& soundName) override;
    void ToggleAllAssetsInAssetRoot() override;

    // What the lower layers ask of an engine.
    OrderedMap<const Type*, const Type*>& GetAttachedModelTypes() override { return _attachedModelTypes; }
    const Culture& GetCulture() const override;
    std::string PrepareTextForDisplay(const std::string& text) const override;
    std::string PlaceOfModel(const Object& model) const override;
    // Turns a missing progress into 0, while a progress of 0.5 comes through as 0.5. The caller
    // cannot tell an active quest that has just begun from no progress at all; use
    // GetActiveQuestProgress where that matters.
    double GetCompletedMissionFraction() const override { return GetActiveQuestProgress().value_or(0); }
    std::optional<double> GetActiveQuestProgress() const override;
    // Two names for one number. A change to how the maximum is worked out belongs in GetMaxScore,
    // and this one follows.
    int GetScoreMax() const override { return GetMaxScore(); }
    int GetMaxScore() const override;
    int GetScoreCurrent() const override;
    double GetTotalMinutesPlayed() const override;
    std::string GetEngineXmlName() const override;
    bool HasBroadcasted(std::string_view message) const override;
    std::string FormatMediaMessage(std::string_view message) const override;

    /// At each write of `IsPlayerStart`.
    Event<> PlayerStart;

    /// Held through a call of the lab whose rest must find the lab whole: a step, a frame, the telling of how a save
    /// went, the learner's answer to a message, the clean-up for the exit. It is an entry (`Kelvo::Entry`), as every
    /// call that the platform makes into the program is: a click, a key, a drag, a hover, a timer, the end of a film,
    /// a reply, a change of the window. Whoever hears of something inside one may ask the lab to close; the close then
    /// waits until the outermost entry is over. Without an engine, it holds nothing of its own.
    class KeptWhole {
    public:
        // Keep the object in a named local variable. An unnamed temporary is destroyed at the end
        // of its own statement, so the rest of the block would run without protection. The
        // constructor is explicit so that a pointer is not turned into an entry by accident.
        explicit KeptWhole(Ptr<EngineBase> engine);
        // A copy would open or close an entry a second time for one call. Deleting the copy also
        // rules out moving, so the guard ends in the scope where it was made.
        KeptWhole(const KeptWhole&) = delete;
        KeptWhole& operator=(const KeptWhole&) = delete;
        ~KeptWhole();

    private:
        // The order of these two members matters. Members are destroyed in reverse order, so the
        // entry ends first, while this reference still holds the engine. A close that waited for
        // the end of the entry thus finds the engine alive; with the members swapped, the
        // reference could be given up too early.
        Ref<EngineBase> _engine;
        Kelvo::Entry _entry;
    };

protected:
    /// Notes a close asked for inside an entry, to be carried out as the outermost entry is over; tells whether it did.
    bool PostponeClose();
    // Lets a derived engine see that a close has been noted and is still to come, for instance to
    // leave out work that the close would undo at once.
    bool IsClosePostponed() const { return _isClosePostponed; }

    void OnInitialized();
    /// Restores the focus of a saved game, the first time that the player shows.
    void RestoreFocusWhenPlayerShows();

    // These three are protected and not private, so a derived engine can put its own loader, saver
    // and tooltip controller in place. The public getters return whatever is stored here, and null
    // as long as nothing is.
    Ref<Interfaces::IAssetLoader> _assetLoader;
    Ref<Interfaces::IPlayHistorySaver> _playHistorySaver;
    Ref<ViewModels::TooltipController> _tooltipController;

private:
    /// Carries out the close that `PostponeClose` noted.
    void ClosePostponed();
    void CreateCollections();
    void CreateManagers();
    void CreateCenters();
    void InitializePlayHistory();
    // Hands over the new manager as an owning Ref. The caller has to store it as a Ref, because
    // with only a Ptr to the result nothing would keep the manager alive.
    Ref<IVoiceManager> CreateVoiceManager();
    Ref<Interfaces::ISaveController> CreateSaveController();
    void SynchronizeContent();
    void CreateHiddenRoots();
    void InitializeCommands();
    void AssignDefaultTooltipFormatter();
    void PlayerIsShowingChangedHandler();
    void CheckAndSetFocusedElement();
    // Returns a reference, so the caller has no null to test for. An id that matches nothing
    // cannot be reported as a null result and has to be dealt with inside this method.
    ViewModels::Element& FindElementToFocus(const std::string& id) const;
    bool IsFrozen() const;
    bool CanZoomOut() const;

    Ref<ObservableCollection<ViewModels::Collections::ContentCollection>> _contentCollections;
    // This flag and the next are mutable because the methods that complete the two lists are
    // const: to a caller they only read, yet they have to record that the list is now whole. Each
    // list has its own flag, since one can be complete while the other is not.
    mutable bool _isEveryContentCollectionListed = false;
    mutable bool _isEveryMixtureListed = false;
    Ref<ObservableCollection<ViewModels::Container>> _containers;
    Ref<ObservableCollection<ViewModels::Placeholder>> _placeholders;
    Ref<ObservableCollection<ViewModels::Substances::Mixture>> _mixtures;
    Ref<Tirnel::Collection<ViewModels::Focusable>> _focusables;
    Ref<Tirnel::Collection<ViewModels::Task>> _currentTaskDetails;
    Ref<ViewModels::Element> _itemsRoot;
    Ref<ViewModels::GUIBase> _guiScreenItemsRoot;
    Ref<ViewModels::Base> _defaultTooltipFormatter;
    Ref<ViewModels::PlayHistory> _playHistory;

    Ref<Interfaces::ISetup> _setup;
    Ref<IoCContainer> _iocContainer;
    Ref<Interfaces::IXmlMigrationManager> _xmlMigrationManager;
    Ref<Interfaces::ILoaderHelper> _loaderHelper;
    // Mutable and optional, so that a const method can still fill it after the engine has been
    // constructed. Until then GetPathHelper returns null.
    mutable std::optional<Helpers::PathHelper> _pathHelper;
    Ref<Helpers::LocalizationHelper> _localizationHelper;
    Ref<ILocalizationLoadingStrategy> _localizationLoadingStrategy;
    Ref<MarkupExtensions::IMarkupExtensionFactory> _expressionFactory;
    Ref<Interfaces::ITextPreparer> _textPreparer;
    Ref<Interfaces::IPopupManager> _popupManager;
    Ref<Interfaces::IConversationManager> _conversationManager;
    Ref<Interfaces::IFocusManager> _focusManager;
    Ref<Interfaces::IPouringManager> _pouringManager;
    Ref<Interfaces::IClickCounter> _clickCounter;
    Ref<Interfaces::IMessageDialog> _messageDialog;
    Ref<Interfaces::IPauseManager> _pauseManager;
    Ref<Interfaces::IAsyncManager> _asyncManager;
    Ref<Interfaces::ICoroutineManager> _coroutineManager;
    Ref<Interfaces::ISimulationManager> _simulationManager;
    Ref<Interfaces::IStateManager> _stateManager;
    Ref<Interfaces::IEmphasisManager> _emphasisManager;
    Ref<Interfaces::INavigation> _navigation;
    Ref<Interfaces::ISaveController> _saveController;
    Ref<Interfaces::IPlayHistoryRecorder> _playHistoryRecorder;
    Ref<Interfaces::IPlayHistoryReplayer> _playHistoryReplayer;
    Ref<TaskManager> _taskManager;
    Ref<Rules::RuleManager> _ruleManager;
    Ref<Interfaces::IAnalyticsEventManager> _analyticsManager;
    Ref<IVoiceManager> _voiceManager;
    Ref<Builder::Interfaces::IQuizBlockLoader> _quizBlockLoader;
    Ref<ISerializationStrategy> _serializationStrategy;
    Ref<PlayHistory::ActionBased::IRecording> _playHistoryRecording;
    Ref<Model::IPlayHistoryModel> _playHistoryModel;
    Ref<AssetLookup> _assetLookup;

    // The engine holds its commands itself, so they last as long as it does. Most of them have a
    // public method of the same purpose, such as SetVisible, ZoomOut or ToggleSound, and a change
    // to one route should be checked against the other.
    Ref<Command> _setVisibleCommand;
    Ref<Command> _zoomOutCommand;
    Ref<Command> _toggleSoundCommand;
    Ref<Command> _toggleMusicCommand;
    Ref<Command> _toggleVoiceCommand;
    Ref<Command> _exitGameCommand;
    Ref<Command> _repeatHomeTabCommand;

    // Held weakly, so this reference does not keep the dialogue alive after the GUI has let it go.
    // Code that reads it has to allow for a dialogue that no longer exists.
    Weak<ViewModels::GUI::GUIDialogue> _notificationDialogue;
    std::vector<Weak<ViewModels::Actions::ReadOutText>> _readOutTexts;
    OrderedMap<const Type*, const Type*> _attachedModelTypes;
    std::string _labId;
    // The flags from here on get their values at construction, so reading one before Init gives a
    // definite false and not a random value.
    bool _isInitialized = false;
    bool _isKelvoAvailable = false;
    bool _isLegacyPhMode = false;
    bool _isPlayerStart = false;
    /// Taken once at the start of each fixed step, so that whatever the step runs sees the same answer.
    bool _isLabGoingOn = false;
    /// In the last step: a film's scene loaded, behind its loading screen.
    bool _isHeldByMedia = false;
    bool _isCreatingSaveFiles = false;
    bool _isSaved = false;
    // The frame and the fixed step have a flag each, so the state of one says nothing about the
    // other. Code that cares about both has to test both.
    bool _invokingFrameTick = false;
    bool _invokingFixedTick = false;
    // A flag and not a count: several requests to close inside one entry leave it at the same
    // true, and together they ask for a single close.
    bool _isClosePostponed = false;
};

} // namespace Zemra::Zarar::Core
