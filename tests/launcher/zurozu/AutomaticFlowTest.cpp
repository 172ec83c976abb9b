#include "core/IoCContainer.h"
#include "engine/startup/BootstrapData.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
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
    void OnKelvoMessage(const std::string& message) override { Sent.push_back(message); }
    std::vector<std::string> Sent;
};

/// The headless launcher of an Android host, with the host's plug-in noting what it is told.
class AutomaticFlowTest : public Testing::NetworkTest {
protected:
    AutomaticFlowTest() {
        Zemra::Zarar::Core::IoCContainer::GetGlobalInstance()
            ->RegisterInstanceFor<Zemra::Zarar::Interfaces::ICoroutineManager>()
            .To(Routines);
        Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::Android);
        Kelvo::Application::SetInternetReachable(true);
        ZurozuAppMessageManager::SetHostPlugin(Plugin);
        Api.AddAccount("demo@example.org", "demo-password");
        Api.AddSimulation(Lab);

        LauncherSettings settings;
        settings.DefaultBaseUrl = Api.BaseUrl();
        settings.DefaultAltBaseUrl = Api.BaseUrl();
        settings.UserName = "demo@example.org";
        settings.Password = "demo-password";
        Json row = {{"id", Lab.Id},
                    {"name", Lab.Name},
                    {"engine_xml", Lab.EngineXml},
                    {"settings_xml", Api.SettingsUrl(Lab)},
                    {"translation_whitelist", Json::array({{{"name", ""}, {"code", "en_US,ja_JP"}}})}};
        settings.CatalogueJson = WriteJson(Json::array({row}));
        LauncherSettings::Set(settings);

        Kelvo::SceneManager::RegisterScene(AutomaticFlow::SimulationScene,
                                           {Testing::Owner(), [this](Kelvo::Scene&) { ++SimulationScenesLoaded; }});
        Bridge = &Kelvo::GameObject::Create("Bridge").AddComponent<ZurozuAppMessageManager>();
        Kelvo::GameObject& root = Kelvo::GameObject::Create("Portix");
        root.AddComponent<Menu::Scripts::PortixScene>();
        Flow = &root.AddComponent<AutomaticFlow>();
        RunFrames(1);
    }

    void Send(const std::string& type, Json parameter) {
        Bridge->ZurozuAppMessage(WriteJson({{"type", type}, {"parameters", Json::array({std::move(parameter)})}}));
    }

    std::string Folder() const { return Kelvo::Application::GetPersistentDataPath() + "/abc/"; }

    Testing::WebApiStandIn Api{Server};
    Testing::WebApiStandIn::Lab Lab = Testing::WebApiStandIn::SmallLab("ABC");
    std::shared_ptr<HostPlugin> Plugin = std::make_shared<HostPlugin>();
    Ptr<ZurozuAppMessageManager> Bridge;
    Ptr<AutomaticFlow> Flow;
    int SimulationScenesLoaded = 0;
};

TEST_F(AutomaticFlowTest, SignsInWithTheDemoAccountAndTellsTheHostItIsReady) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    EXPECT_THAT(Plugin->Sent, ElementsAre(R"({"type":"Zarar.Loading.Ready","parameters":[]})"));
    EXPECT_EQ(Menu::Scripts::DataAndAPI::DataController::Instance().AllSimulationsArr.size(), 1u);
    // The demo sign-in looks up no region.
    EXPECT_THAT(Server.RequestsTo("/api/user/login/"), testing::SizeIs(1));
    EXPECT_FALSE(Log.Contains("demo-password"));
    EXPECT_FALSE(Log.Contains(Testing::WebApiStandIn::Token));
}

TEST_F(AutomaticFlowTest, AResumeDownloadsWritesTheStandardCameraAndStartsTheSimulation) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    std::vector<std::string> statuses;
    Send("Zarar.Simulation.Resume", Lab.Id);
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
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
    EXPECT_TRUE(handOver.IsResume);
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::Completed);
}

TEST_F(AutomaticFlowTest, ProgressIsShownInWholePercentRoundedToEven) {
    Flow->OnDownloadProgress("Engine_ABC_Lab.xml", 0.125f);
    EXPECT_EQ(Flow->GetStatusText(), "Downloading updates: 12%");
    Flow->OnDownloadProgress("Engine_ABC_Lab.xml", 1);
    EXPECT_EQ(Flow->GetStatusText(), "Downloading updates: 100%");
    Flow->OnDownloadError("Engine_ABC_Lab.xml", "The archive could not be downloaded");
    EXPECT_EQ(Flow->GetStatusText(), "Download error:\nThe archive could not be downloaded");
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::NotStarted);
}

TEST_F(AutomaticFlowTest, TheAutosaveQuestionIsAnsweredFromTheSimulationsFolder) {
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Plugin->Sent.empty(); }));
    const Json record = {{"id", Lab.Id}, {"engine_xml", "Engine_ABC.xml"}};
    Send("Zarar.Simulation.CheckAutosave", record);
    File::Write(Folder() + "autosave.xml", "<Engine/>");
    Send("Zarar.Simulation.CheckAutosave", WriteJson(record));
    EXPECT_THAT(Plugin->Sent,
                ElementsAre(HasSubstr("Ready"), R"({"type":"Zarar.Simulation.HasAutosave","parameters":[false]})",
                            R"({"type":"Zarar.Simulation.HasAutosave","parameters":[true]})"));

    // A name that leads out of the data folder is refused before any file is looked at.
    const std::size_t answers = Plugin->Sent.size();
    EXPECT_ANY_THROW(Send("Zarar.Simulation.CheckAutosave", Json{{"engine_xml", "Engine_.._x.xml"}}));
    EXPECT_EQ(Plugin->Sent.size(), answers);
    TakeErrors();
}

TEST_F(AutomaticFlowTest, LogMessagesAreIgnoredAndOthersWarned) {
    Send("Zarar.Simulation.Log", "anything");
    EXPECT_THAT(Log.Warnings(), IsEmpty());
    Send("Zarar.Simulation.Fly", "away");
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("Unsupported message from Zurozu app: Zarar.Simulation.Fly")));
    TakeWarnings();
}

TEST_F(AutomaticFlowTest, AnIdOutsideTheCatalogueStartsNothing) {
    Send("Zarar.Simulation.Start", "no-such-id");
    RunFrames(3);
    EXPECT_TRUE(Log.Contains("Simulation with ID no-such-id was not found. Check that it exists for Zurozu."));
    EXPECT_EQ(Flow->GetDownloadState(), AutomaticFlow::DownloadState::NotStarted);
    TakeWarnings();
}

} // namespace
