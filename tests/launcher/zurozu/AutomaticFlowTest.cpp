/*
 * Runs the headless launcher against a local web server and follows a launch from the host's
 * message to the loaded simulation scene. A test sends JSON through the bridge, the flow checks
 * and downloads the lab, and the result shows in the status text, the download state, the files on
 * disk and the start data handed to the simulation. Tests that launch a lab mostly wait first for
 * the ready message, which comes once the demo account is signed in. Held server answers freeze a
 * check or download midway, so that a second launch can be sent at a known point.
 */
#include "content/portix/DataDownloader.h"
#include "core/IoCContainer.h"
#include "engine/startup/BootstrapData.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "launcher/zurozu/AutomaticFlow.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "support/NetworkTest.h"
#include "support/WebApiStandIn.h"

namespace {

using namespace Quintor::Portix;
using namespace Quintor::Portix::Zurozu;
using testing::Contains, testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::Not;

class HostPlugin : public IHostPlugin {
public:
    // Messages are kept whole and in order of arrival, so tests can compare both the exact JSON
    // and the sequence.
    void OnKelvoMessage(const std::string& message) override { Sent.push_back(message); }
    std::vector<std::string> Sent;
};

/// The headless launcher of an Android host, with the host's plug-in noting what it is told.
class AutomaticFlowTest : public Testing::NetworkTest {
protected:
    AutomaticFlowTest() {
        // Settings, platform and services are all in place before the components are added further
        // down, because the flow signs in by itself with what it finds there.
        Zemra::Zarar::Core::IoCContainer::GetGlobalInstance()
            ->RegisterInstanceFor<Zemra::Zarar::Interfaces::ICoroutineManager>()
            .To(Routines);
        Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::Android);
        Kelvo::Application::SetInternetReachable(true);
        ZurozuAppMessageManager::SetHostPlugin(Plugin);
        Api.AddAccount("demo@example.org", "demo-password");
        Api.AddSimulation(Lab);

        LauncherSettings settings;
        // Both addresses point to the local server, so no request depends on which of the two is
        // used.
        settings.DefaultBaseUrl = Api.BaseUrl();
        settings.DefaultAltBaseUrl = Api.BaseUrl();
        settings.UserName = "demo@example.org";
        settings.Password = "demo-password";
        Json row = {{"id", Lab.Id},
                    {"name", Lab.Name},
                    {"engine_xml", Lab.EngineXml},
                    {"settings_xml", Api.SettingsUrl(Lab)},
                    {"translation_whitelist", Json::array({{{"name", ""}, {"code", "en_US,ja_JP"}}})}};
        // The built-in catalogue has this one row. Any other lab has to arrive as a full record in
        // the host's message.
        settings.CatalogueJson = WriteJson(Json::array({row}));
        LauncherSettings::Set(settings);

        // The scene's builder does nothing but count, so a launch can be followed to its very end
        // without a simulation running.
        Kelvo::SceneManager::RegisterScene(AutomaticFlow::SimulationScene,
                                           {Testing::Owner(), [this](Kelvo::Scene&) { ++SimulationScenesLoaded; }});
        // The bridge has an object of its own, apart from the root that carries the flow. A test
        // can therefore destroy the flow and still send messages.
        Bridge = &Kelvo::GameObject::Create("Bridge").AddComponent<ZurozuAppMessageManager>();
        Kelvo::GameObject& root = Kelvo::GameObject::Create("Portix");
        root.AddComponent<Menu::Scripts::PortixScene>();
        Flow = &root.AddComponent<AutomaticFlow>();
        RunFrames(1);
    }

    void Send(const std::string& type, Json parameter) {
        // The parameter is wrapped as the host would send it: type "Zarar.Simulation.Log" with
        // "anything" becomes {"type":"Zarar.Simulation.Log","parameters":["anything"]}. It may be
        // an id, a record, or a record already written as text.
        Bridge->ZurozuAppMessage(WriteJson({{"type", type}, {"parameters", Json::array({std::move(parameter)})}}));
    }

    // The lab "ABC" lies in a folder named in lower case. The closing slash lets a file name be
    // added directly.
    std::string Folder() const { return Kelvo::Application::GetPersistentDataPath() + "/abc/"; }

    /// The record of a lab as the host sends it in full.
    Json RecordOf(const Testing::WebApiStandIn::Lab& lab) const {
        return {
            {"id", lab.Id}, {"name", lab.Name}, {"engine_xml", lab.EngineXml}, {"settings_xml", Api.SettingsUrl(lab)}};
    }

    /// A second lab under the first one's name, as rows of the built-in catalogue may share one.
    Testing::WebApiStandIn::Lab SameName() const {
        Testing::WebApiStandIn::Lab lab = Testing::WebApiStandIn::SmallLab("DEF");
        // Only the name is shared. Id, engine document and folder remain those of "DEF", so a
        // lookup by name alone would show up as the wrong lab.
        lab.Name = Lab.Name;
        return lab;
    }

    // This is the global record that a launch fills in for the simulation, so it is worth reading
    // only after the simulation scene has loaded.
    std::string StartedEngineXml() const { return Zemra::Zarar::Components::BootstrapData::GetDefault().EngineXmlName; }

    Testing::WebApiStandIn Api{Server};
    Testing::WebApiStandIn::Lab Lab = Testing::WebApiStandIn::SmallLab("ABC");
    std::shared_ptr<HostPlugin> Plugin = std::make_shared<HostPlugin>();
    Ptr<ZurozuAppMessageManager> Bridge;
    Ptr<AutomaticFlow> Flow;
    int SimulationScenesLoaded = 0;
};

TEST_F(AutomaticFlowTest, SignsInWithTheDemoAccountAndTellsTheHostItIsReady) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    // The comparison covers the whole list, so a second ready message would fail it as well.
    EXPECT_THAT(Plugin->Sent, ElementsAre(R"({"type":"Zarar.Loading.Ready","parameters":[]})"));
    EXPECT_EQ(Menu::Scripts::DataAndAPI::DataController::Instance().AllSimulationsArr.size(), 1u);
    // The demo sign-in looks up no region.
    EXPECT_THAT(Server.RequestsTo("/api/user/login/"), testing::SizeIs(1));
    // Neither the password nor the token that the server gives out may turn up in the log.
    EXPECT_FALSE(Log.Contains("demo-password"));
    EXPECT_FALSE(Log.Contains(Testing::WebApiStandIn::Token));
}

TEST_F(AutomaticFlowTest, AResumeDownloadsWritesTheStandardCameraAndStartsTheSimulation) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    std::vector<std::string> statuses;
    Send("Zarar.Simulation.Resume", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        // The condition runs again on each round of the wait, so it doubles as a recorder: a
        // status is added only when it differs from the last one, and the check for an empty list
        // comes first because back() needs an element.
        if (statuses.empty() || statuses.back() != Flow->GetStatusText()) {
            statuses.push_back(Flow->GetStatusText());
        }
        return SimulationScenesLoaded > 0;
    }));
    EXPECT_THAT(statuses, Contains("Downloading updates: 100%"));
    EXPECT_THAT(statuses, Contains("Download completed."));
    EXPECT_EQ(statuses.back(), "Starting Simulation");
    EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr(R"(CameraMode="Standard")"));
    const Zemra::Zarar::Components::BootstrapData& handOver = Zemra::Zarar::Components::BootstrapData::GetDefault();
    EXPECT_EQ(handOver.EngineXmlName, Lab.EngineXml);
    // The flag follows the type of the message: Resume sets it, while Start leaves it false, as
    // the next test checks.
    EXPECT_TRUE(handOver.IsResume);
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::Completed);
}

TEST_F(AutomaticFlowTest, ARowThatSharesItsNameStartsItsOwnEngineDocument) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    const Testing::WebApiStandIn::Lab other = SameName();
    Api.AddSimulation(other);
    // The full record is sent because the catalogue knows only the first lab, which has the same
    // name but another engine document.
    Send("Zarar.Simulation.Start", RecordOf(other));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenesLoaded > 0; }));
    EXPECT_EQ(StartedEngineXml(), other.EngineXml);
    EXPECT_FALSE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume);
    EXPECT_TRUE(File::Exists(Kelvo::Application::GetPersistentDataPath() + "/def/Settings.xml"));
    // Nothing of the first lab may be touched: it gets no folder, and its settings are not even
    // asked for.
    EXPECT_FALSE(File::Exists(Folder()));
    EXPECT_THAT(Server.RequestsTo("/content/abc/Settings.xml"), IsEmpty());
}

TEST_F(AutomaticFlowTest, TheAnswerOfAnEarlierLaunchsCheckStartsNothing) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    // The held answer keeps the first launch in its check until Release is called, after the
    // second launch has been sent.
    Server.On("/content/abc/Settings.xml", {{.Body = Api.SettingsOf(Lab), .IsHeld = true}});
    Send("Zarar.Simulation.Start", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/abc/Settings.xml").empty(); }));

    // The second row shares the first one's name, and so its object, whose first check is still out.
    const Testing::WebApiStandIn::Lab other = SameName();
    Api.AddSimulation(other);
    Send("Zarar.Simulation.Start", RecordOf(other));
    RunFrames(3);
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenesLoaded > 0; }));
    // The condition turns true on its 201st call. These extra rounds give the late answer of the
    // first check time to start something, which the counts below would then show.
    Testing::AwaitNetwork([frame = 0]() mutable { return ++frame > 200; });
    EXPECT_EQ(SimulationScenesLoaded, 1);
    EXPECT_EQ(StartedEngineXml(), other.EngineXml);
    const auto transfers = Server.RequestsTo("/content/def/Simulations.obb");
    // Only GET requests count as transfers, so a request by another method for the same archive is
    // not taken for a second download.
    EXPECT_EQ(std::ranges::count(transfers, std::string("GET"), &Testing::LoopbackServer::Request::Method), 1);
}

TEST_F(AutomaticFlowTest, AfterAnOfflineCheckOrAFailedDownloadTheNextSimulationGoesAhead) {
    Testing::ExpectLogged("DataDownloader encountered an error while trying to download PlatformException: UWR URL [");
    Testing::ExpectLogged("ended up with an error [HTTP/1.1 500 Internal Server Error]");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    Kelvo::Application::SetInternetReachable(false);
    Send("Zarar.Simulation.Start", Lab.Id);
    RunFrames(3);
    EXPECT_EQ(Flow->GetStatusText(), "No Internet. Please go back and try again.");
    // The state stays at the check when there is no network. The next launch must go ahead all the
    // same, without waiting for it to return to NotStarted.
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::CheckingAssets);

    Kelvo::Application::SetInternetReachable(true);
    const Testing::WebApiStandIn::Lab other = Testing::WebApiStandIn::SmallLab("DEF");
    Api.AddSimulation(other);
    // Only the archive fails. The settings are still served, so the launch passes its check and
    // breaks in the download.
    Server.On("/content/def/Simulations.obb", {{.Status = 500, .Body = "broken"}});
    Send("Zarar.Simulation.Start", RecordOf(other));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Flow->GetStatusText().starts_with("Download error:"); }));
    // The status names the simulation whose download failed; the log holds the reason.
    EXPECT_EQ(Flow->GetStatusText(), "Download error:\n" + other.EngineXml);
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::NotStarted);
    TakeErrors();

    // After the error the first lab, whose own check had ended offline, is launched again and must
    // run through to its scene.
    Send("Zarar.Simulation.Resume", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenesLoaded > 0; }));
    EXPECT_EQ(StartedEngineXml(), Lab.EngineXml);
    EXPECT_TRUE(Zemra::Zarar::Components::BootstrapData::GetDefault().IsResume);
}

/// A record whose engine document names no folder of its own cannot be checked: the host is told of the error, and
/// the launcher stays free for the next simulation, where it once stayed on its scan for good.
TEST_F(AutomaticFlowTest, ARecordWhoseEngineDocumentNamesNoFolderEndsInAnErrorAndTheNextGoesAhead) {
    Testing::ExpectLogged("DataDownloader encountered an error while checking for a new version");
    Testing::ExpectLogged("names no simulation folder");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    // The name "Simulations" makes the lab's folder coincide with the one in which the launcher
    // keeps its own Assets and Downloads.
    const Testing::WebApiStandIn::Lab shared = Testing::WebApiStandIn::SmallLab("Simulations");
    Api.AddSimulation(shared);
    Send("Zarar.Simulation.Start", RecordOf(shared));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Flow->GetStatusText().starts_with("Download error:"); }))
        << Flow->GetStatusText();
    EXPECT_EQ(Flow->GetStatusText(), "Download error:\n" + shared.EngineXml);
    // Clearing up after the error must not take the common folder with it.
    EXPECT_TRUE(std::filesystem::is_directory(Kelvo::Application::GetPersistentDataPath() + "/Simulations/Assets"));
    TakeErrors();

    Send("Zarar.Simulation.Start", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenesLoaded > 0; })) << Flow->GetStatusText();
    EXPECT_EQ(StartedEngineXml(), Lab.EngineXml);
}

TEST_F(AutomaticFlowTest, AnotherSimulationWaitsUntilTheCancelledDownloadHasDeletedItsFolder) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    // While the archive is held the download can neither finish nor end its cancellation, which
    // gives the test time to look at the states between.
    Server.On("/content/abc/Simulations.obb", {{.Body = "not yet", .IsHeld = true}});
    Send("Zarar.Simulation.Start", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/abc/Simulations.obb").empty(); }));
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::Downloading);
    // The settings are written before the archive has arrived, so there is already a folder that
    // the cancellation has to delete.
    EXPECT_TRUE(File::Exists(Folder() + "Settings.xml"));

    const Testing::WebApiStandIn::Lab other = Testing::WebApiStandIn::SmallLab("DEF");
    Api.AddSimulation(other);
    Send("Zarar.Simulation.Start", RecordOf(other));
    RunFrames(2);
    // The second launch has cancelled the first download but not begun its own: the state would
    // otherwise have moved on from Cancelled.
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::Cancelled);
    Server.Release();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenesLoaded > 0; }));
    // The folder is gone by the time the second lab's scene loads. A new lab that was cancelled
    // halfway leaves nothing that could pass for a complete one.
    EXPECT_FALSE(File::Exists(Folder()));
    EXPECT_EQ(StartedEngineXml(), other.EngineXml);
    TakeErrors();
}

/// An update that is cancelled leaves the lab's folder where it was, so the next simulation goes ahead once the update
/// is cancelled, where it once waited for good for a folder that an update no longer deletes.
TEST_F(AutomaticFlowTest, AnotherSimulationGoesAheadWhenACancelledUpdateKeepsItsLab) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    // The lab was downloaded from where its content lay before.
    File::Write(Folder() + "SavedSettings.xml",
                Text::Replace(Api.SettingsOf(Lab), "content/abc/\" Asset", "content/abc-1/\" Asset"));
    // The settings saved above name content/abc-1 where the server's name content/abc, so the
    // launch finds a lab that is present but out of date. The autosave is there to show that the
    // user's files outlast the cancelled update.
    File::Write(Folder() + "autosave.xml", "<Engine/>");
    Server.On("/content/abc/Simulations.obb", {{.Body = "not yet", .IsHeld = true}});
    Send("Zarar.Simulation.Start", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/content/abc/Simulations.obb").empty(); }));
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::Downloading);

    const Testing::WebApiStandIn::Lab other = Testing::WebApiStandIn::SmallLab("DEF");
    Api.AddSimulation(other);
    Send("Zarar.Simulation.Start", RecordOf(other));
    // The archive is still held here, unlike in the test before, where the answer is released
    // first. The second launch must not depend on the old transfer coming to its end.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return SimulationScenesLoaded > 0; })) << Flow->GetStatusText();
    EXPECT_EQ(StartedEngineXml(), other.EngineXml);
    EXPECT_TRUE(File::Exists(Folder() + "SavedSettings.xml"));
    EXPECT_TRUE(File::Exists(Folder() + "autosave.xml"));
    Server.Release();
    // The folder of the partial download is looked at only after the line that reports the
    // cancellation, as it may still exist until then.
    EXPECT_TRUE(Testing::AwaitNetwork([&] {
        return Log.Contains(Zemra::Zarar::Components::Portix::DataDownloader::CancelledDownloadLog + Lab.EngineXml);
    }));
    EXPECT_FALSE(std::filesystem::exists(Kelvo::Application::GetPersistentDataPath() + "/Simulations/Downloads/abc"));
    TakeErrors();
}

TEST_F(AutomaticFlowTest, ASecondLaunchOfTheSameSimulationHearsEachEventOnceAndADestroyedFlowNothing) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    // Without a network both launches stop at their check, so no download adds events of its own
    // to the ones invoked by hand below.
    Kelvo::Application::SetInternetReachable(false);
    Send("Zarar.Simulation.Start", Lab.Id);
    Send("Zarar.Simulation.Start", Lab.Id);
    RunFrames(3);
    Menu::Scripts::SimulationObject& object =
        Menu::Scripts::DataAndAPI::DataController::Instance().GetSimulationObject(Lab.Name);
    Log.Clear();
    object.OnDownloadError->Invoke(Lab.EngineXml, "boom");
    // Two launches of one lab use the same object. A count of 2 would mean that the second launch
    // had subscribed again beside the first.
    EXPECT_EQ(std::ranges::count(Log.Messages(), std::string("OnDownloadError")), 1);

    Flow->GetGameObject().Destroy();
    // The frame lets the destruction take effect before the log is cleared and the messages are
    // sent.
    RunFrames(1);
    Log.Clear();
    // A living flow answers this type with a warning, so an empty list of warnings shows that the
    // destroyed one no longer listens to the bridge.
    Send("Zarar.Simulation.Fly", "away");
    object.OnDownloadError->Invoke(Lab.EngineXml, "boom");
    EXPECT_THAT(Log.Warnings(), IsEmpty());
    EXPECT_FALSE(Log.Contains("OnDownloadError"));
}

TEST_F(AutomaticFlowTest, ProgressIsShownInWholePercentRoundedToEven) {
    // The handlers are called directly, with no launch behind them. 0.125 is exactly 12.5 percent,
    // and the half goes to the even neighbour 12, where rounding half up would give 13.
    Flow->OnDownloadProgress("Engine_ABC_Lab.xml", 0.125f);
    EXPECT_EQ(Flow->GetStatusText(), "Downloading updates: 12%");
    Flow->OnDownloadProgress("Engine_ABC_Lab.xml", 1);
    EXPECT_EQ(Flow->GetStatusText(), "Downloading updates: 100%");
    Flow->OnDownloadError("Engine_ABC_Lab.xml", "The archive could not be downloaded");
    EXPECT_EQ(Flow->GetStatusText(), "Download error:\nEngine_ABC_Lab.xml");
    // An error puts the state back to NotStarted, which leaves the flow ready for another launch.
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::NotStarted);
}

TEST_F(AutomaticFlowTest, TheAutosaveQuestionIsAnsweredFromTheSimulationsFolder) {
    Testing::ExpectLogged("Checking Autosave Error! Could not parse simulation JSON.");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    const Json record = {{"id", Lab.Id}, {"engine_xml", "Engine_ABC.xml"}};
    // The same question is put twice, first as an object before the autosave exists, then as JSON
    // text after it was written. Both forms must be understood, and the answers are false and
    // true.
    Send("Zarar.Simulation.CheckAutosave", record);
    File::Write(Folder() + "autosave.xml", "<Engine/>");
    Send("Zarar.Simulation.CheckAutosave", WriteJson(record));
    EXPECT_THAT(Plugin->Sent,
                ElementsAre(HasSubstr("Ready"), R"({"type":"Zarar.Simulation.HasAutosave","parameters":[false]})",
                            R"({"type":"Zarar.Simulation.HasAutosave","parameters":[true]})"));

    // A name that leads out of the data folder is refused before any file is looked at.
    const std::size_t answers = Plugin->Sent.size();
    // The folder comes from the part after the first underscore: "Engine_ABC.xml" leads to abc,
    // while this name would lead to "..", the parent of the data folder. The host gets no answer,
    // so the count stays as it was.
    EXPECT_ANY_THROW(Send("Zarar.Simulation.CheckAutosave", Json{{"engine_xml", "Engine_.._x.xml"}}));
    EXPECT_EQ(Plugin->Sent.size(), answers);
    TakeErrors();
}

TEST_F(AutomaticFlowTest, LogMessagesAreIgnoredAndOthersWarned) {
    Send("Zarar.Simulation.Log", "anything");
    EXPECT_THAT(Log.Warnings(), IsEmpty());
    // The unknown type comes second, so that the empty list above speaks for the log message
    // alone.
    Send("Zarar.Simulation.Fly", "away");
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("Unsupported message from Zurozu app: Zarar.Simulation.Fly")));
    TakeWarnings();
}

TEST_F(AutomaticFlowTest, AnIdOutsideTheCatalogueStartsNothing) {
    Send("Zarar.Simulation.Start", "no-such-id");
    // The frames give a launch the chance to begin, so the unchanged state below means that none
    // did.
    RunFrames(3);
    EXPECT_TRUE(Log.Contains("Simulation with ID no-such-id was not found. Check that it exists for Zurozu."));
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::NotStarted);
    TakeWarnings();
}

} // namespace
