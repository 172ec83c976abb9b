/*
 * Runs the engine inside a test on a clock that moves only by hand. Start goes through Load, which
 * has Construct stop the former engine, read settings and document and make a new one, and then
 * through Initialize, which steps until the scene shows. Step moves the clock, runs one frame of
 * the loop and throws on what an engine tick threw. Resume feeds a save back through Start, where
 * it is read against the document of the last run that was not resumed. Options such as HasViews
 * or SettingsDocument are read on the way, so a test sets them before it starts.
 */
#include "support/EngineFixture.h"

#include "app/Modules.h"
#include "core/Deserializer.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/document/EngineDocument.h"
#include "engine/managers/TaskManager.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/DeferredCallDispatcher.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "foundation/scheduling/SetTimeoutDispatcher.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "migration/ActionPathHasher.h"
#include "migration/XmlMigrationManager.h"
#include "model/EngineModel.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "model/scene/SceneModels.h"
#include "net/bundles/ManifestPathHelpers.h"
#include "net/errors/FatalError.h"
#include "net/http/WebRequest.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"
#include "save/SaveWriter.h"
#include "settings/SetupModel.h"
#include "support/Downloads.h"
#include "support/LoopbackServer.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Testing {
namespace {

using namespace Zemra::Zarar;

// Stamped on wrapped fragments and also given to the migration manager, so a fragment counts as
// written in the manager's own version.
constexpr int DocumentVersion = 85;

// Lets a test give just the inside of a document: "<Scenes/>" is wrapped in an Engine element,
// while a whole document is kept with its leading blanks cut, as an XML declaration must stand at
// the very start.
std::string ToWholeDocument(std::string_view document) {
    const std::string_view start = Text::TrimView(document);
    if (start.starts_with("<Engine") || start.starts_with("<?xml")) {
        return std::string(start);
    }
    return Format(R"(<Engine XmlVersion="{0}" xmlns:xsi="{1}">{2}</Engine>)", DocumentVersion,
                  XmlSchemaInstanceNamespace, document);
}

/// A save is read against `authored`, the document that the run began with, as the program reads it.
Ref<Model::EngineModel> ReadModel(std::string_view document, Core::XmlMigrationManager& migration, const ISetup& setup,
                                  std::optional<std::string_view> authored) {
    const std::string text = migration.Migrate(ToWholeDocument(document), setup.GetEngineXML());
    std::optional<Core::EngineDocument::AuthoredDocument> began;
    if (authored) {
        began = {setup.GetEngineXML(), migration.Migrate(ToWholeDocument(*authored), setup.GetEngineXML())};
    }
    // The authored document is passed as a pointer to a local, which lives until the call has
    // returned; null means that this is no resumed run.
    const auto model = Core::EngineDocument::DeserializeEngineModel(text, setup.IsBuilderMode(), setup.GetEngineXML(),
                                                                    began ? &*began : nullptr);
    // A document without scenes gets an empty one, under the same Id that StartScene uses, so a
    // fragment about something else still has a scene to show.
    if (model->Scenes->List->IsEmpty()) {
        const auto lab = Make<Model::SceneModel>();
        lab->SetId("Lab");
        model->Scenes->List->Add(lab);
    }
    return model;
}

/// Content lies in the test's folder unless the settings say otherwise, and needs no bundles unless the test has some.
void ProvideContentFolder(Settings::SetupModel& settings) {
    const std::string folder = "file://" + TempFolder().string() + "/";
    for (std::string* prefix : {&settings.SimulationUrlPrefix, &settings.AssetUrlPrefix}) {
        *prefix = prefix->empty() ? folder : *prefix;
    }
    const Core::DataLoading::CombinedManifestPathHelper manifest(Helpers::WWWLoaderHelper::Default(), settings);
    const std::string url = manifest.GetRemoteManifestPath();
    // Only a manifest inside the test's folder is made up here. One that lies elsewhere, as on a
    // test's server, is left to the test.
    if (url.starts_with(folder)) {
        const std::filesystem::path path = TempFolder() / url.substr(folder.size());
        // A manifest that the test wrote beforehand is kept.
        if (!std::filesystem::exists(path)) {
            std::filesystem::create_directories(path.parent_path());
            File::Write(path.string(), "<Assets><Assets/></Assets>");
        }
    }
}

} // namespace

// Time starts at a fixed noon and the random numbers at a fixed seed, so a test sees the same
// values on each run.
EngineFixture::EngineFixture()
    : _clock(std::make_unique<ManualClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc))) {
    Modules::RegisterTypes();
    Kelvo::Application::SetHeadless(true);
    Kelvo::Random::InitState(1);
    Kelvo::Debug::SetConsoleEnabled(false);
}

EngineFixture::~EngineFixture() {
    // An exception from Stop becomes a failure of the test here; leaving a destructor, it would
    // end the whole process.
    EXPECT_EQ(FailureOf([&] { Stop(); }), "no exception");
    Kelvo::SceneManager::DestroyAll();
    Kelvo::Debug::SetConsoleEnabled(true);
    if (HasFailure() && !Log.Errors().empty()) {
        std::cout << "Logged errors:\n" << Text::Join("\n", Log.Errors()) << "\n";
    }
}

// Must be called before the engine is constructed, as that is when SettingsDocument is read. Once
// it is set, SettingsAttributes no longer count.
void EngineFixture::UseServerForDeviceReports(LoopbackServer& server) {
    server.Serve("/device", "{}");
    server.Serve("/progress", "{}");
    SettingsDocument = Format(R"(<Settings EngineXML="Engine_LAB.xml"><Server Url="{0}" Token="t">
        <ServerAPI Id="GameProgress" Path="progress" CatchError="false"/>
        <ServerAPI Id="DeviceInfo" Path="device" CatchError="false"/></Server></Settings>)",
                              server.UrlOf());
}

// Prepared on the first call and kept from then on. HasViews is read during that preparation, so
// it must be set before, whether a test calls this itself or leaves it to Construct.
Core::IoCContainer& EngineFixture::GetRegistry() {
    if (!_registry) {
        PrepareProcess();
    }
    return *_registry;
}

void EngineFixture::PrepareProcess() {
    // Called for its effect: it makes the registry and the queue where there are none, so that the
    // next line has a registry to take.
    DownloadQueue();
    _registry = Core::IoCContainer::GetGlobalInstance();
    Core::EngineIoCMapper(*_registry).RegisterCoroutineManager(*Make<Core::CoroutineManager>(true));
    Core::CoroutineManager::SetNativeHost(RoutineHost());
    Builder::Components::SetTimeoutDispatcher::Create(RoutineHost().GetGameObject());
    Core::DeferredCallManagement::DeferredCallDispatcher::Create(RoutineHost().GetGameObject());

    // With views the full mappings are made; without them the engine's own mappings are joined by
    // drivers that stand in for the views.
    if (HasViews) {
        Core::EngineIoCMapper(*_registry).MapInjections();
    } else {
        Modules::RegisterEngineMappings(*_registry);
        RegisterViewlessDrivers(*_registry, Playback);
    }

    // The loop would log a failure and go on; a test is to see it.
    const auto tick = [this](void (Engine::*method)(double), double deltaTime) {
        try {
            // The subscriptions outlast a single engine, so there may be none to tick. After a
            // failure no more ticks run until Step has thrown it, which keeps the first failure.
            if (_engine && !_stepFailure) {
                ((*_engine).*method)(deltaTime);
            }
        } catch (...) {
            _stepFailure = std::current_exception();
        }
    };
    using Kelvo::Loop::Phase;
    // The fixed tick gets the same step each time, while the frame tick's step follows the time
    // scale: at a scale of 0 it is still called, but with 0.
    Kelvo::Loop::Subscribe(Phase::FixedUpdate, {Owner(), [=] { tick(&Engine::FixedTick, FixedStep); }});
    Kelvo::Loop::Subscribe(Phase::Update,
                           {Owner(), [=] { tick(&Engine::FrameTick, FixedStep * Kelvo::Time::GetTimeScale()); }});
}

EngineFixture::Engine& EngineFixture::Start(std::string_view document) {
    Load(document);
    Initialize();
    return *_engine;
}

// The elements go inside the scene "Lab" and the rest follows after the closing Scenes tag, so
// other top-level parts of the document belong in the rest.
EngineFixture::Engine& EngineFixture::StartScene(std::string_view elements, std::string_view rest) {
    return Start(Format(R"(<Scenes><Scene Id="Lab"><Elements>{0}</Elements></Scene></Scenes>{1})", elements, rest));
}

// Makes the engine but neither loads files nor activates it, for tests that look at or change it
// before that. The former engine is stopped first, so two never run side by side.
EngineFixture::Engine& EngineFixture::Construct(std::string_view document) {
    Stop();
    Helpers::KelvoHelper::SetIsKelvoAvailable(IsKelvoAvailable || HasViews);
    Core::IoCContainer& registry = GetRegistry();
    Settings::Setup& setup =
        SettingsDocument.empty() ? LoadSetup(SettingsAttributes) : LoadSetupDocument(SettingsDocument);
    // The flag is used up by this run, so the next Start is a fresh one again unless Resume is
    // called. Settings that ask for a resume themselves keep their say.
    setup.GetModel().IsResume |= std::exchange(_isResume, false);
    ProvideContentFolder(setup.GetModel());
    // Kept only from a fresh run, so that a second or third resume in a row is still read against
    // the document that the first run began with.
    if (!setup.GetModel().IsResume) {
        _authoredDocument = document;
    }

    const auto migration = Make<Core::XmlMigrationManager>(
        DocumentVersion,
        std::vector<Converter::Migrations::MigrationScriptPtr>{std::make_shared<Core::ActionPathHasher>()});
    const Engine::Collaborators collaborators{.XmlMigrationManager = migration,
                                              .IoCContainer = registry,
                                              .Setup = setup,
                                              .LoaderHelper = Helpers::WWWLoaderHelper::Default(),
                                              .PlayHistoryModel = ReplayedHistory,
                                              .IsLegacyPhMode = IsLegacyPhMode};
    const std::optional<std::string_view> authored =
        setup.GetModel().IsResume ? std::optional<std::string_view>(_authoredDocument) : std::nullopt;
    _engine = Make<Engine>(*ReadModel(document, *migration, setup, authored), collaborators, Engine::FileMetaData(),
                           *Make<Core::KelvoTimeProvider>());
    Engine::SetDefault(*_engine);
    _engine->PreInitialize();
    // A document that brings its own original name keeps it; otherwise the name from the settings
    // is taken.
    _engine->SetOriginalXMLName(_engine->GetOriginalXMLName().empty() ? setup.GetEngineXML()
                                                                      : _engine->GetOriginalXMLName());
    setup.GetServer()->SetEngine(_engine);
    // Follows PreInitialize and needs the engine's player. With views, or when a test wants to
    // move the hands itself, no driver is made.
    if (!HasViews && AreHandsInstant) {
        _driver = DriveHands(*_engine->GetPlayer());
    }
    return *_engine;
}

EngineFixture::Engine& EngineFixture::Load(std::string_view document) {
    Construct(document);
    // Without the platform no assets or external files are loaded, and the engine is activated
    // straight away.
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        _engine->StartDownloadAssets();
        Await("The asset download", [&] { return _engine->IsAssetsLoadingStarted(); });
        const Task<> files = _engine->LoadExternalFiles();
        Await("Loading the external files", [&] { return files.IsCompleted(); });
        files.GetResult();
    }
    _engine->Activate();
    return *_engine;
}

// Like a resume, but without Await, so that a test can look at the engine after each step of its
// initialization. It gives up after 100 steps without an error, so the caller checks
// IsInitialized.
int EngineFixture::ResumeStepByStep(const std::string& saved, const std::function<void(int steps)>& afterEachStep) {
    ResumeNextStart();
    Load(saved);
    _engine->StartInitialize();
    int steps = 0;
    while (!_engine->IsInitialized() && steps < 100) {
        Step();
        ++steps;
        if (afterEachStep) {
            afterEachStep(steps);
        }
    }
    return steps;
}

void EngineFixture::Initialize() {
    _engine->StartInitialize();
    Await("The initialization", [&] { return _engine->IsInitialized(); });

    // Without the platform the engine does not wait for its scene. One more step lets the quest begin.
    Await("Showing the scene",
          [&] { return _engine->GetScenes()->GetCurrentScene() == _engine->GetScenes()->GetDefaultScene(); });
    Step();
}

// Also stops waiting when a download has failed or a fatal error has come up, so a test ends soon
// and with the logged errors. The condition is asked again afterwards and should therefore change
// nothing itself.
void EngineFixture::Await(std::string_view what, const std::function<bool()>& condition) {
    RunUntil([&] { return condition() || _engine->GetDownloadFailure() || Components::FatalError::HasDefault(); });
    if (!condition()) {
        throw InvalidOperationException("{0} did not end.\n{1}", what, Text::Join("\n", Log.Errors()));
    }
}

// May be called again, or before any engine was made: with no engine left it only frees objects.
void EngineFixture::Stop() {
    _driver = nullptr;
    // The member is cleared before Destroy, so a tick that comes meanwhile finds no engine. The
    // local reference keeps the engine alive through Destroy and is gone before the unreferenced
    // objects are freed.
    if (const Ref<Engine> engine = std::exchange(_engine, nullptr); engine && !engine->IsDestroyed()) {
        engine->Destroy();
    }
    FreeUnreferencedObjects();
}

std::string EngineFixture::Save() {
    const auto savingInfo = Make<ViewModels::ModelSavingInfo>("", *_engine->GetModel());
    // The task time goes into the model first, so that the save written below contains it.
    _engine->GetTaskManager()->SaveTaskTime(_engine->GetTime()->GetCurrentTime());
    _engine->SetIsSaving(true);
    // Takes the saving mark off again even when serializing throws, so the engine can go on after
    // a failed save.
    const Finally done{[&] { _engine->SetIsSaving(false); }};
    savingInfo->Serialize();
    return savingInfo->GetModelSerialized();
}

// Record times are taken out so that the histories of two runs can be compared as text.
std::string EngineFixture::RecordedHistoryWithoutTimes() {
    const auto history = _engine->GetPlayHistoryRecording()->GetPlayHistoryModel();
    return WithoutRecordTimes(
        Core::Deserializer<Model::ActionBasedPlayHistoryModel>::GetSerializer().Serialize(*history));
}

EngineFixture::Engine& EngineFixture::Resume() {
    // The save is complete before Start stops the engine that it is taken from.
    return Resume(Save());
}

EngineFixture::Engine& EngineFixture::Resume(std::string_view savedDocument) {
    // Only marks the next Construct as a resume, which takes the mark and clears it.
    _isResume = true;
    return Start(savedDocument);
}

void EngineFixture::Step(int count) {
    for (int step = 0; step < count; ++step) {
        // The clock must not outrun the disk either: a save made in a step is written before the next.
        if (AreSavesSettledEachStep) {
            Helpers::Serialization::SaveWriter::Settle();
        }
        // The clock moves before the frame, so what runs in the frame sees the new time.
        _clock->Advance(TimeSpan::FromSeconds(FixedStep));
        Kelvo::Loop::RunFrame(FixedStep);
        if (_stepFailure) {
            // Cleared as it is thrown, so a test that expects the failure can go on stepping.
            std::rethrow_exception(std::exchange(_stepFailure, nullptr));
        }
    }
}

void EngineFixture::RunFor(double seconds) {
    // Rounded, not cut: with a step of 0.1, dividing 0.3 gives slightly less than 3, and cutting
    // would lose a step.
    Step(static_cast<int>(std::lround(seconds / FixedStep)));
}

bool EngineFixture::RunUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is asked before the first step and again after the last, so one that already
    // holds costs no step. The seconds must not be negative, as the count ends exactly at 0.
    for (auto steps = std::lround(seconds / FixedStep); !condition(); --steps) {
        if (steps == 0) {
            return false;
        }
        // The clock must not outrun a transfer.
        Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(20));
        Step();
    }
    return true;
}

Ptr<Object> EngineFixture::FindOrNull(const std::string& id) const {
    // "Engine" is taken for the engine itself, so an element with that Id cannot be found through
    // here.
    return id == "Engine" ? Ptr<Object>(_engine) : Ptr<Object>(_engine->GetLookup()->Find(id));
}

Value EngineFixture::Read(const std::string& id, const std::string& path) const {
    // Reads through a binding, so a test writes the path just as a document's binding would.
    return _engine->GetMarkupExtensionFactory()->CreateBindingFromPath(Find<Object>(id), path)->GetValue();
}

} // namespace Testing
