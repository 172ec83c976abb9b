/*
 * Drives whole runs of the program inside the test process: starting a simulation, leaving it,
 * reloading, failing to start, retrying and starting again. The fixture writes a small simulation
 * to a temporary folder, and several tests rewrite its document or settings before they start it,
 * because the start reads them from there. Scene loading is asynchronous, so tests pump frames
 * until a condition holds and only then look at process-wide state such as the engine, the
 * bootstrapper, the scene roots and the fatal error screen. That state outlives a single start,
 * which is why much of the checking concerns what remains after leaving. Expected error messages
 * are announced before the step that logs them.
 */
#include "LeastSimulation.h"
#include "addons/statemachine/CustomActions.h"
#include "app/Modules.h"
#include "app/startup/Bootstrapper.h"
#include "app/startup/StartScenes.h"
#include "app/startup/TestRunner.h"
#include "engine/startup/BootstrapData.h"
#include "engine/startup/GameEngineReloader.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/host/External.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/ILocalizationLoadingStrategy.h"
#include "net/errors/FatalError.h"
#include "net/http/WebRequest.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/RecordingHost.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/common/SceneRoots.h"

namespace {

using namespace Zemra::Zarar;
using testing::Contains;
using testing::HasSubstr;
using ViewModels::Engine;

/// The simulation scene of the program, in this process, over the least simulation.
class ReloadTest : public ::testing::Test {
public:
    // The files must exist before the program is prepared over the same folder. A test that needs
    // another document or other settings overwrites them after this and before its start.
    void SetUp() override {
        Testing::WriteLeastSimulation(Testing::TempFolder() / "least");
        Testing::PrepareProgram(Testing::TempFolder() / "least");
    }

    // GoogleTest calls this even when an ASSERT has ended the test early, so scene objects of a
    // half-finished run do not reach the next test, which shares the process.
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    /// Runs frames until the condition holds; false after a simulated minute.
    static bool RunUntil(const std::function<bool()>& condition) { return Testing::RunProgramUntil(condition); }

    static Engine& StartSimulation() { return Testing::StartSimulation(); }
    static void LeaveSimulation() { Testing::LeaveSimulation(); }

    // GoogleTest builds a new fixture for each test, and this member is constructed before SetUp
    // runs, so the capture is already there while the program is prepared.
    Testing::LogCapture Log;
};

TEST_F(ReloadTest, StartsTheSimulationAndTellsTheHostOnce) {
    // The recorder goes in before the start because the calls checked below are made during the
    // start and the first frame.
    const auto host = Testing::RecordingHost::Install();
    Engine& engine = StartSimulation();
    EXPECT_EQ(engine.GetOriginalXMLName(), "Engine_ABC_Title.xml");
    EXPECT_TRUE(SceneRoots::Current().GUIRoot);
    EXPECT_TRUE(Kelvo::GameObject::Find("JavaScriptDispatcher"));
    // The call about focus handling is looked for only after one frame has run, not straight after
    // the start.
    Kelvo::Loop::RunFrame(0.02);
    EXPECT_THAT(host->Calls, Contains("Zarar.FocusHandling.Start()"));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());

    // The host hears each record once, however often a simulation has started in this process.
    LeaveSimulation();
    StartSimulation();
    // Dropping the earlier calls leaves only what the next record causes. A log subscription
    // surviving from the first start would deliver that record twice, and the count would be 2
    // instead of 1.
    host->Calls.clear();
    Helpers::Logging::DebugHelper::Log(Helpers::Logging::LogCategory::General, "One record");
    EXPECT_EQ(std::ranges::count_if(
                  host->Calls, [](const std::string& call) { return call.find("One record") != std::string::npos; }),
              1);
}

TEST_F(ReloadTest, TellsStateMachinesFromTheSettingsWhetherTheRunIsInHeadsetMode) {
    using Ombrelk::Stepvisor::Actions::VREnabled;
    EXPECT_FALSE(VREnabled::OverrideVREnabled().has_value()) << "until then the headset's display decides";
    StartSimulation();
    // An optional holding false differs from an empty one, so this fails both when the start
    // leaves the override unset and when it sets it to true.
    EXPECT_EQ(VREnabled::OverrideVREnabled(), std::optional(false));
}

/// The GUI hangs under "UIRoot", "Camera", "Anchor" and "PopUps", drawn by an orthographic camera of its own layer.
TEST_F(ReloadTest, BuildsTheSceneRootsOfTheViews) {
    StartSimulation();
    const SceneRoots& roots = SceneRoots::Current();
    // This has to be an ASSERT, since the lines below dereference these roots and a null one would
    // crash the test program instead of failing one test.
    ASSERT_TRUE(roots.GUIRoot && roots.GUICamera && roots.GuiAnchor && roots.PopupRootTransform && roots.AssetRoot);
    EXPECT_EQ(roots.GUICamera->GetTransform().GetParent(), &roots.GUIRoot->GetTransform());
    EXPECT_EQ(roots.GuiAnchor->GetTransform().GetParent(), &roots.GUICamera->GetTransform());
    EXPECT_EQ(roots.PopupRootTransform->GetParent(), &roots.GuiAnchor->GetTransform());
    const Kelvo::Camera& camera = *roots.MainGUICamera;
    EXPECT_TRUE(camera.IsOrthographic);
    EXPECT_FLOAT_EQ(camera.OrthographicSize, 1);
    EXPECT_FLOAT_EQ(camera.Depth, 35);
    // The mask has one bit for each layer. With only bit 29 set, the camera draws objects of layer
    // 29 and nothing else, which is why the GUI root must be on that layer too.
    EXPECT_EQ(camera.CullingMask, 1 << 29);
    EXPECT_EQ(roots.GUIRoot->GetLayer(), 29);
    EXPECT_TRUE(roots.PerformanceController);
    EXPECT_EQ(Bootstrapper::GetDefault()->GetPerformanceController(), roots.PerformanceController.Get());
}

TEST_F(ReloadTest, AnOfflineStartFromDiskBringsTheLearnerIntoTheLab) {
    const auto host = Testing::RecordingHost::Install();
    StartSimulation();
    ASSERT_TRUE(RunUntil([] { return Engine::GetDefault().IsInitialized(); }));
    std::vector<std::string> milestones;
    for (const std::string& call : host->Calls) {
        // The first and last needles include their quotation marks, so they match only the
        // complete quoted word in a recorded call, not a longer word that contains it.
        for (const char* milestone : {"\"Started\"", "Zarar.Loading.Completed", "\"LoadingFinished\""}) {
            if (call.find(milestone) != std::string::npos) {
                milestones.emplace_back(milestone);
            }
        }
    }
    // ElementsAre compares order and number, so a milestone reported twice, too early or not at
    // all fails the test.
    EXPECT_THAT(milestones, testing::ElementsAre("\"Started\"", "Zarar.Loading.Completed", "\"LoadingFinished\""));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(ReloadTest, LeavesNothingBehindAfterTwentyStarts) {
    // Throws instead of using ASSERT, because an ASSERT inside a lambda returns only from the
    // lambda and the test would carry on with a simulation that never got ready.
    const auto startFully = [] {
        StartSimulation();
        if (!RunUntil([] { return Engine::GetDefault().IsInitialized(); })) {
            throw InvalidOperationException("The simulation did not reach the lab.");
        }
    };
    startFully();
    LeaveSimulation();
    // The baseline is taken after one complete start and leave, so objects that are created once
    // and then stay for the process are already counted and do not look like leaks in the loop.
    const std::size_t live = GetLiveObjectCount();
    for (int start = 0; start < 20; ++start) {
        startFully();
        LeaveSimulation();
        // The count must match after each round, not just at the end, so the first start that
        // leaves something is named. The start before the loop was number 1, hence index 0 is
        // reported as start 2.
        EXPECT_EQ(GetLiveObjectCount(), live) << "after start " << start + 2;
    }
    // These objects are meant to outlive a simulation and belong to the baseline, whereas the GUI
    // root has to be gone.
    EXPECT_TRUE(Ministrapper::GetDefault());
    EXPECT_TRUE(Kelvo::GameObject::Find("SetTimeoutDispatcher"));
    EXPECT_TRUE(Kelvo::GameObject::Find("DeferredCallDispatcher"));
    EXPECT_FALSE(SceneRoots::Current().GUIRoot);
}

TEST_F(ReloadTest, KeepsTheObjectsThatAReloadExcludes) {
    StartSimulation();
    Kelvo::GameObject& kept = Kelvo::GameObject::Create("Kept");
    kept.KeepAcrossSceneLoads();
    Kelvo::GameObject& child = Kelvo::GameObject::Create("Child", kept.GetTransform());
    // The weak reference turns false once the object is destroyed, so the test can ask about it
    // afterwards without touching a dangling reference.
    const Weak<Kelvo::GameObject> childAlive = child;
    Kelvo::GameObject& dropped = Kelvo::GameObject::Create("Dropped");
    // Surviving ordinary scene loads is not enough to survive a reload: this object is marked just
    // like the kept one but is not passed to ReloadEngine.
    dropped.KeepAcrossSceneLoads();
    const Weak<Kelvo::GameObject> droppedAlive = dropped;
    // A picture that the kept object still holds goes too; the built-in ones stay.
    const auto keptPicture = Make<Kelvo::Texture2D>(4, 4);
    // The strong pointer above stays in scope throughout, so the weak one turning false below
    // shows that the texture was destroyed, not merely that its last owner let go.
    const Weak<Kelvo::Texture2D> keptPictureAlive = keptPicture;
    ASSERT_THAT(Kelvo::Texture2D::GetAllLoaded(), Contains(keptPicture));

    Bootstrapper::ReloadEngine({&kept});
    // The result is not checked here. If the reload never finishes, the wait gives up and the
    // expectations below judge whatever state was reached.
    RunUntil([] { return !Engine::HasDefault() && Kelvo::GameObject::Find("Reloader") == nullptr; });
    EXPECT_TRUE(Kelvo::GameObject::Find("Kept"));
    EXPECT_FALSE(childAlive);
    EXPECT_FALSE(droppedAlive);
    EXPECT_FALSE(keptPictureAlive);
    EXPECT_THAT(Kelvo::Texture2D::GetAllLoaded(), testing::IsEmpty());
    EXPECT_FALSE(Kelvo::Texture2D::White().IsDestroyed());
    EXPECT_FALSE(Kelvo::Texture2D::Black().IsDestroyed());
    // The reload leaves the kept object on the list. The first removal finds it and returns true,
    // the second finds nothing and returns false.
    EXPECT_TRUE(GameEngineReloader::RemoveFromDoNotDestroyList(kept));
    EXPECT_FALSE(GameEngineReloader::RemoveFromDoNotDestroyList(kept));
}

/// The learner may leave before the lab is there: whatever of it is on its way is called off, and the next start
/// finds nothing of it.
TEST_F(ReloadTest, LeavingWhileTheLabStillLoadsTearsDownWithoutAFault) {
    using ViewModels::Scene;
    // Each row names a moment during loading and a predicate that recognises it. The lambdas
    // capture nothing, so they convert to plain function pointers and the table needs no type of
    // its own.
    const struct {
        const char* Moment;
        bool (*HasCome)(Scene& lab, Scene& current);
    } cases[] = {
        {"while the loader goes",
         [](Scene& lab, Scene& current) { return &current != &lab && !current.IsShown() && !lab.IsFocused(); }},
        {"while its content loads", [](Scene& lab, Scene&) { return lab.IsShowing() && !lab.IsAssetLoaded(); }},
        {"once its content is there", [](Scene& lab, Scene&) { return lab.IsAssetLoaded() && !lab.IsShown(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Moment);
        StartSimulation();
        // The collection and the lab belong to the engine of this round, so both are looked up
        // again after each start and are not used once the simulation has been left.
        ViewModels::Collections::SceneCollection& scenes = *Engine::GetDefault().GetScenes();
        Scene& lab = scenes.FindScene("Lab");
        // There may be no current scene yet in the first frames, so the null check must come
        // before the predicate receives a reference to it.
        ASSERT_TRUE(RunUntil([&] { return scenes.GetCurrentScene() && row.HasCome(lab, *scenes.GetCurrentScene()); }));
        LeaveSimulation();
        EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName("Lab"));
        EXPECT_FALSE(Components::FatalError::HasDefault());
        // A complete second start shows that nothing of the interrupted load disturbs the next
        // one. Leaving again gives the next row a clean beginning.
        StartSimulation();
        ASSERT_TRUE(RunUntil([] { return Engine::GetDefault().IsInitialized(); }));
        LeaveSimulation();
    }
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(ReloadTest, LeavingAfterAFailedStartStillTearsDown) {
    Testing::ExpectLogged("The lab's models have not been packed");
    Testing::ExpectLogged("Could not initialize Asset Loader.");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    // Removing the manifest after SetUp has written it makes the asset loader fail during the
    // start, which brings up the fatal error screen.
    std::filesystem::remove(Testing::TempFolder() / "least/Android/AssetBundles/Assets.manifest");
    Components::BootstrapData::Create("", false);
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }));
    EXPECT_THAT(Components::FatalError::GetDefault()->ErrorDesc, HasSubstr("Could not initialize Asset Loader."));

    Bootstrapper::GetDefault()->ReturnToMainMenu();
    // Both conditions are needed: the menu scene must be loaded and the bootstrapper of the failed
    // start must be gone.
    EXPECT_TRUE(
        RunUntil([] { return Kelvo::SceneManager::GetSceneByName("PortixZurozu") && !Bootstrapper::GetDefault(); }));
    EXPECT_FALSE(Engine::HasDefault());
}

/// An object whose freeing a test can see.
struct FreeingWitness : Object {
    bool* IsFreed = nullptr;
    ~FreeingWitness() override { *IsFreed = true; }
};

// Retry after a start that failed before it made an engine starts again from the launcher's hand-over, and frees what
// lost its owner only once the click is over: the calls under the click keep plain pointers to the screen and to what
// they let go of.
TEST_F(ReloadTest, RetryAfterAStartThatMadeNoEngineFreesNothingWhileTheClickIsAnswered) {
    Testing::ExpectLogged("FATAL ERROR");
    Testing::ExpectLogged("Simulation XML file migration is failed");
    // Neither element is closed, so the document is not well-formed XML and the start fails before
    // an engine exists.
    File::Write((Testing::TempFolder() / "least/Engine_ABC_Title.xml").string(), "<Engine><Unclosed>");
    Components::BootstrapData::Create("", false);
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }));
    // Confirms the situation under test: with an engine present, the click below would not be
    // exercising the case this test is about.
    ASSERT_FALSE(Engine::HasDefault());

    bool isFreed = false;
    // The temporary owner dies at the end of this statement, so the witness is ownerless before
    // the click. The flag must still be false after the click and turn true only in a later frame.
    Make<FreeingWitness>()->IsFreed = &isFreed;
    Components::FatalError::GetDefault()->OnErrorButtonClicked();
    EXPECT_FALSE(isFreed) << "An object that lost its owner was freed while the click was answered";
    RunUntil([&] { return isFreed; });
    EXPECT_TRUE(isFreed);
}

} // namespace

namespace {

TEST_F(ReloadTest, HandsTheVerdictOfAnAutomatedRunToItsRunner) {
    Engine& engine = StartSimulation();
    // Outside an automated run the verdict must not end the program. The same call is repeated
    // below with IsAutomated set and a runner in the scene, where the result 3 becomes the exit
    // code.
    engine.FinishAutomatedTest(1, "Not automated");
    EXPECT_FALSE(Kelvo::Application::IsQuitRequested());

    Bootstrapper::GetDefault()->IsAutomated = true;
    Kelvo::GameObject::Create("SimulationIndex").AddComponent<Program::TestRunner>();
    engine.FinishAutomatedTest(3, "The third check failed");
    EXPECT_TRUE(Bootstrapper::GetDefault()->IsAutomatedTestFinished);
    EXPECT_TRUE(Kelvo::Application::IsQuitRequested());
    EXPECT_EQ(Kelvo::Application::GetExitCode(), 3);
}

TEST_F(ReloadTest, StepsTheEngineBetweenTheEventsOfEachFixedStep) {
    Engine& engine = StartSimulation();
    Bootstrapper& bootstrapper = *Bootstrapper::GetDefault();
    std::vector<std::string> calls;
    bootstrapper.BeforeFixedUpdate += {Testing::Owner(), [&] { calls.emplace_back("before"); }};
    engine.EngineFixedUpdate += {Testing::Owner(), [&] { calls.emplace_back("engine"); }};
    bootstrapper.AfterFixedUpdate += {Testing::Owner(), [&] { calls.emplace_back("after"); }};
    // One frame of 0.02 seconds has to yield exactly one fixed step; a second step would add three
    // more entries and fail the exact comparison below.
    Kelvo::Loop::RunFrame(0.02);
    EXPECT_THAT(calls, testing::ElementsAre("before", "engine", "after"));
    EXPECT_FALSE(Ministrapper::GetUpdateCoroutineManager());
}

} // namespace

namespace {

/// The document from a server that says when it was written, how long it is and which version it is.
TEST_F(ReloadTest, KeepsWhatTheServerSaysOfTheDocument) {
    const std::filesystem::path folder = Testing::TempFolder() / "least";
    const std::string document = File::ReadAllText((folder / "Engine_ABC_Title.xml").string());
    Testing::LoopbackServer server;
    server.On("/Engine_ABC_Title.xml",
              {{.Body = document, .Headers = {{"Date", "Mon, 28 Dec 2026 12:00:00 GMT"}, {"ETag", "\"v7\""}}}});
    // The document comes from the loopback server while the assets still come from the folder,
    // given as a URL. The settings must be written before the start, which reads the server
    // address from them.
    File::Write((folder / "Settings.xml").string(),
                Format(R"(<Settings EngineXML="Engine_ABC_Title.xml" SimulationUrlPrefix="{0}" AssetUrlPrefix="{1}">)"
                       R"(<Server IsOffline="true"/></Settings>)",
                       server.UrlOf("/"), Program::ToFolderUrl(folder.string())));

    const Engine::FileMetaData& metaData = StartSimulation().GetMetaData();
    EXPECT_EQ(metaData.Date, "Mon, 28 Dec 2026 12:00:00 GMT");
    // The quotation marks are part of an ETag's value in HTTP, so they are expected to be kept.
    EXPECT_EQ(metaData.Etag, "\"v7\"");
    // The size is compared with the text read from disk, which is also the body the server sends;
    // ssize keeps the comparison between signed numbers.
    EXPECT_EQ(metaData.Size, std::ssize(document));
}

/// Without a translation service the lab reads its translation files, and no document that comes later is collected
/// for translation.
TEST_F(ReloadTest, ALabWithoutATranslationServiceReadsItsFilesOnce) {
    Engine& engine = StartSimulation();
    EXPECT_TRUE(Log.Contains("Select legacy localization strategy (no API)."));
    // The start has already loaded the translations and put a strategy in place that refuses
    // further loading, so a second call must fail with this message.
    EXPECT_THAT(Testing::FailureOf([&] {
                    engine.GetLocalizationLoadingStrategy()->LoadLocalizations(engine, *engine.GetSetup(),
                                                                               Kelvo::Application::GetPlatform());
                }),
                HasSubstr("LoadLocalizations should never be called on EmptyLocalizationLoadingStrategy. The "
                          "translation process has been already finished."));
}

/// The lab asks the server's translation service for the texts it shows, when the settings name one.
TEST_F(ReloadTest, TheServersTranslationsComeInBeforeTheLabStarts) {
    const std::filesystem::path folder = Testing::TempFolder() / "least";
    // The least document is given a title for the lab, which supplies a text to translate, and a
    // project name, which is expected back as the slug of the request.
    const std::string document = Text::Replace(File::ReadAllText((folder / "Engine_ABC_Title.xml").string()),
                                               R"(<Scene Id="Lab")", R"(<Scene Id="Lab" Title="Titration")");
    File::Write(
        (folder / "Engine_ABC_Title.xml").string(),
        Text::Replace(document, R"(<Engine XmlVersion="85">)", R"(<Engine XmlVersion="85" TransifexProject="lab">)"));
    // An empty Failure marks the row that should succeed. In the first row Titration becomes
    // Titrierung; in the second the answer translates a text that was never asked for, and the
    // start has to fail.
    const struct {
        const char* Answer;
        const char* Translated;
        const char* Failure;
    } cases[] = {
        {R"({"translations": [{"source": "Titration", "target": "Titrierung", "language": "en_US"}]})", "Titrierung",
         ""},
        {R"({"translations": [{"source": "Never sent", "target": "Nie", "language": "en_US"}]})", "",
         "Failed loading localizations."},
    };
    for (const auto& row : cases) {
        // Each row has its own server, so the settings are rewritten with the new address and the
        // request count below starts from zero.
        Testing::LoopbackServer server;
        server.Serve("/translate", row.Answer);
        File::Write((folder / "Settings.xml").string(),
                    Format(R"(<Settings EngineXML="Engine_ABC_Title.xml" Language="en_US"><Server Url="{0}" Token="t">)"
                           R"(<ServerAPI Id="TranslationService" Path="translate"/></Server></Settings>)",
                           server.UrlOf("/")));
        if (*row.Failure) {
            Testing::ExpectLogged("The text [Never sent] was not sent for translation.");
            Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
        }
        Components::BootstrapData::Create("", false);
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        // Waiting for either outcome ends the loop as soon as the start is decided, so a row that
        // goes the wrong way fails at the checks below instead of using up the whole wait.
        ASSERT_TRUE(RunUntil([] {
            return Components::FatalError::HasDefault() || (Engine::HasDefault() && Engine::GetDefault().IsActive());
        }));
        EXPECT_TRUE(Log.Contains("Select translation service localization strategy.")) << row.Answer;
        const auto requests = server.RequestsTo("/translate");
        // The count is asserted because the next line reads the first request, which would be out
        // of bounds if none had arrived.
        ASSERT_EQ(requests.size(), 1u) << row.Answer;
        const Json request = ParseJson(requests[0].Body);
        EXPECT_EQ(request["slug"], "lab");
        EXPECT_EQ(request["target_language"], Json::array({"en_US"}));
        EXPECT_THAT(request["text"].get<std::vector<std::string>>(), Contains("Titration"));
        if (*row.Failure) {
            ASSERT_TRUE(Components::FatalError::HasDefault());
            EXPECT_THAT(Components::FatalError::GetDefault()->ErrorDesc, HasSubstr(row.Failure));
            Components::FatalError::GetDefault()->OnErrorButtonClicked();
        } else {
            EXPECT_EQ(Engine::GetDefault().GetLocalizationHelper()->GetLocalizedString("Titration"), row.Translated);
        }
        // The next row needs a fresh start, so this one goes back to the menu and waits until both
        // the engine and the bootstrapper are gone.
        Bootstrapper::GetDefault()->ReturnToMainMenu();
        ASSERT_TRUE(RunUntil([] { return !Engine::HasDefault() && !Bootstrapper::GetDefault(); }));
        // Settles the expected messages of this row, then empties the capture. Without that, the
        // strategy message logged by the first row would satisfy the check in the second.
        Testing::VerifyLogged();
        Log.Clear();
    }
}

} // namespace
