#pragma once

#include "core/IEngineContext.h"
#include "engine/Forward.h"
#include "engine/NotificationEvent.h"
#include "foundation/environment/MediaCenterHelper.h"
#include "foundation/host/External.h"
#include "foundation/scheduling/ITimeProvider.h"
#include "kit/async/Task.h"
#include "model/Enums.h"
#include "platform/math/Vector.h"
#include "viewmodels/base/IViewModel.h"
#include "viewmodels/base/collections/CollectionDelegates.h"

namespace Zemra::Zarar::Interfaces {

/// The engine root as everything else sees it: the services and managers of the running simulation, its
/// collections of view models, its loop, its notifications and its saving.
class IEngine : public virtual IContextElement,
                public Core::IEngineContext,
                public ITimeProvider,
                public Helpers::External::ISimulationStatus,
                public Helpers::MediaCenterHelper::IBroadcastHistory {
public:
    static void Describe(TypeBuilder<IEngine>& type) { type.Implements<IContextElement>(); }

    // The state of the run.
    virtual int GetXmlVersion() const = 0;
    virtual bool IsCreatingSaveFiles() const = 0;
    virtual void SetIsCreatingSaveFiles(bool value) = 0;
    virtual std::string GetLabId() const = 0;
    virtual void SetLabId(const std::string& value) = 0;
    virtual std::string GetTransifexProject() const = 0;
    virtual bool IsSaved() const = 0;
    virtual void SetIsSaved(bool value) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsKelvoAvailable() const = 0;
    virtual bool IsPlayerStart() const = 0;
    virtual void SetIsPlayerStart(bool value) = 0;
    /// Whether the lab's own time goes on in this fixed step: always in a lab that starts anew; in a resumed one once
    /// the learner is in it, or once the view has made again the moves that the save broke into. Until then what the
    /// lab scripts waits behind the loader where the save left it. Never while a film's scene loads behind its own
    /// loading screen, which takes the machine's time and none of the lab's.
    virtual bool IsLabGoingOn() const = 0;
    virtual bool GetReplayMode() const = 0;
    virtual bool IsLoadingScene() const = 0;
    virtual void SetIsLoadingScene(bool value) = 0;
    virtual bool IsPlayerHandsAnimating() const = 0;
    virtual bool IsSaving() const = 0;
    virtual void SetIsSaving(bool value) = 0;
    virtual float GetFrameRate() const = 0;
    virtual void SetFrameRate(float value) = 0;
    virtual std::string GetLogMessage() const = 0;
    virtual void SetLogMessage(const std::string& value) = 0;
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual float GetTimeScale() const = 0;
    virtual void SetTimeScale(float value) = 0;
    virtual float GetAudioListenerVolume() const = 0;
    virtual void SetAudioListenerVolume(float value) = 0;
    virtual bool IsBatchMode() const = 0;
    virtual Model::Enums::DialogueMode GetDialogueMode() const = 0;
    virtual std::string GetLastShowMessageNotification() const = 0;
    virtual Model::Enums::Notification GetLastMediaAnimationNotification() const = 0;
    virtual std::string GetOriginalXMLName() const = 0;
    virtual int GetElementClicks() const = 0;
    virtual void SetElementClicks(int value) = 0;
    virtual int GetTheoryClicks() const = 0;
    virtual void SetTheoryClicks(int value) = 0;
    virtual std::string GetLastActionId() const = 0;
    virtual void SetLastActionId(const std::string& value) = 0;
    virtual std::string GetFocusedElementId() const = 0;
    virtual void SetFocusedElementId(const std::string& value) = 0;
    virtual bool IsLegacyPhMode() const = 0;

    // Services and managers. Each is null until the engine has made it.
    virtual Ptr<IAssetLoader> GetAssetLoader() const = 0;
    virtual Ptr<IMediaCenter> GetMediaCenter() const = 0;
    virtual Ptr<IPopupManager> GetPopupManager() const = 0;
    virtual Ptr<IConversationManager> GetConversationManager() const = 0;
    virtual Ptr<Core::VoiceOvers::Interfaces::IVoiceManager> GetVoiceManager() const = 0;
    virtual Ptr<IScoreManager> GetScoreManager() const = 0;
    virtual Ptr<Core::TaskManager> GetTaskManager() const = 0;
    virtual Ptr<IFocusManager> GetFocusManager() const = 0;
    virtual Ptr<IPauseManager> GetPauseManager() const = 0;
    virtual Ptr<IAsyncManager> GetAsyncManager() const = 0;
    virtual Ptr<ICoroutineManager> GetCoroutineManager() const = 0;
    virtual Ptr<ISimulationManager> GetSimulationManager() const = 0;
    virtual Ptr<Core::Rules::RuleManager> GetRuleManager() const = 0;
    virtual Ptr<IStateManager> GetStateManager() const = 0;
    virtual Ptr<IAnalyticsEventManager> GetAnalyticsManager() const = 0;
    virtual Ptr<IPouringManager> GetPouringManager() const = 0;
    virtual Ptr<IClickCounter> GetClickCounter() const = 0;
    virtual Ptr<ITextPreparer> GetTextPreparer() const = 0;
    virtual Ptr<IPlayHistoryRecorder> GetPlayHistoryRecorder() const = 0;
    virtual Ptr<IPlayHistoryReplayer> GetPlayHistoryReplayer() const = 0;
    virtual Ptr<IPlayHistorySaver> GetPlayHistorySaver() const = 0;
    virtual Ptr<ViewModels::TooltipController> GetTooltipController() const = 0;
    virtual Ptr<IMessageDialog> GetMessageDialog() const = 0;
    virtual Ptr<IAudioCenter> GetAudioCenter() const = 0;
    virtual void SetAudioCenter(Ptr<IAudioCenter> value) = 0;
    virtual Ptr<Helpers::External::IExternalCaller> GetExternalCaller() const = 0;
    virtual Ptr<Helpers::External::IJsonHelper> GetJsonHelper() const = 0;
    virtual Ptr<IEmphasisManager> GetEmphasisManager() const = 0;
    virtual Ptr<IXmlMigrationManager> GetXmlMigrationManager() const = 0;
    virtual Ptr<Builder::Interfaces::IQuizBlockLoader> GetQuizBlockLoader() const = 0;
    virtual Ptr<INavigation> GetNavigation() const = 0;
    virtual Ptr<IEngineTimer> GetTime() const = 0;
    virtual Ptr<IGameState> GetGameState() const = 0;
    virtual Ptr<Core::IoCContainer> GetIoCContainer() const = 0;
    virtual Ptr<ILoaderHelper> GetLoaderHelper() const = 0;
    virtual Ptr<ILoadController> GetLoadController() const = 0;
    virtual Ptr<ISaveController> GetSaveController() const = 0;
    virtual Ptr<IPerformanceController> GetPerformanceController() const = 0;
    virtual Ptr<ISetup> GetSetup() const = 0;
    virtual Ptr<Helpers::PathHelper> GetPathHelper() const = 0;
    virtual Ptr<IServer> GetServer() const = 0;
    virtual Ptr<Helpers::LocalizationHelper> GetLocalizationHelper() const = 0;
    virtual Ptr<::Assets::Zarar::Interfaces::ISerializationStrategy> GetSerializationStrategy() const = 0;
    virtual Ptr<Core::LocalizationLoading::ILocalizationLoadingStrategy> GetLocalizationLoadingStrategy() const = 0;

    // The content of the simulation.
    virtual Ptr<BaseCollection<ViewModels::Base>> GetResources() const = 0;
    virtual Ptr<ObservableCollection<ViewModels::Collections::ContentCollection>> GetContentCollections() const = 0;
    /// Once the list of contents has been read by name, every container's contents are in it, made with it.
    virtual bool IsEveryContentCollectionListed() const = 0;
    virtual Ptr<ObservableCollection<ViewModels::Container>> GetContainers() const = 0;
    virtual Ptr<ObservableCollection<ViewModels::Placeholder>> GetPlaceholders() const = 0;
    /// The active mixtures as they are listed: a container's layers that are still to be made are not among them.
    virtual Ptr<ObservableCollection<ViewModels::Substances::Mixture>> GetMixtures() const = 0;
    /// The active mixtures as a reader finds them: every active container's layers, made where they were still to be
    /// made, and made with each container from then on.
    virtual Ptr<ObservableCollection<ViewModels::Substances::Mixture>> GetEveryMixture() const = 0;
    virtual bool IsEveryMixtureListed() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Asset>> GetAssets() const = 0;
    virtual Ptr<BaseDictionary<ViewModels::ContentType>> GetContentTypes() const = 0;
    virtual Ptr<BaseDictionary<ViewModels::Substances::SubstanceType>> GetSubstanceTypes() const = 0;
    virtual Ptr<ViewModels::Base> GetDefaultTooltipFormatter() const = 0;
    virtual Ptr<Model::EngineModel> GetModel() const = 0;
    virtual Ptr<ObservableDictionary<std::string, Ref<ObservableCollection<ViewModels::Viewable>>>> GetTagLookup()
        const = 0;
    virtual Ptr<Tirnel::Collection<ViewModels::Focusable>> GetFocusables() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Attribute>> GetAttributes() const = 0;
    virtual Ptr<ViewModels::Element> GetCurrentCursorTarget() const = 0;
    virtual void SetCurrentCursorTarget(Ptr<ViewModels::Element> value) = 0;
    virtual Ptr<ViewModels::Element> GetCurrentCursor() const = 0;
    virtual void SetCurrentCursor(Ptr<ViewModels::Element> value) = 0;
    virtual Ptr<ViewModels::Content> GetContentType() const = 0;
    virtual void SetContentType(Ptr<ViewModels::Content> value) = 0;
    virtual Ptr<Tirnel::Collection<ViewModels::Task>> GetCurrentTaskDetails() const = 0;
    virtual Ptr<ViewModels::Quest> GetActiveQuest() const = 0;
    virtual void SetActiveQuest(Ptr<ViewModels::Quest> value) = 0;
    virtual Ptr<ViewModels::Mission> GetActiveMission() const = 0;
    virtual void SetActiveMission(Ptr<ViewModels::Mission> value) = 0;
    virtual Ptr<BaseCollection<ViewModels::Simulators::Simulation>> GetSimulations() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Rules::Rule>> GetRules() const = 0;
    virtual Ptr<BaseCollection<ViewModels::DataSet>> GetDataSets() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Field>> GetFields() const = 0;
    virtual Ptr<ViewModels::Collections::SceneCollection> GetScenes() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Image>> GetImages() const = 0;
    virtual Ptr<ViewModels::Collections::QuizBlockReferenceCollection> GetQuizBlockReferences() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Wiki>> GetWikis() const = 0;
    virtual Ptr<BaseCollection<ViewModels::Element>> GetItems() const = 0;
    virtual Ptr<BaseCollection<ViewModels::GUI::GUIScreen>> GetGUIScreenItems() const = 0;
    virtual Ptr<ViewModels::Player> GetPlayer() const = 0;
    virtual void SetPlayer(Ptr<ViewModels::Player> value) = 0;
    virtual Ptr<BaseCollection<ViewModels::Quest>> GetQuests() const = 0;
    virtual Ptr<ViewModels::GUIBase> GetGUIRoot() const = 0;
    virtual Ptr<ViewModels::GUI::GUICollection> GetGUI() const = 0;
    virtual Ptr<ViewModels::Element> GetItemsRoot() const = 0;
    virtual Ptr<ViewModels::GUIBase> GetGUIScreenItemsRoot() const = 0;
    virtual Ptr<ViewModels::Collections::MessageCollection> GetBroadcastedMessages() const = 0;
    virtual Ptr<ViewModels::Collections::ConversationIdCollection> GetShownConversations() const = 0;
    virtual void SetShownConversations(Ptr<ViewModels::Collections::ConversationIdCollection> value) = 0;
    virtual Ptr<ViewModels::PlayHistory> GetPlayHistory() const = 0;
    virtual void SetPlayHistory(Ptr<ViewModels::PlayHistory> value) = 0;
    virtual Ptr<BaseCollection<ViewModels::GUI::Dialogue::Conversation>> GetConversations() const = 0;
    virtual void SetConversations(Ptr<BaseCollection<ViewModels::GUI::Dialogue::Conversation>> value) = 0;
    virtual Ptr<ViewModels::ExplorationMode> GetExplorationMode() const = 0;
    virtual std::vector<Weak<ViewModels::Actions::ReadOutText>>& GetReadOutTexts() = 0;

    // The loop.
    virtual void StartInitialize() = 0;
    virtual void FrameTick(double deltaTime) = 0;
    virtual void FixedTick(double deltaTime) = 0;
    virtual void StartCoroutine(const Routine& routine) = 0;
    virtual void StopCoroutine(const Routine& routine) = 0;

    // The player.
    virtual Ptr<ViewModels::Element> GetPlayerHoldingElement(Model::HandType hand) const = 0;
    virtual void SetPlayerHoveredItem(Ptr<ViewModels::Element> item) = 0;
    virtual void SubscribeToPlayerHoldingElementsOnChanged(const Tirnel::OnChangeDelegate& action) = 0;
    virtual void UnsubscribeFromPlayerHoldingElementsOnChanged(const Tirnel::OnChangeDelegate& action) = 0;
    virtual Ptr<Kelvo::Camera> GetPlayerCamera() const = 0;
    virtual Kelvo::Vector3 GetPlayerEyeWorldPosition() const = 0;

    // Commands.
    virtual void BroadcastNotification(Model::Enums::Notification notification, const std::string& parameter = {}) = 0;
    virtual void CalculateDialogueModeState() = 0;
    virtual std::string GenerateUniqueId(const std::string& startsWith) = 0;
    virtual std::string GenerateUniqueGameObjectName(const std::string& prefix) = 0;
    virtual void ToggleSound() = 0;
    virtual void ToggleMusic() = 0;
    virtual void PlayInterSceneAudio() = 0;
    virtual void StopInterSceneAudio() = 0;
    virtual void SetVisible(const std::string& param) = 0;
    virtual void ZoomOut(bool isRecordToPlayHistory = false) = 0;
    virtual void IncreaseTime(int hours) = 0;
    virtual void UnlockWiki(const std::string& slug) = 0;
    virtual Ptr<ViewModels::Wiki> GetWiki(const std::string& slug) const = 0;
    virtual void FinishAutomatedTest(int exitCode, const std::string& message) = 0;
    virtual void BackButtonPressed() = 0;
    virtual void AttachAudioCenterModel(Model::AudioCenterModel& model) = 0;

    // Assets.
    virtual Ptr<Kelvo::GameObject> FindAsset(const std::string& assetName) = 0;
    virtual Ptr<Kelvo::GameObject> FindSoundAsset(const std::string& soundName) = 0;
    /// Whether the bundles hold a sound of that name, without a warning when they do not; none while no sound at all is
    /// loaded, when it cannot be told.
    virtual std::optional<bool> HasSoundAsset(const std::string& soundName) = 0;
    virtual void ToggleAllAssetsInAssetRoot() = 0;

    // Saving.
    virtual void InitiateSave(const std::string& missionId) = 0;
    virtual void SaveGame() = 0;
    virtual void SaveGame(const std::string& missionId) = 0;
    virtual Task<std::optional<Helpers::Serialization::SaveEntry>> SavePlayHistory() = 0;

    Event<> Initialized;
    /// As a save begins, before anything is written: what keeps part of its state outside its model writes it in.
    Event<> SaveStarting;
    /// Once for each rendered frame, with its length in seconds.
    Event<double> EngineUpdate;
    /// First in each fixed step, with its length in seconds.
    Event<double> EngineFixedUpdate;
    NotificationEvent Notification;
    Event<> ScreenSizeUpdate;
    /// The layers of a container, which were still to be made as it was activated, have been made: whoever follows
    /// the layers of the engine's containers follows these from now on.
    Event<ViewModels::Container&> LayersMade;
};

} // namespace Zemra::Zarar::Interfaces
