/*
 * Brings an engine document to a running engine, with a builder on top in builder mode.
 * `LoadEngine` downloads the document and `LoadEngineFromXml` is handed it as text; both go on to
 * `LoadEngineFromEngineData`, which migrates, deserializes, creates and initializes in that order
 * and then connects the communication manager. `Init` has to run before either of them. During a
 * load `_self` keeps the loader alive, and `_modelSource` carries the model from the
 * deserializer's callback to the waiting coroutine.
 */
#include "authoring/protocol/BuilderEngineLoader.h"

#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "content/documents/QuizBlockLoaderFromXml.h"
#include "core/IoCContainer.h"
#include "core/properties/DependencyPropertyRegistry.h"
#include "engine/document/EngineDocument.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/IPerformanceController.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/host/External.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/LogTime.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "localization/loading/EmptyLocalizationLoadingStrategy.h"
#include "localization/loading/files/LegacyStrategy.h"
#include "migration/ActionPathHasher.h"
#include "migration/XmlMigrationManager.h"
#include "model/EngineModel.h"
#include "net/pipeline/HttpData.h"
#include "net/pipeline/Requesters.h"
#include "settings/ISetup.h"
#include "settings/SetupModel.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/common/JvdModelExtensions.h"

namespace Zemra::Zarar::Builder::Core::EngineLoading {

namespace {

// The version the migration manager is built with; each document passes through that manager
// before it is deserialized.
constexpr int TargetXmlVersion = 85;

} // namespace

// The setup is held weakly and the bootstrapper by a plain pointer, so both must outlive every
// load.
void DefaultBuilderEngineLoader::Init(Zarar::Interfaces::ISetup& setup, IBootstrapper& bootstrapper) {
    _setup = &setup;
    _bootstrapper = &bootstrapper;
    _migrationManager = Make<Zarar::Core::XmlMigrationManager>(
        TargetXmlVersion,
        std::vector<Converter::Migrations::MigrationScriptPtr>{std::make_shared<Zarar::Core::ActionPathHasher>()});
    _timing = std::make_unique<Utils::LogTimeWithReport>("DefaultBuilderEngineLoader loading time");
}

void DefaultBuilderEngineLoader::Log(std::string_view message) const {
    DebugHelper::Log(LogCategory::PlatformBuilder, message);
}

Task<> DefaultBuilderEngineLoader::LoadEngine() {
    _self = this;
    // Lives in the coroutine's frame and so runs on a normal end and on an exception alike.
    // Without it the loader would hold a reference to itself and never be freed.
    const Finally release{[this] { _self = nullptr; }};
    Log("DefaultBuilderEngineLoader.LoadEngine start");
    _timing->Log("LoadEngine start");
    _bootstrapper->AddEventSystemForBuilder();
    _bootstrapper->DontDestroyOnLoadSelf();
    _bootstrapper->InitializeBuilderDispatchers();
    Zarar::Core::DependencyPropertyRegistry::Initiate();
    _bootstrapper->InitializeFontManager();
    EngineData data = co_await LoadEngineXmlFromRemote();
    _timing->Log("LoadEngine loaded engineData");
    // No quiz block text comes with a remote load, so no quiz block loader is injected; the mode
    // is the one already in the setup.
    co_await LoadEngineFromEngineData(std::move(data), std::nullopt, _setup->IsBuilderMode());
    Log("DefaultBuilderEngineLoader.LoadEngine finish");
}

Task<DefaultBuilderEngineLoader::EngineData> DefaultBuilderEngineLoader::LoadEngineXmlFromRemote() {
    Log("DefaultBuilderEngineLoader.LoadEngineXmlFromRemote start");
    const std::string url = Helpers::WWWLoaderHelper::Default().GeneratePath(_setup->GetEngineXML());
    Kelvo::HttpHeaders headers;
    headers.Set("Content-Type", "application/json");
    const Zarar::Core::DataLoading::Web::HttpData request(url, "GET", std::nullopt, 0, headers);
    const auto requester = Make<Zarar::Core::DataLoading::Web::UwrTextRequester>(*Ministrapper::GetCoroutineManager());
    const auto response = co_await requester->RequestTask(request);
    if (response.IsError()) {
        throw PlatformException("An error occured while downloading Engine XML!");
    }
    EngineData data{.EngineXml = response.Value};
    // The metadata is taken from all three headers or not at all. A response with DATE and ETAG
    // but no CONTENT-LENGTH leaves the size at 0 and both texts unset, and the load still goes on.
    if (const auto& received = response.Headers;
        received && received->Contains("DATE") && received->Contains("CONTENT-LENGTH") && received->Contains("ETAG")) {
        data.EngineXmlDate = received->Get("DATE");
        const std::string length = received->Get("CONTENT-LENGTH");
        // An empty header counts as 0 and never reaches the number parser.
        data.EngineSize = length.empty() ? 0 : Number::ParseInt64(length);
        data.EngineETag = received->Get("ETAG");
    }
    Log("DefaultBuilderEngineLoader.LoadEngineXmlFromRemote finish");
    co_return data;
}

Task<> DefaultBuilderEngineLoader::LoadEngineFromXml(std::string engineXml, std::optional<std::string> quizBlockXml,
                                                     bool builderMode) {
    _self = this;
    const Finally release{[this] { _self = nullptr; }};
    EngineData data{.EngineXml = std::move(engineXml), .EngineETag = "", .EngineXmlDate = ""};
    // Counts UTF-16 units, not bytes: "né" gives 2, though it takes 3 bytes in UTF-8. It reads
    // `data.EngineXml` because `engineXml` has already been moved from.
    data.EngineSize = static_cast<std::int64_t>(Kit::Text::Utf16Length(data.EngineXml));
    co_await LoadEngineFromEngineData(std::move(data), std::move(quizBlockXml), builderMode);
}

Task<> DefaultBuilderEngineLoader::LoadEngineFromEngineData(EngineData engineData,
                                                            std::optional<std::string> quizBlockXml, bool builderMode) {
    Log("DefaultBuilderEngineLoader.LoadEngineFromEngineData start");
    _bootstrapper->PrepareMainScene(_setup->IsOVRMode());
    _timing->Log("LoadEngineFromEngineData prepared main scene");
    // Written before the engine is made, because `InitEngine` asks the setup for the mode. On a
    // mode switch the setup would otherwise still give the previous one.
    _setup->SetIsBuilderMode(builderMode);
    const EngineData migrated = MigrateEngineData(engineData);
    const Ref<Model::EngineModel> model = co_await DeserializeEngineModel(migrated.EngineXml, builderMode);
    _timing->Log("LoadEngineFromEngineData engine model deserialized");
    // Has to happen before `CreateEngine`, which builds the engine from this model.
    Helpers::Extensions::JvdModelExtensions::CleanupDuplicateAssets(*model);

    const Ref<ViewModels::Engine> engine = CreateEngine(*model, migrated);
    _timing->Log("LoadEngineFromEngineData engine created");
    // Injected between creation and initialization, so the loader is in place before any step of
    // `InitEngine` runs.
    if (quizBlockXml) {
        engine->InjectQuizBlockLoader(Make<Zarar::Services::QuizBlockLoaderFromXml>(*engine, *quizBlockXml));
    }
    co_await InitEngine(engine);
    _timing->Log("LoadEngineFromEngineData engine initialized");

    Managers::CommunicationManager& manager = Managers::CommunicationManager::GetInstance();
    // Both branches need an initialized engine. Play mode connects the engine itself and makes no
    // builder.
    if (builderMode) {
        const Ref<Interfaces::IBuilder> builder = CreateBuilder(*engine);
        manager.SetupForBuilderMode(*builder);
    } else {
        manager.SetupForPlayMode(*engine);
    }
    _timing->Log("LoadEngineFromEngineData builder created");
    Log("DefaultBuilderEngineLoader.LoadEngineFromEngineData finish");
    Log(_timing->StopAndReport("Finished"));
}

// Replaces just the text. Size, date and ETag go on describing the document as it was received: a
// size of 1000 stays 1000 even if migration makes the text longer.
DefaultBuilderEngineLoader::EngineData DefaultBuilderEngineLoader::MigrateEngineData(const EngineData& engineData) {
    EngineData migrated = engineData;
    migrated.EngineXml = _migrationManager->Migrate(engineData.EngineXml, _setup->GetEngineXML());
    return migrated;
}

// Turns the deserializer's callback into something a coroutine can await: `OnModelDeserialized`
// completes `_modelSource`, and the task taken from it resumes here.
Task<Ref<Model::EngineModel>> DefaultBuilderEngineLoader::DeserializeEngineModel(std::string engineXml,
                                                                                 bool isBuilderMode) {
    Log("DefaultBuilderEngineLoader.DeserializeEngineModel start");
    // A fresh source for each load, since a source can be completed just once. It is made, and its
    // task taken, before the work starts, so even a callback that comes at once finds it.
    _modelSource.emplace();
    const Task<Ref<Model::EngineModel>> model = _modelSource->GetTask();
    const Ref<Zarar::Interfaces::ICoroutineManager> routines = Ministrapper::GetCoroutineManager();
    // The lambda holds its own reference to the coroutine manager, which therefore lives as long
    // as the deserializer keeps the callback.
    Zarar::Core::EngineDocument::DeserializeEngineModelAsync(
        std::move(engineXml), isBuilderMode, [routines](Routine routine) { routines->StartCoroutine(routine); },
        {this, &DefaultBuilderEngineLoader::OnModelDeserialized});
    // Marks the end of the starting phase; the model may still be pending until the await below.
    Log("DefaultBuilderEngineLoader.DeserializeEngineModel finish");
    co_return co_await model;
}

void DefaultBuilderEngineLoader::OnModelDeserialized(Ptr<Model::EngineModel> model) {
    // Without a source no load has asked for a model, so the result is dropped.
    if (!_modelSource) {
        return;
    }
    if (model) {
        _modelSource->SetResult(model);
    } else {
        // A null model becomes an exception, which is thrown at the `co_await` in
        // `DeserializeEngineModel` and ends the load before an engine is made.
        _modelSource->SetException(
            std::make_exception_ptr(PlatformException("The engine document could not be read.")));
    }
}

Ref<ViewModels::Engine> DefaultBuilderEngineLoader::CreateEngine(Model::EngineModel& model,
                                                                 const EngineData& engineData) {
    // The engine shares the loader's migration manager and setup. It gets no play history, in
    // builder mode and play mode alike.
    const ViewModels::Engine::Collaborators collaborators{.XmlMigrationManager = _migrationManager,
                                                          .IoCContainer = Ministrapper::GetIoCContainer(),
                                                          .Setup = _setup,
                                                          .LoaderHelper = Helpers::WWWLoaderHelper::Default(),
                                                          .PlayHistoryModel = nullptr,
                                                          .IsLegacyPhMode = false};
    const ViewModels::Engine::FileMetaData metaData{
        .Date = engineData.EngineXmlDate, .Size = engineData.EngineSize, .Etag = engineData.EngineETag};
    return Make<ViewModels::Engine>(model, collaborators, metaData, *Make<Zarar::Core::KelvoTimeProvider>());
}

Task<> DefaultBuilderEngineLoader::InitEngine(Ref<ViewModels::Engine> engine) {
    Log("DefaultBuilderEngineLoader.InitEngine start");
    _timing->Log("InitEngine started");
    // Carries the exception out of the handler, so that the cleanup runs after the catch block and
    // the caller still gets the original error.
    std::exception_ptr failure;
    try {
        ViewModels::Engine::SetDefault(*engine);
        engine->PreInitialize();
        _timing->Log("InitEngine preinitialized");
        co_await engine->StartDownloadingAssetsAsync();
        // The legacy strategy serves `LoadExternalFiles` alone; the empty one takes its place
        // before the engine is activated.
        engine->SetLocalizationLoadingStrategy(
            Make<Zarar::Core::LocalizationLoading::LegacyLocalizationLoading::LegacyStrategy>());
        _setup->GetServer()->SetEngine(engine);
        co_await engine->LoadExternalFiles();
        _timing->Log("InitEngine loaded external files");
        // Fills in a missing name in play mode only. With "engine.xml" in the setup, an unnamed
        // engine becomes "engine.xml" in play mode and stays unnamed in builder mode; a name
        // already present is kept.
        if (engine->GetOriginalXMLName().empty() && !_setup->IsBuilderMode()) {
            engine->SetOriginalXMLName(_setup->GetEngineXML());
        }
        engine->SetLocalizationLoadingStrategy(
            Make<Zarar::Core::LocalizationLoading::EmptyLocalizationLoadingStrategy>());
        engine->Activate();
        _timing->Log("InitEngine engine activated");
        // The performance controller is optional; without one, frame rate and anti-aliasing are
        // left as they are.
        if (const auto performance = _bootstrapper->GetPerformanceControllerInstance()) {
            performance->InitializeFrameRateControl(*engine);
            performance->AdjustAntiAliasing();
        }
        _bootstrapper->InitializeDispatchers(*engine);
        co_await engine->InitializeAsync();
        _timing->Log("InitEngine engine initialized");
        // Comes after `InitializeAsync` has finished, so the root context is never an engine that
        // is still initializing.
        _bootstrapper->SetRootContext(*engine);
        Log("DefaultBuilderEngineLoader.InitEngine finish");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A half-built engine must not stay the default one, nor stay linked to the server.
        engine->Destroy();
        _setup->GetServer()->SetEngine(nullptr);
        // Ends `LoadEngineFromEngineData` too, so the communication manager is not set up with the
        // destroyed engine.
        std::rethrow_exception(failure);
    }
}

// Expects an engine that `InitEngine` has finished. Setup, sound and focus saving are adjusted
// before the builder exists, so its services start under builder settings.
Ref<Interfaces::IBuilder> DefaultBuilderEngineLoader::CreateBuilder(ViewModels::Engine& engine) {
    Helpers::External::Simulation::DisableFullscreen();
    _bootstrapper->PrepareGUIForBuilder(engine);
    AdjustSetup();
    if (const auto audio = engine.GetAudioCenter()) {
        audio->SetIsMusicEnabled(false);
        audio->SetIsSoundEnabled(false);
    }
    if (const auto focus = engine.GetFocusManager()) {
        focus->DisableFocusedElementIdSaving();
    }
    const Ref<Builder> builder = Make<Builder>(engine);
    builder->Initialize();
    if (const auto performance = _bootstrapper->GetPerformanceControllerInstance()) {
        performance->ShortcutsEnabled = false;
    }
    // An engine without scenes, or without a default scene, is accepted and simply gets no focus.
    if (const auto scenes = engine.GetScenes(); scenes && scenes->GetDefaultScene()) {
        scenes->GetDefaultScene()->FocusDefaultElementAfterSceneLoad();
    }
    // Sent once the builder's services are running; the caller attaches the builder to the
    // communication manager after this method returns.
    Helpers::External::Builder::LoadingCompleted();
    return builder;
}

// Clears `CatchError` on the setup's entries for the two save calls. A missing entry is logged and
// skipped, while a duplicate throws and so ends the load.
void DefaultBuilderEngineLoader::AdjustSetup() {
    const Ptr<Settings::ServerModel> server = _setup->GetModel().Server;
    for (const Model::Enums::Api api : {Model::Enums::Api::SaveEngine, Model::Enums::Api::SaveQuizBlock}) {
        std::vector<Ptr<Settings::ServerAPIModel>> entries;
        // With no server model the list stays empty, and both calls are logged as not found.
        if (server) {
            for (const Ref<Settings::ServerAPIModel>& entry : *server->ServerAPI) {
                if (entry->Id == api) {
                    entries.push_back(entry);
                }
            }
        }
        // Two entries with the same id leave it open which one to change. `SaveEngine` is handled
        // first, so a duplicate `SaveQuizBlock` throws after the `SaveEngine` entry has been
        // changed.
        if (entries.size() > 1) {
            throw InvalidOperationException("Sequence contains more than one matching element");
        }
        if (entries.empty()) {
            DebugHelper::LogFormat(LogCategory::PlatformBuilder, "Could not find server api [{0}] to adjust.", api);
            continue;
        }
        // The list holds pointers, so this changes the setup's own entry and not a copy.
        entries.front()->CatchError = false;
        DebugHelper::LogFormat(LogCategory::PlatformBuilder, "Adjust server api [{0}].", api);
    }
}

void DefaultBuilderEngineLoader::ReleaseReferences() {
    // A reference to the loader itself, which would keep it alive if a load were still holding it.
    _self = nullptr;
    _migrationManager = nullptr;
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Builder::Core::EngineLoading
