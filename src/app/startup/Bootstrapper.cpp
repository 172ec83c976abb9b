#include "app/startup/Bootstrapper.h"

#include "addons/statemachine/CustomActions.h"

#include "app/RunOutcome.h"
#include "app/host/JavaScriptDispatcher.h"
#include "app/startup/IAutomatedTestRunner.h"
#include "content/scenes/SimpleLoadingScreen.h"
#include "core/IoCContainer.h"
#include "core/properties/DependencyPropertyRegistry.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/document/EngineDocument.h"
#include "engine/managers/MessageDialog.h"
#include "engine/services/IPerformanceController.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "engine/services/ServiceFactories.h"
#include "engine/startup/BootstrapData.h"
#include "engine/startup/GameEngineReloader.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/host/External.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/LogTime.h"
#include "foundation/measurement/MeasurementExtensions.h"
#include "foundation/scene/ReloadSurvivors.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "foundation/scheduling/TaskHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/EmptyLocalizationLoadingStrategy.h"
#include "localization/loading/LocalizationLoadingHelper.h"
#include "migration/ActionPathHasher.h"
#include "migration/XmlMigrationManager.h"
#include "model/EngineModel.h"
#include "net/http/HttpHeaders.h"
#include "net/queue/ILoadController.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/events/UICamera.h"
#include "playhistory/PlayHistoryLoader.h"
#include "playhistory/replay/ReplayVerdict.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "views/common/FontInfoManager.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/SceneRoots.h"

namespace Zemra::Zarar {
namespace {

using namespace Helpers::Logging;
using Components::FatalError;
using Helpers::Extensions::TaskExtensions::EnsureSucceeded;
using Kelvo::GameObject;
using ViewModels::Engine;
namespace Measurements = Utils::Counters::MeasurementExtensions;

constexpr const char* SupportAddress = "support@quintor.example";

struct BootstrapperState {
    Weak<Bootstrapper> Default;
};

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Kit::Exception& exception) {
        return exception.GetMessage();
    } catch (const std::bad_alloc&) {
        return "There is not enough memory to read it.";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown failure";
    }
}

Engine::FileMetaData ReadMetaData(const ILoadRequest& request) {
    Engine::FileMetaData metaData;
    const Ptr<const Kelvo::HttpHeaders> headers = request.GetResponseHeaders();
    if (!headers || !headers->Contains("DATE") || !headers->Contains("CONTENT-LENGTH") || !headers->Contains("ETAG")) {
        return metaData;
    }
    metaData.Date = headers->Get("DATE");
    const std::string length = headers->Get("CONTENT-LENGTH");
    metaData.Size = length.empty() ? 0 : Number::ParseInt64(length);
    metaData.Etag = headers->Get("ETAG");
    return metaData;
}

void SetTranslationsDisabled(bool isDisabled) {
    if (const auto helper = Helpers::LocalizationHelper::GetDefault()) {
        helper->IsDisabled = isDisabled;
        if (helper->PlatformPhraseHelper) {
            helper->PlatformPhraseHelper->IsDisabled = isDisabled;
        }
    }
}

/// On a desktop the player keeps its autosave in the simulation's folder. An older install kept the save of a learner
/// and lab in the data folder, which nothing writes any more: it resumes only where there is no autosave, since any
/// autosave was written after it. Without either, there is nothing to resume: the command line asked for what is not
/// there.
std::string GetEngineDocumentUrl(const Settings::Setup& setup) {
    const std::string document = Helpers::WWWLoaderHelper::Default().GeneratePath(setup.GetEngineXML());
    if (!setup.GetModel().IsResume || Kelvo::Application::IsWebBuild()) {
        return document;
    }
    const bool isLocal = document.starts_with("file://");
    if (isLocal && File::Exists(document.substr(7))) {
        return document;
    }
    const std::string save = Helpers::WWWLoaderHelper::GetSaveGamePathAndFilename();
    if (save.starts_with("file://") && File::Exists(save.substr(7))) {
        return save;
    }
    if (!isLocal) {
        return document;
    }
    if (std::filesystem::is_directory(document.substr(7))) {
        throw PlatformException("The autosave {0} is a folder, not a file: there is nothing in it to resume. Move it "
                                "away, or start without --resume to begin afresh.",
                                document.substr(7));
    }
    Program::RunOutcome::NoteUsageError();
    throw PlatformException("There is no autosave to resume: neither {0} nor {1} exists. Start without --resume to "
                            "begin afresh.",
                            save.substr(7), document.substr(7));
}

/// The file that an address names, as the author looks for it.
std::string DocumentNameOf(std::string_view address) {
    return std::string(Text::StartsWithIgnoreCase(address, "file://") ? address.substr(7) : address);
}

constexpr std::string_view SaveNoLongerAvailable =
    "Due to a scheduled system upgrade, your saved game is unfortunately no longer available.";

std::string ContactText() {
    return std::string("If you have any questions please contact ") + SupportAddress + ".";
}

/// What the browser build logs of a save that it cannot take up, as it shows no screen for it.
std::string WebTextOfASaveNoLongerAvailable() {
    return std::string(SaveNoLongerAvailable) +
           "\nPlease refresh your browser and start the simulation from beginning.\n" + ContactText();
}

void ReportMigrationFailure(const std::exception_ptr& failure, std::string_view document) {
    if (Kelvo::Application::IsWebBuild() && !Kelvo::Application::IsEditor()) {
        DebugHelper::LogError(LogCategory::Platform, WebTextOfASaveNoLongerAvailable(), failure);
        return;
    }
    // The line of a fault is of no use without its file: the engine document, or an autosave read in its place.
    FatalError::Raise("Simulation XML file migration is failed", Format("{0}: {1}", document, MessageOf(failure)));
}

} // namespace

void Bootstrapper::Describe(TypeBuilder<Bootstrapper>& type) {
    type.Implements<Interfaces::IEngineHost>()
        .Field("InterSceneAudio", &Bootstrapper::InterSceneAudio)
        .Field("OverrideSettings", &Bootstrapper::OverrideSettings)
        .Field("SettingsPrefix", &Bootstrapper::SettingsPrefix)
        .Field("IsAutomated", &Bootstrapper::IsAutomated)
        .Field("IsLegacyPhMode", &Bootstrapper::IsLegacyPhMode)
        .Field("IsMergeExternalXmlMode", &Bootstrapper::MergeExternalXmlMode)
        .Field("EngineXmlName", &Bootstrapper::EngineXmlName);
}

Ptr<Bootstrapper> Bootstrapper::GetDefault() {
    return Global<BootstrapperState>().Default;
}

Ptr<GameObject> Bootstrapper::GetAssetRootObject() {
    return SceneRoots::Current().AssetRoot;
}

Ptr<GameObject> Bootstrapper::GetBindingHost() {
    return SceneRoots::Current().BindingHost;
}

Ptr<GameObject> Bootstrapper::GetGUIRootObject() {
    return SceneRoots::Current().GUIRoot;
}

Ptr<GameObject> Bootstrapper::GetGUICamera() {
    return SceneRoots::Current().GUICamera;
}

Ptr<Kelvo::Camera> Bootstrapper::GetMainGUICamera() {
    return SceneRoots::Current().MainGUICamera;
}

Ptr<GameObject> Bootstrapper::GetGuiAnchorObject() {
    return SceneRoots::Current().GuiAnchor;
}

Ptr<Kelvo::Transform> Bootstrapper::GetPopupRootTransform() {
    return SceneRoots::Current().PopupRootTransform;
}

Ptr<Interfaces::IPerformanceController> Bootstrapper::GetPerformanceController() const {
    return SceneRoots::Current().PerformanceController;
}

void Bootstrapper::OnCreate() {
    // On an object of its own: this one goes with every reload, and the process bootstrap must not.
    if (!Ministrapper::GetDefault() && Kelvo::FindObjectsOfType<Ministrapper>(true).empty()) {
        GameObject::Create("Ministrapper").AddComponent<Ministrapper>();
    }
    if (const auto registry = Ministrapper::GetIoCContainer()) {
        if (const auto accessibility = registry->GetInstance<Interfaces::IAccessibilitySwitch>()) {
            accessibility->SetWebGLKeyboard(false);
        }
    }
    IsAutomatedTestFinished = false;
    // Before it is kept across scene loads, and before the lab loads scenes of its own.
    const Ptr<Kelvo::Scene> scene = GetGameObject().GetScene();
    _sceneName = scene ? scene->GetName() : Kelvo::SceneManager::GetActiveScene().GetName();
    if (IsAutomated) {
        Core::PlayHistory::ReplayVerdict::Reached() += {this, &Bootstrapper::OnReplayVerdict};
    }
    if (const auto handOver = Components::BootstrapData::Find()) {
        EngineXmlName = handOver->EngineXmlName;
        _isLoadAutosave = handOver->IsResume;
    }
    StartRoutine(Helpers::Extensions::EnumeratorExtensions::BreakOnException(
        Initialize(), [self = Weak<Bootstrapper>(this)](std::exception_ptr failure) {
            if (self) {
                self->InitializeFailed(failure);
            }
        }));
}

Routine Bootstrapper::Initialize() {
    Utils::LogTime stepLog;
    stepLog.Start();
    stepLog.Log("Start Bootstrapper.Initialize()");
    Global<BootstrapperState>().Default = this;
    IEngineHost::SetDefault(this);
    FatalError::SetSimulationHost(this);
    DisableSwipingDuringLoadingFlaskInGearVR();

    while (!Ministrapper::IsInitialized()) {
        co_yield NextFrame;
    }
    stepLog.Log("Ministrapper initialization done");

    const Ref<Settings::Setup> setup = Settings::Setup::Default();
    setup->SetOverrideSource({this, [this] { return OverrideSettings; }});
    Routine settings =
        StartRoutine(setup->LoadSettings(this, EngineXmlName, Ministrapper::GetLoadController(), SettingsPrefix));
    while (!setup->IsLoaded()) {
        // A loader that ended without the settings has shown why it cannot go on (in an automated run it has thrown
        // that instead). Once the learner presses Retry, the settings are read afresh, as the author may have mended
        // them meanwhile. The press may come before this loop has seen the screen at all: the loader's end, not the
        // screen still showing, tells that it failed, or the start would take a Retry for a failure of its own. A
        // loader that still runs waits on a download that could not be had, whose Retry fetches it again for the
        // loader: a second loader begun beside it would leave the first one's download to start again on every later
        // press, each failing once more.
        const bool hasFailed = settings.IsFinished();
        if (hasFailed && IsRunningAutomatedTest()) {
            throw PlatformException("The settings could not be loaded.");
        }
        if (hasFailed) {
            do {
                co_yield NextFrame;
            } while (FatalError::HasDefault());
            settings = StartRoutine(
                setup->LoadSettings(this, EngineXmlName, Ministrapper::GetLoadController(), SettingsPrefix));
            continue;
        }
        co_yield NextFrame;
    }
    // A resumed run's messages point the author at the document that the run began with, not at its save.
    std::optional<Core::EngineDocument::AuthoredDocument> authored;
    if (_isLoadAutosave) {
        authored = Core::EngineDocument::AuthoredDocument{setup->GetEngineXML()};
        setup->GetModel().EngineXML = "autosave.xml";
        setup->GetModel().IsResume = true;
    }

    if (setup->IsBuilderMode()) {
        stepLog.Log("Start Bootstrapper.Initialize()");
        stepLog.Stop();
        const Kit::Task<> loading =
            Builder::Core::EngineLoading::EngineLoaderCreator::CreateDefaultBuilderEngineLoader(*setup, *this)
                ->LoadEngine();
        while (!loading.IsCompleted()) {
            co_yield NextFrame;
        }
        EnsureSucceeded(loading, "Failed loading engine.");
        co_return;
    }
    Ombrelk::Stepvisor::Actions::VREnabled::OverrideVREnabled() = setup->IsOVRMode();

    Measurements.MemoryTracker = Utils::Counters::Memory::MemoryTracker::GetDefault(*this);
    Measurements.PerformanceTracker = Utils::Counters::Performance::PerformanceTracker::Default();
    Measurements.Progress50MemoryMeasurement = Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(
        Measurements.MemoryTracker, "Simulation 50% Progress");
    Measurements.Progress25MemoryMeasurement = Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(
        Measurements.MemoryTracker, "Simulation 25% Progress");
    Measurements.LoadMemoryMeasurement =
        Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(Measurements.MemoryTracker, "Simulation Load");
    Measurements.LoadTimingMeasurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Simulation Load");
    const auto initializationMemory = Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(
        Measurements.MemoryTracker, "Bootstrapper Initialization");
    const auto initializationTiming = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Bootstrapper Initialization");

    GetGameObject().KeepAcrossSceneLoads();
    stepLog.Log("Load the game settings");
    RegisterLogCallback();
    stepLog.Log("Turn on debugging log in WebPlayer");
    PrepareMainScene();
    stepLog.Log("Prepare main scene");

    const Ref<Interfaces::ILoadController> loadController = Ministrapper::GetLoadController();
    const std::string documentUrl = GetEngineDocumentUrl(*setup);
    const Ref<ILoadRequest> request = loadController->Add(documentUrl, true, false);
    while (!request->IsCompleted()) {
        DetectInitializeFailure(*request);
        co_yield NextFrame;
    }
    stepLog.Log("Loads the Engine XML, for the active game");

    Engine::FileMetaData metaData;
    _engineModel = nullptr;
    auto measurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Save Engine XML meta data");
    std::string text;
    if (request->IsXml()) {
        DebugHelper::Log(LogCategory::Platform, "Save Engine XML meta data");
        metaData = ReadMetaData(*request);
        text = request->GetResultAsText();
    } else {
        text = request->GetTextResultFromZip();
    }
    stepLog.Log("Done loading engine xml");
    Measurements::StopAndDump(measurement);

    const auto strategy = Core::LocalizationLoading::LocalizationLoadingHelper::DefineLoadingStrategy(*setup);

    measurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Migrate XML");
    const auto migration = Make<Core::XmlMigrationManager>(
        RequiredXmlVersion,
        std::vector<Converter::Migrations::MigrationScriptPtr>{std::make_shared<Core::ActionPathHasher>()});
    // A history of actions names each by its stamped path, also in a document that needs no migration.
    migration->SetIsKeepingPreMigrationChanges(setup->IsPlayHistoryRecordMode() ||
                                               (setup->IsPlayHistoryReplayMode() && !IsLegacyPhMode));
    try {
        text = migration->Migrate(text, setup->GetEngineXML());
    } catch (const std::exception&) {
        _hasStartFailed = true;
        ReportMigrationFailure(std::current_exception(), DocumentNameOf(documentUrl));
        co_return;
    }
    stepLog.Log("Verify XML version");
    Measurements::StopAndDump(measurement);
    // Only an author reads the lines, so a learner's resume waits for no download of the document: a replay's does,
    // and one on the device takes no time.
    const bool isAuthoredAtHand =
        authored && (Helpers::WWWLoaderHelper::Default().GeneratePath(authored->Name).starts_with("file://") ||
                     setup->IsPlayHistoryReplayMode());
    if (isAuthoredAtHand) {
        _authoredXml.reset();
        const Routine reading = StartRoutine(ReadAuthoredDocument(authored->Name, migration));
        while (!reading.IsFinished()) {
            co_yield NextFrame;
        }
        authored->Xml = std::exchange(_authoredXml, std::nullopt);
    }

    SetTranslationsDisabled(true);
    measurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Localization process XML");
    strategy->ProcessXml(text);
    strategy->FinishedProcessingEngineXml();
    Measurements::StopAndDump(measurement);
    stepLog.Log("Finish loading translatable strings from Engine XML");

    measurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Deserialize engine XML");
    const Ref<Interfaces::ICoroutineManager> routines = Ministrapper::GetCoroutineManager();
    Core::EngineDocument::DeserializeEngineModelAsync(
        std::move(text), setup->IsBuilderMode(), [routines](Routine routine) { routines->StartCoroutine(routine); },
        {this, &Bootstrapper::OnModelDeserialized}, DocumentNameOf(documentUrl), std::move(authored));
    while (!_engineModel) {
        co_yield NextFrame;
    }
    Measurements::StopAndDump(measurement);
    stepLog.Log("DeserializeEngineModelAsync");

    measurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "DependencyPropertyRegistry.Initiate");
    Core::DependencyPropertyRegistry::Initiate();
    Measurements::StopAndDump(measurement);
    InitializeFontManager();
    co_yield NextFrame;

    const Ref<Model::EngineModel> model = std::exchange(_engineModel, nullptr);
    if (_isLoadAutosave && IsSaveOfAnotherContentVersion(*model, setup->GetContentVersion())) {
        _hasStartFailed = true;
        RefuseSaveOfAnotherContentVersion(DocumentNameOf(documentUrl), *model, setup->GetContentVersion());
        co_return;
    }
    if (!setup->GetContentVersion().empty() && (!_isLoadAutosave || model->ContentVersion.value_or("").empty())) {
        model->ContentVersion = setup->GetContentVersion();
    }
    Helpers::Extensions::JvdModelExtensions::CleanupDuplicateAssets(*model);
    Ref<Model::IPlayHistoryModel> playHistory;
    if (Helpers::KelvoHelper::IsKelvoAvailable() && setup->IsPlayHistoryReplayMode()) {
        // A resumed run reads its save, but its history is still named after the document it began with.
        const std::string original = model->OriginalXMLName.value_or("");
        const std::string xmlName = _isLoadAutosave && !original.empty() ? original : setup->GetEngineXML();
        const auto loader = Make<Core::PlayHistory::PlayHistoryLoader>(
            xmlName, *setup, Helpers::WWWLoaderHelper::Default(), *loadController);
        const Kit::Task<Ref<Model::IPlayHistoryModel>> loading = loader->LoadXml();
        while (!loading.IsCompleted()) {
            co_yield NextFrame;
        }
        // The failure names the address, which is what one needs to mend it.
        if (loading.IsFaulted()) {
            std::rethrow_exception(loading.GetException());
        }
        playHistory = loading.GetResult();
        // The loader reads either form, and the replay follows the form that the history turned out to have.
        IsLegacyPhMode = Core::PlayHistory::PlayHistoryLoader::IsLegacy(*playHistory);
    }

    measurement = Utils::Counters::Performance::PerformanceTrackerExtensions::StartAndDump(
        Measurements.PerformanceTracker, "Construct Engine");
    const Engine::Collaborators collaborators{.XmlMigrationManager = migration,
                                              .IoCContainer = Ministrapper::GetIoCContainer(),
                                              .Setup = setup,
                                              .LoaderHelper = Helpers::WWWLoaderHelper::Default(),
                                              .PlayHistoryModel = playHistory,
                                              .IsLegacyPhMode = IsLegacyPhMode};
    const Ref<Engine> engine = Make<Engine>(*model, collaborators, metaData, *Make<Core::KelvoTimeProvider>());
    Engine::SetDefault(*engine);
    Measurements::StopAndDump(measurement);

    if (!MergeExternalXmlMode) {
        engine->StartDownloadAssets();
    }
    engine->PreInitialize();
    engine->SetLocalizationLoadingStrategy(strategy);
    setup->GetServer()->SetEngine(engine);
    stepLog.Log("new Engine(engineModel, Setup.Default)");

    co_yield NextFrame;
    if (!MergeExternalXmlMode && !engine->IsAssetsLoadingStarted()) {
        while (!engine->IsAssetsLoadingStarted()) {
            // Without a manifest no asset loader comes, and nothing would end this wait.
            if (const std::exception_ptr failure = engine->GetDownloadFailure()) {
                std::rethrow_exception(failure);
            }
            co_yield NextFrame;
        }
        co_yield NextFrame;
    }

    const Kit::Task<> files = engine->LoadExternalFiles();
    while (!files.IsCompleted()) {
        co_yield NextFrame;
    }
    EnsureSucceeded(files, "Failed loading external files!");
    stepLog.Log("Load external files");

    if (engine->GetOriginalXMLName().empty() && !setup->IsBuilderMode()) {
        engine->SetOriginalXMLName(setup->GetEngineXML());
    }

    if (setup->IsBuilderMode() || MergeExternalXmlMode) {
        DebugHelper::LogFormat(LogCategory::Platform, "Skip localization loading, Builder [{0}], Merging [{1}]",
                               setup->IsBuilderMode(), MergeExternalXmlMode);
    } else {
        const Kit::Task<> translations =
            strategy->LoadLocalizations(*engine, *setup, Kelvo::Application::GetPlatform());
        while (!translations.IsCompleted()) {
            co_yield NextFrame;
        }
        EnsureSucceeded(translations, "Failed loading localizations.");
        SetTranslationsDisabled(false);
        stepLog.Log("Load Localizations");
    }

    engine->SetLocalizationLoadingStrategy(Make<Core::LocalizationLoading::EmptyLocalizationLoadingStrategy>());
    engine->Activate();
    stepLog.Log("Activate Engine");
    co_yield NextFrame;

    if (const auto performance = GetPerformanceController()) {
        performance->InitializeFrameRateControl(*engine);
        performance->AdjustAntiAliasing();
    }
    InitializeDispatchers(*engine);
    engine->StartInitialize();
    co_yield NextFrame;

    if (const auto analytics = engine->GetAnalyticsManager(); analytics && analytics->GetPlatform()) {
        analytics->GetPlatform()->SendSystemInfo();
    }
    SetRootContext(*engine);
    setup->GetServer()->GetAnalytics().SendStartPlayer();
    Measurements::StopAndDump(initializationMemory);
    Measurements::StopAndDump(initializationTiming);
    stepLog.Log("StartInitialize");
    stepLog.Stop();
    stepLog.PrintLogMessage();
    _isStartUpOver = true;

    if (const std::optional<std::string> notice = setup->GetOfflineNotice()) {
        DebugHelper::LogWarning(LogCategory::Platform, *notice);
        while (!engine->IsInitialized()) {
            co_yield NextFrame;
        }
        if (const auto dialog = engine->GetMessageDialog()) {
            dialog->Show(Helpers::Extensions::StringExtensions::Localize("This lab plays offline"), *notice,
                         Model::Enums::MessageDialogButtons::Ok, {});
        }
    }
}

void Bootstrapper::InitializeFailed(const std::exception_ptr& failure) {
    _isStartUpOver = true;
    _hasStartFailed = true;
    DebugHelper::LogError(LogCategory::Platform,
                          "Bootstrapper.Initialize failed with error [" + MessageOf(failure) + "]", failure);
    // What the reader sees starts with the cause: an outer message may only say which service could not be made.
    const std::string shown = CauseFirstTextOf(ExceptionOf(failure));
    if (IsRunningAutomatedTest()) {
        FinishAutomatedTest(1, shown);
        return;
    }
    // Without the screen the learner would wait on the loading screen for ever.
    FatalError::Raise("The simulation could not be started", shown);
}

// A save holds the lab as the content of its version had it: resumed with another version's pictures and models, it
// would draw its own screens on things that they no longer fit. Where either side names no version, nothing tells
// that they differ, and the save resumes as it stands.
bool Bootstrapper::IsSaveOfAnotherContentVersion(const Model::EngineModel& save, const std::string& atHand) {
    const std::string& saved = save.ContentVersion.value_or("");
    return !saved.empty() && !atHand.empty() && saved != atHand;
}

// Only a start from the beginning plays the content at hand, so that is what Retry does; the save stays as it is, for
// the launcher to resume once it has brought the save's own version back. Only the launcher's downloads, which a
// browser build has none of, name a version.
void Bootstrapper::RefuseSaveOfAnotherContentVersion(const std::string& save, const Model::EngineModel& model,
                                                     const std::string& atHand) {
    DebugHelper::LogWarning(LogCategory::Platform,
                            Format("{0} was saved with the content version {1}, and the device holds {2}: it is not "
                                   "resumed.",
                                   save, model.ContentVersion.value_or(""), atHand));
    FatalError::Raise(
        "The saved game could not be resumed",
        std::string(SaveNoLongerAvailable) + "\nPress Retry to start the simulation from beginning.\n" + ContactText(),
        {this, &Bootstrapper::StartAfresh});
}

void Bootstrapper::StartAfresh() {
    if (const auto handOver = Components::BootstrapData::Find()) {
        handOver->IsResume = false;
    }
    _isLoadAutosave = false;
    OnRetryWithoutAction();
}

// Where it cannot be had or read, the messages of the resumed run name no line at all rather than one of the save.
Routine Bootstrapper::ReadAuthoredDocument(std::string name, Ref<Core::XmlMigrationManager> migration) {
    const Ref<ILoadRequest> request =
        Ministrapper::GetLoadController()->Add(Helpers::WWWLoaderHelper::Default().GeneratePath(name), true, false);
    while (!request->IsCompleted()) {
        co_yield NextFrame;
    }
    if (const std::optional<std::string> error = request->GetError(); error && !error->empty()) {
        co_return;
    }
    try {
        _authoredXml =
            migration->Migrate(request->IsXml() ? request->GetResultAsText() : request->GetTextResultFromZip(), name);
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(
            LogCategory::Platform,
            Format("{0} could not be read, so messages name no line of it: {1}", name, failure.what()));
    }
}

void Bootstrapper::DetectInitializeFailure(ILoadRequest& request) const {
    if (!MergeExternalXmlMode) {
        return;
    }
    if (const std::optional<std::string> error = request.GetError(); error && !error->empty()) {
        throw PlatformException("Bootstrapper.Initialize failed to load a resource with error [{0}]",
                                request.MaskSecrets(*error));
    }
}

void Bootstrapper::OnFixedUpdate() {
    BeforeFixedUpdate();
    if (Engine::HasDefault()) {
        Ministrapper::SetUpdateCoroutineManager(false);
        Engine& engine = Engine::GetDefault();
        engine.FixedTick(Kelvo::Time::GetFixedDeltaTime());
        FollowScreenSize(engine);
    }
    AfterFixedUpdate();
}

void Bootstrapper::OnUpdate() {
    if (Engine::HasDefault()) {
        Engine& engine = Engine::GetDefault();
        engine.FrameTick(Kelvo::Time::GetDeltaTime());
        // A frozen lab takes no fixed steps, and leaving the full screen freezes it: its GUI follows the window in the
        // frames too, once the first fixed step has told it of the first size.
        if (_screenWidth != 0) {
            FollowScreenSize(engine);
        }
    }
}

void Bootstrapper::FollowScreenSize(Engine& engine) {
    const int width = Kelvo::Screen::GetWidth();
    const int height = Kelvo::Screen::GetHeight();
    if (width != _screenWidth || height != _screenHeight) {
        _screenWidth = width;
        _screenHeight = height;
        engine.OnScreenSizeUpdate();
    }
}

void Bootstrapper::OnDestroy() {
    BeforeReturnToMainMenu.Clear();
    BeforeAppQuit();
    if (Engine::HasDefault()) {
        Engine::GetDefault().OnExitCleanUp();
    }
    if (_isLogCallbackRegistered) {
        Kelvo::Debug::LogMessageReceived() -= {this, &Bootstrapper::OnLogMessage};
        _isLogCallbackRegistered = false;
    }
    if (IEngineHost::GetDefault() == this) {
        IEngineHost::SetDefault(nullptr);
    }
}

void Bootstrapper::OnApplicationQuit() {
    if (Engine::HasDefault()) {
        if (const auto server = Engine::GetDefault().GetServer()) {
            server->GetAnalytics().SendEndPlayer();
        }
    }
}

void Bootstrapper::OnApplicationPause(bool isPaused) {
    if (!isPaused) {
        Settings::Setup::Default().RefreshHandedness();
    }
}

void Bootstrapper::ReturnToMainMenu() {
    // A replay that leaves the lab is judged on what it did before it left, while the lab is still there to judge.
    if (IsRunningAutomatedTest() && Engine::HasDefault()) {
        if (const auto replayer = Engine::GetDefault().GetPlayHistoryReplayer()) {
            replayer->Conclude("The lab was left");
        }
    }
    IsReturningToMainMenu = true;
    BeforeReturnToMainMenu();
    // Left while Retry's reload is still tearing the failed start down: that reload leads to the launcher instead of
    // beginning the lab again.
    GameEngineReloader::SetNextScene({});
    ReloadEngine({});
    Helpers::SimpleLoadingScreen::DestroyLoadingScreen();
}

void Bootstrapper::OnRetryWithoutAction() {
    const bool hasEngineFailed = Engine::HasDefault() && Engine::GetDefault().HasFailedToStart();
    if (!_hasStartFailed && !hasEngineFailed) {
        return;
    }
    _hasStartFailed = false;
    if (const auto handOver = Components::BootstrapData::Find()) {
        GameEngineReloader::AddToDoNotDestroyList(handOver->GetGameObject());
    }
    GameEngineReloader::SetNextScene(_sceneName);
    ReloadEngine({});
}

void Bootstrapper::ReloadEngine(const std::vector<Ptr<GameObject>>& exclusions) {
    GameEngineReloader::AddToDoNotDestroyList(exclusions);
    // Two reloads at once would tear the same engine down twice, and the second would wait for ever on a scene
    // that the first has unloaded.
    if (!GameEngineReloader::IsReloading()) {
        GameObject::Create("Reloader").AddComponent<GameEngineReloader>();
    }
}

// The bootstrap's own object carries the authoring link's transports, and the process-wide objects serve every
// engine; the call that asked for the clean-up must still be answered over them.
void Bootstrapper::CleanupScene() {
    for (const Ptr<GameObject> root : Kelvo::SceneManager::GetAllRoots()) {
        if (root->IsActiveSelf() && root->GetName() != "Engine" && root != &GetGameObject() &&
            !ReloadSurvivors::Contains(*root)) {
            DebugHelper::Log(LogCategory::Platform, "Destroy root object [" + root->GetName() + "]");
            root->Destroy();
        }
    }
}

void Bootstrapper::FinishAutomatedTest(int exitCode, const std::string& message) {
    // The first verdict stands: what fails afterwards is a consequence of the end.
    if (!IsAutomated || IsAutomatedTestFinished) {
        return;
    }
    IsAutomatedTestFinished = true;
    if (const auto runner = FindTestRunner()) {
        runner->StopPlaying(exitCode, message);
    }
}

Ptr<Interfaces::IAutomatedTestRunner> Bootstrapper::FindTestRunner() const {
    const auto index = GameObject::Find("SimulationIndex");
    return index ? index->GetComponent<Interfaces::IAutomatedTestRunner>() : nullptr;
}

void Bootstrapper::RegisterLogCallback() {
    // Each start would otherwise add one more copy of every record for the host.
    if (_isLogCallbackRegistered) {
        return;
    }
    Kelvo::Debug::LogMessageReceived() += {this, &Bootstrapper::OnLogMessage};
    _isLogCallbackRegistered = true;
}

void Bootstrapper::OnLogMessage(const std::string& message, const std::string& stackTrace, Kelvo::LogType type) {
    Helpers::External::Simulation::Log(message, stackTrace, ToText(type));
    if (!IsAutomated) {
        return;
    }
    if (const auto runner = FindTestRunner()) {
        runner->LogHandler(message, stackTrace, type);
    }
    // An automated run has no learner to press Retry: there the error screen throws, which leaves a start-up
    // waiting for ever, so the run ends with it. Later, an exception out of a step or a replay that gave up
    // would leave the replay waiting for ever.
    const bool isReplayFailure = type == Kelvo::LogType::Error && message.find("Replay failed at") != std::string::npos;
    if ((type == Kelvo::LogType::Exception || isReplayFailure) && IsRunningAutomatedTest()) {
        _isStartUpOver = true;
        FinishAutomatedTest(1, message);
    }
}

void Bootstrapper::OnReplayVerdict(const Core::PlayHistory::ReplayVerdict& verdict) {
    FinishAutomatedTest(verdict.ExitCode, verdict.Message);
}

void Bootstrapper::DisableSwipingDuringLoadingFlaskInGearVR() {
    if (const auto player = GameObject::Find("OVRPlayerController")) {
        player->KeepAcrossSceneLoads();
    }
    if (const auto fatalErrorRoot = GameObject::Find("FatalErrorRoot")) {
        fatalErrorRoot->KeepAcrossSceneLoads();
    } else {
        DebugHelper::LogError(LogCategory::Platform, "",
                              std::make_exception_ptr(NullReferenceException("FatalErrorRoot is not found")));
    }
}

void Bootstrapper::PrepareMainScene() {
    SceneRoots::Current().Prepare(Settings::Setup::Default().IsOVRMode());
}

void Bootstrapper::DontDestroyOnLoadSelf() {
    GetGameObject().KeepAcrossSceneLoads();
}

void Bootstrapper::InitializeFontManager() {
    Components::TextRendering::FontInfoManager::Initialize();
}

void Bootstrapper::InitializeDispatchers(Engine& engine) {
    Components::JavaScriptDispatcher::CreateOrUpdate(GetGameObject(), engine);
}

void Bootstrapper::SetRootContext(Engine& engine) {
    SceneRoots::Current().SetRootContext(engine);
}

void Bootstrapper::PrepareGUIForBuilder(Engine& engine) {
    const auto uiRoot = GameObject::Find("UIRoot");
    if (!uiRoot) {
        throw PlatformException("Unable to find UIRoot object!");
    }
    if (const auto guiRoot = engine.GetGUIRoot()) {
        if (const auto view = Cast<Kelvo::Component>(guiRoot->GetView())) {
            view->GetTransform().SetParent(uiRoot->GetTransform());
        }
    }
    if (const auto camera = GetGUICamera()) {
        camera->SetActive(false);
    }
}

void Bootstrapper::InitializeBuilderDispatchers() {
    if (const auto& create = Builder::Core::EngineLoading::EngineLoaderCreator::GetAuthoringLink().CreateDispatchers) {
        create(GetGameObject());
    }
}

void Bootstrapper::AddEventSystemForBuilder() {
    GetGameObject().GetOrAddComponent<Kelvo::UICamera>();
}

} // namespace Zemra::Zarar
