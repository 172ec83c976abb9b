// The engine's way from the loader scene into the lab: the asset download, and the initialization that waits for it.
#include "viewmodels/progression/engine/Engine.h"

#include "content/assets/IAssetLoader.h"
#include "content/documents/ExternalXmlLoader.h"
#include "content/documents/IQuizBlockLoader.h"
#include "content/scenes/SceneLoader.h"
#include "core/IoCContainer.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/TaskManager.h"
#include "engine/services/IEngineHost.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/IVoiceManager.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/environment/ExplorationInputScheme.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/MeasurementExtensions.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "foundation/scheduling/TaskHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "model/EngineModel.h"
#include "model/media/AudioModels.h"
#include "model/scene/SceneModels.h"
#include "net/bundles/AssetBundleManifestDownloaderChain.h"
#include "net/errors/FatalError.h"
#include "net/pipeline/Requesters.h"
#include "net/queue/ILoadController.h"
#include "save/ISerializationStrategy.h"
#include "settings/ISetup.h"
#include "settings/SetupModel.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/elements/TooltipController.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels {

namespace {

using Helpers::Extensions::EnumeratorExtensions::BreakOnException;
using Interfaces::IEngineHost;

constexpr double FirstPhraseTimeLimitSeconds = 12;

std::string MessageOfFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    }
}

/// Memory and time of the initialization. Its end is also that of the whole load.
class InitializationMeasurement {
public:
    InitializationMeasurement() {
        if (const auto host = IEngineHost::GetDefault()) {
            constexpr const char* Description = "Engine Initialization";
            _memory = Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(host->Measurements.MemoryTracker,
                                                                                     Description);
            _timing = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
                host->Measurements.PerformanceTracker, Description);
        }
    }

    void Finish() const {
        using Utils::Counters::MeasurementExtensions::StopAndDump;
        StopAndDump(_memory);
        StopAndDump(_timing);
        if (const auto host = IEngineHost::GetDefault()) {
            StopAndDump(host->Measurements.LoadMemoryMeasurement);
            StopAndDump(host->Measurements.LoadTimingMeasurement);
        }
    }

private:
    Utils::Counters::Memory::MemoryMeasurement _memory;
    Utils::Counters::Performance::TimingMeasurement _timing;
};

/// Keeps the lab silent while it is being set up. A save taken meanwhile keeps the learner's own switches, not the
/// silence.
class LoadingSilence {
public:
    LoadingSilence(Interfaces::IAudioCenter& audio, Model::AudioCenterModel& saved)
        : _wasSoundEnabled(audio.IsSoundEnabled()), _wasVoiceEnabled(audio.IsVoiceEnabled()) {
        if (_wasSoundEnabled) {
            audio.SetIsSoundEnabled(false);
            audio.SetIsVoiceEnabled(false);
            saved.IsSoundEnabled = _wasSoundEnabled;
            saved.IsVoiceEnabled = _wasVoiceEnabled;
        }
    }

    void End(Interfaces::IAudioCenter& audio) const {
        audio.SetIsSoundEnabled(_wasSoundEnabled);
        audio.SetIsVoiceEnabled(_wasVoiceEnabled);
    }

private:
    bool _wasSoundEnabled;
    bool _wasVoiceEnabled;
};

/// A wait whose time limit is logged rather than fatal.
bool GoesOn(Helpers::Logging::WaitYield& wait) {
    try {
        return wait.True();
    } catch (const PlatformException& timeLimit) {
        DebugHelper::LogWarning(LogCategory::General, timeLimit.what());
        return false;
    }
}

std::string GetBaseAssetPath(const IEngine& engine, Core::DataLoading::BundlingStrategy strategy) {
    using Helpers::Extensions::StringExtensions::EnsureEndsWith;
    const std::string root = engine.GetLoaderHelper()->GenerateRootPath(engine.GetSetup()->GetAssetUrlPrefix());
    const std::string platformFolder =
        EnsureEndsWith(EnsureEndsWith(root, "/"), Helpers::WWWLoaderHelper::GetSpecificAssetType());
    return strategy == Core::DataLoading::BundlingStrategy::Original ? platformFolder + "/AssetBundles"
                                                                     : platformFolder;
}

} // namespace

void Engine::StartInitialize() {
    StartCoroutine(BreakOnException(Initialize(), [this](const auto& failure) { InitializeFailed(failure); }));
}

Kit::Task<> Engine::InitializeAsync() {
    return Helpers::TaskHelper::WrapCoroutineNative(*GetCoroutineManager(), Initialize());
}

Routine Engine::Initialize() {
    const InitializationMeasurement measurement;
    _initializationSteps.Start();
    BeginLoading();
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        do {
            co_yield NextFrame;
            // What failed to download never arrives; waiting for it would leave the learner at the loader for ever.
            DetectInitializeFailure();
        } while (!IsContentLoaded());
        _initializationSteps.Log("LoadAssets");
    }

    const auto sceneLoader = Make<Helpers::SceneLoader>(*this);
    sceneLoader->PreloadDefaultScene();
    _initializationSteps.Log("Preload Default Scene");
    PrepareInterface();
    const LoadingSilence silence(*GetAudioCenter(), *GetModel()->AudioCenter);
    PreparePlayer();

    auto firstPhrase = DebugHelper::WaitForCondition([this] { return IsFirstPhraseAwaited(); },
                                                     "Waiting for VoiceManager to cache the first phrase",
                                                     TimeSpan::FromSeconds(FirstPhraseTimeLimitSeconds));
    // A voice service that is slow to answer must not keep the lab from starting: it starts without that phrase.
    while (GoesOn(firstPhrase)) {
        co_yield NextFrame;
    }
    _initializationSteps.Log("Check for running scripts");
    GetVoiceManager()->CacheAllVoicablePhrases();
    _initializationSteps.Log("Cache all voiceable phrases");

    _isDefaultSceneLoaded = false;
    // A scene that cannot be shown, or that comes without a way to show the player in it, ends the start on the error
    // screen, rather than leaving the learner waiting. A failure of some other part of a scene that does come is only
    // logged, so that the document's later faults are still reported.
    sceneLoader->ShowDefaultScene(
        {this, [this] { _isDefaultSceneLoaded = true; }},
        {this, [this](Ptr<ViewModels::Scene>, std::exception_ptr failure) {
             DebugHelper::LogError(LogCategory::ContentOrArt,
                                   Format("LoadScene failed with error [{0}]", MessageOfFailure(failure)), failure);
             _sceneFailure = failure;
         }});
    _initializationSteps.Log("Show the default scene");
    auto arrival = DebugHelper::WaitForCondition([this] { return !HasPlayerArrived(); },
                                                 "Engine.Initialize wait for DefaultSceneLoaded");
    while (arrival.True()) {
        if (_sceneFailure && !_isDefaultSceneLoaded) {
            std::rethrow_exception(_sceneFailure);
        }
        co_yield NextFrame;
    }
    if (const std::exception_ptr playerFailure = GetPlayer()->GetShowWithSceneFailure()) {
        std::rethrow_exception(playerFailure);
    }
    _initializationSteps.Log("wait until scene loading");

    GetPauseManager()->Initialize();
    _initializationSteps.Log("PauseManager.Initialize");
    silence.End(*GetAudioCenter());
    while (!GetSerializationStrategy()->IsInitialized()) {
        co_yield NextFrame;
    }
    _initializationSteps.Log("Finish Construction of Custom Serializer in Background.");
    if (GetUseStaticFonts()) {
        GetGUI()->UseStaticFonts();
    }
    GetTime()->Start();
    Services::ExplorationInputScheme::Default().Initialize();
    OnInitialized();
    TellOfLanguageNotShown();
    AnnounceReadiness();
    _initializationSteps.Log("Done engine Initialize");
    _initializationSteps.Stop();
    measurement.Finish();

    sceneLoader->PreloadNonDefaultScenes();
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        _assetLoader->LoadBackgroundAssets();
    }
    // Once the films are on their way, so that the one that the save broke into is shown from them.
    if (GetSetup()->IsResume()) {
        GetMediaCenter()->EndMediaCaughtBySave();
    }
}

// A language mistyped in the settings is played in the default one, and a lab that brings no translations into the
// language of its settings is shown in English. The teacher who wrote it learns so on the screen, in the words that the
// launcher uses for a lab without the learner's language, and not only from the log.
void Engine::TellOfLanguageNotShown() {
    using Helpers::Extensions::StringExtensions::Localize;
    const Ptr<Interfaces::IMessageDialog> dialog = GetMessageDialog();
    if (!dialog) {
        return;
    }
    std::string language = GetSetup()->GetUnknownLanguage();
    const std::string named = GetSetup()->GetLanguage();
    // The lab's own texts are English, so every English is shown as named.
    const bool isEnglish = named.size() >= 2 && std::tolower(static_cast<unsigned char>(named[0])) == 'e' &&
                           std::tolower(static_cast<unsigned char>(named[1])) == 'n' &&
                           (named.size() == 2 || named[2] == '_' || named[2] == '-');
    const Ptr<Helpers::LocalizationHelper> translations = Helpers::LocalizationHelper::GetDefault();
    if (language.empty() && !isEnglish && translations && !translations->HasTranslations()) {
        language = named;
    }
    if (language.empty()) {
        return;
    }
    dialog->Show(Localize("Language not supported"),
                 Format(Localize("{0} translations for this simulation are not yet supported. The simulation will be "
                                 "shown in English"),
                        language),
                 Model::Enums::MessageDialogButtons::Ok, {});
}

void Engine::BeginLoading() {
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        Helpers::External::SetCaller(GetExternalCaller());
    }
    Helpers::External::SetJson(GetJsonHelper());
    _initializationSteps.Log("Start Engine.Initialize()");
    GetVoiceManager()->CacheFirstVoiceablePhrase();
    _initializationSteps.Log("CacheFirstVoiceablePhrase");
    if (!_isDownloadStarted) {
        StartDownloadAssets();
    }
    ShowLoaderScene();
}

bool Engine::IsContentLoaded() const {
    return _assetLoader && _assetLoader->AreAllAssetsLoaded() && GetQuizBlockLoader()->IsLoadComplete();
}

void Engine::DetectInitializeFailure() const {
    std::exception_ptr failure = _downloadFailure ? _downloadFailure : GetQuizBlockLoader()->GetLoadingException();
    if (!failure && _assetLoader) {
        failure = _assetLoader->GetLoadingException();
    }
    if (failure) {
        throw PlatformException(Format("Could not initialize Engine [{0}]", MessageOfFailure(failure)), failure);
    }
}

void Engine::PrepareInterface() {
    GetGUI()->Show();
    _initializationSteps.Log("Show all GUIs");
    GetConversationManager()->StartConversation(GetGUI()->GetDefaultConversationsGUIDialogueId(), "",
                                                GetModel()->EventConversation.value_or(""), false, nullptr, true);
    _initializationSteps.Log("StartConversation");

    std::vector<Ptr<GUI::GUITooltip3D>> tooltips;
    for (const auto panel : *GetGUI()) {
        if (const auto tooltip = Cast<GUI::GUITooltip3D>(panel)) {
            tooltips.push_back(tooltip);
        }
    }
    _tooltipController = Make<TooltipController>(GetGUIRoot());
    _tooltipController->AddTooltips(tooltips);
    _initializationSteps.Log("Initialize the TooltipController");
}

void Engine::PreparePlayer() {
    if (!GetAudioCenter()->IsActive()) {
        GetAudioCenter()->Activate();
    }
    _initializationSteps.Log("Load audio center");
    if (!GetPlayer()->IsActive()) {
        GetPlayer()->Activate();
    }
    RestoreFocusWhenPlayerShows();
    _initializationSteps.Log("Activate Player");
    GetQuizBlockReferences()->CheckForActivatedQuizBlock();
    _initializationSteps.Log("Check for activated QuizBlock");
}

bool Engine::IsFirstPhraseAwaited() const {
    const IVoiceManager& voices = *GetVoiceManager();
    return Helpers::KelvoHelper::IsKelvoAvailable() && voices.IsTtsServerAvailable() && voices.IsEnabled() &&
           !voices.IsFirstConversationCached() && voices.GetWaitForFirstPhraseToBeCached();
}

bool Engine::HasPlayerArrived() const {
    return _isDefaultSceneLoaded && !(GetPlayer()->IsShowing() && GetFocusManager()->IsFocusInProgress());
}

void Engine::AnnounceReadiness() {
    if (!GetSetup()->IsResume()) {
        GetServer()->GetAnalytics().SendStartGame();
    }
    GetAnalyticsManager()->GetSimEvent()->SendEngineInfo(*this);
    Helpers::External::Loading::Completed();
    SetupOnAccessibilityModeChanged(GetSetup()->IsAccessibilityMode());
    Helpers::External::Simulation::TriggerEvent(Helpers::External::SimulationEvent::LoadingFinished, *this);
}

void Engine::OnPlayerStart() {
    if (!IsPlayerStart()) {
        return;
    }
    GetTime()->SetPlayerTime();
    Helpers::External::Simulation::TriggerEvent(Helpers::External::SimulationEvent::Started, *this);
    GetTaskManager()->ActivateQuests();
    if (Helpers::KelvoHelper::IsKelvoAvailable() && GetPlayHistoryReplayer() && IsLegacyPhMode()) {
        GetPlayHistoryReplayer()->Start(GetPlayHistoryModel());
    }
    if (const auto accessibility = GetIoCContainer()->GetInstance<Interfaces::IAccessibilitySwitch>()) {
        accessibility->SetWebGLKeyboard(true);
    }
}

void Engine::ShowLoaderScene() {
    if (_loaderScene) {
        return;
    }
    _loaderScene = Make<LoaderScene>(*Make<Model::SceneModel>(), this);
    _loaderScene->SetIsFirstLoadingScene(true);
    _loaderScene->Deactivated += {this, &Engine::OnLoaderSceneDeactivated};
    GetScenes()->Add(_loaderScene);
    GetScenes()->ShowScene(_loaderScene, nullptr, nullptr);
}

void Engine::OnLoaderSceneDeactivated() {
    _loaderScene->Deactivated -= {this, &Engine::OnLoaderSceneDeactivated};
    GetScenes()->Remove(_loaderScene);
}

Kit::Task<> Engine::LoadExternalFiles() {
    return Helpers::TaskHelper::WrapCoroutine(*GetCoroutineManager(), LoadExternalFilesRoutine());
}

Routine Engine::LoadExternalFilesRoutine() {
    const auto loader = Make<Services::ExternalXmlLoader>(*this);
    loader->Load();
    while (!loader->IsLoaded()) {
        co_yield NextFrame;
    }
    DebugHelper::Log(LogCategory::Platform, "ExternalXmlLoader");
    GetQuizBlockLoader()->LoadQuizBlocks();
    DebugHelper::Log(LogCategory::Platform, "LoadQuizBlocks");
}

void Engine::StartDownloadAssets() {
    StartCoroutine(BreakOnException(DownloadAssets(), [this](const auto& failure) { DownloadFailed(failure); }));
}

/// A failed download faults the task, so that whoever awaits it does not go on as if the assets were there.
Kit::Task<> Engine::StartDownloadingAssetsAsync() {
    try {
        co_await Helpers::TaskHelper::WrapCoroutineNative(*GetCoroutineManager(), DownloadAssets());
    } catch (const std::exception&) {
        DownloadFailed(std::current_exception());
        throw;
    }
}

Routine Engine::DownloadAssets() {
    _isDownloadStarted = true;
    GetLoadController()->StartMonitoringProgress();
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        co_return;
    }

    const auto requester = Make<Core::DataLoading::Web::UwrTextRequester>(*GetCoroutineManager());
    const auto chain = Make<Core::DataLoading::AssetBundleManifestDownloaderChain>(GetLoaderHelper(), requester);
    const auto manifest = chain->DownloadManifest(GetSetup()->GetModel());
    // The download delivers the manifest a step later, and start-up spends that step on the engine's view models: for
    // a lab in a local folder, the bundles that the start waits for, its first scene's the longest, are read meanwhile.
    if (const auto local = chain->ReadLocalManifest(GetSetup()->GetModel())) {
        Services::ReadBundlesOfTheStartAhead(*GetModel(), GetSetup()->GetLanguage(),
                                             GetBaseAssetPath(*this, local->Strategy), *local);
    }
    // At least one step passes, in which start-up makes the assets and scenes that the loader is given.
    do {
        co_yield NextFrame;
    } while (!manifest.IsCompleted());
    Helpers::Extensions::TaskExtensions::EnsureSucceeded(manifest, "Could not initialize Asset Loader.");
    InitAssetLoader(manifest.GetResult());

    _assetLoader->SetSceneUrls(*GetScenes());
    _assetLoader->AssetLoadingStarted += {this, &Engine::OnAssetLoadingStarted};
    _assetLoader->LoadAssetsAsync(*this).WhenDone({this, [this](const Kit::Task<>& handOver) {
                                                       if (handOver.IsFaulted()) {
                                                           DownloadFailed(handOver.GetException());
                                                       }
                                                   }});
    StartCoroutine(UpdateAssetLoadingProgressRoutine());
}

void Engine::InitAssetLoader(const Core::DataLoading::DownloadedManifest& manifest) {
    DebugHelper::LogFormat(LogCategory::Platform, "Initializing manifest with [{0}] strategy.", manifest.Strategy);
    _assetLoader = Services::CreateAssetLoader(*this, GetBaseAssetPath(*this, manifest.Strategy), manifest);
}

void Engine::OnAssetLoadingStarted() {
    _isAssetsLoadingStarted = true;
    _assetLoader->AssetLoadingStarted -= {this, &Engine::OnAssetLoadingStarted};
}

Routine Engine::UpdateAssetLoadingProgressRoutine() {
    while (!_assetLoader->AreAllAssetsLoaded()) {
        UpdateAssetLoadingProgress(_assetLoader->GetProgress());
        co_yield NextFrame;
    }
}

void Engine::UpdateAssetLoadingProgress(float progress) {
    Helpers::External::Loading::SetProgress(progress);
    if (_loaderScene) {
        _loaderScene->SetLoadProgress(progress);
    }
}

void Engine::InitializeFailed(const std::exception_ptr& failure) {
    _hasFailedToStart = true;
    Failed("Engine.Initialize", failure);
    std::string shown = CauseFirstTextOf(ExceptionOf(failure));
    // What a lab lacks shows only as the first thing that it lacked, such as an atlas that the interface's bundle
    // holds: the author learns which bundles were never loaded, and so what to pack.
    const std::vector<std::string> unlisted =
        _assetLoader ? _assetLoader->GetUnlistedAssetPaths() : std::vector<std::string>{};
    if (!unlisted.empty()) {
        shown += Format("\n{0} named by the engine document but not in the lab's Assets.manifest, so never loaded: "
                        "{1}. Put a folder for each beside the lab's models, and pack them again with quintor-pack.",
                        unlisted.size() == 1 ? "This bundle is" : "These bundles are", Text::Join(", ", unlisted));
    }
    Components::FatalError::Raise("The simulation could not be started", shown);
}

void Engine::DownloadFailed(const std::exception_ptr& failure) {
    _downloadFailure = failure;
    Failed("Engine.DownloadAssets", failure);
}

void Engine::Failed(std::string_view method, const std::exception_ptr& failure) {
    DebugHelper::LogError(LogCategory::General,
                          Format("{0} failed with error [{1}]", method, MessageOfFailure(failure)), failure);
    if (const auto host = IEngineHost::GetDefault(); host && host->IsMergeExternalXmlMode()) {
        host->InvokeMergeExternalXmlFinished(failure);
    }
}

} // namespace Zemra::Zarar::ViewModels
