/*
 * Runs the mediator's download and rewriting of settings against a loopback server and compares
 * the returned model, the files on disk and the requests received. The fixture registers the
 * settings address and an access token in the shared setup, then hands that server model to the
 * mediator. A download writes Settings.xml, which localizing then rewrites with device paths,
 * while the baseline goes to a file of its own, SavedSettings.xml. Tests set the server's reply
 * before they download.
 */
#include "content/portix/Context.h"
#include "content/portix/EnvironmentMediator.h"
#include "foundation/files/FileIoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "net/pipeline/Requesters.h"
#include "net/pipeline/Senders.h"
#include "platform/system/Application.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "support/NetworkTest.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Components::Portix;
using Settings::SetupModel;
using testing::HasSubstr, testing::Not;

/// The settings files of one simulation, fetched from a loopback server as the launcher's download does.
class EnvironmentMediatorTest : public Testing::NetworkTest {
protected:
    EnvironmentMediatorTest() {
        const Ref<Settings::ServerModel> server = Make<Settings::ServerModel>();
        // Token is empty, so the Bearer header that the tests look for can only come from
        // AccessToken.
        server->Token = "";
        server->AccessToken = "learner-token";
        const Ref<Settings::ServerAPIModel> entry = Make<Settings::ServerAPIModel>();
        entry->Id = Model::Enums::Api::SettingsXml;
        entry->Path = Server.UrlOf("/content/abc/Settings.xml");
        entry->CatchError = false;
        server->ServerAPI->Add(entry);
        // Must precede the mediator, which is given the server that the setup holds at that
        // moment.
        Settings::Setup::Default().LoadServer(&Testing::RoutineHost(), server);
        // The last argument answers ja_JP for any input while the served settings say en_US, so a
        // test can tell which of them won.
        Mediator = Make<EnvironmentMediator>(&Helpers::FileIoHelper::Default(), Settings::Setup::Default().GetServer(),
                                             Make<Core::DataLoading::Web::UwrFileRequester>(
                                                 *Make<Core::DataLoading::Web::UwrFileRequestSender>(*Routines)),
                                             &Helpers::WWWLoaderHelper::Default(),
                                             [](const std::string&) { return std::string("ja_JP"); });
    }

    std::string Folder() const { return Kelvo::Application::GetPersistentDataPath() + "/abc/"; }

    Ref<SetupModel> Download(std::optional<int> attempt = std::nullopt, std::optional<int> savePoint = std::nullopt) {
        return Await(Mediator->DownloadSettingsXml(Simulation, attempt, savePoint));
    }

    static constexpr const char* Served = R"(<Settings EngineXML="Engine_ABC_Lab.xml" Language="en_US" )"
                                          R"(SimulationUrlPrefix="https://cdn.example.org/abc/" )"
                                          R"(AssetUrlPrefix="https://cdn.example.org/abc/assets/"/>)";

    Ref<EnvironmentMediator> Mediator;
    Context Simulation{"Engine_ABC_Lab.xml", "file://" + Kelvo::Application::GetPersistentDataPath()};
};

TEST_F(EnvironmentMediatorTest, TheSettingsAskForTheSavePointOrElseTheAttemptAndTakeTheLaunchersLanguage) {
    Server.Serve("/content/abc/Settings.xml", Served);
    struct Case {
        std::optional<int> Attempt;
        std::optional<int> SavePoint;
        const char* Query;
    };
    // A save point wins over the attempt: 3 with 9 sends resumepoint=9 and no attempt at all.
    for (const Case& c :
         {Case{std::nullopt, std::nullopt, ""}, Case{3, std::nullopt, "attempt=3"}, Case{3, 9, "resumepoint=9"}}) {
        SCOPED_TRACE(c.Query);
        const Ref<SetupModel> settings = Download(c.Attempt, c.SavePoint);
        EXPECT_EQ(settings->Language, "ja_JP");
        // The server keeps the requests of earlier rounds, so the latest one is this round's.
        const std::string target = Server.RequestsTo("/content/abc/Settings.xml").back().Target;
        EXPECT_THAT(target, HasSubstr(c.Query));
        if (c.SavePoint) {
            EXPECT_THAT(target, Not(HasSubstr("attempt")));
        }
        EXPECT_EQ(Server.RequestsTo("/content/abc/Settings.xml").back().Headers.Get("Authorization"),
                  "Bearer learner-token");
    }
    // The language goes into the stored file too, not only into the returned model.
    EXPECT_THAT(File::ReadAllText(Folder() + "Settings.xml"), HasSubstr(R"(Language="ja_JP")"));
}

TEST_F(EnvironmentMediatorTest, SettingsThatCannotBeFetchedOrReadFailTheTaskAndWriteNothing) {
    // One reply fails by its status, the other arrives but its body is not well-formed XML.
    for (const Testing::LoopbackServer::Reply& reply :
         {Testing::LoopbackServer::Reply{.Status = 404, .Body = "missing"},
          Testing::LoopbackServer::Reply{.Body = "<html>a portal's login page"}}) {
        Server.On("/content/abc/Settings.xml", {reply});
        // The task is held rather than awaited through Download, so that its fault can be looked
        // at.
        const Task<Ref<SetupModel>> task = Mediator->DownloadSettingsXml(Simulation, std::nullopt, std::nullopt);
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsFaulted()) << reply.Status;
        EXPECT_FALSE(File::Exists(Folder() + "Settings.xml")) << reply.Status;
    }
}

/// The baseline of downloaded settings is only compared later, so it is written without any of the server's secrets,
/// and the settings that the lab goes on with keep them.
TEST_F(EnvironmentMediatorTest, TheBaselineOfDownloadedSettingsKeepsNoSecret) {
    Server.Serve("/content/abc/Settings.xml", Served);
    const Ref<SetupModel> settings = Download();
    // The served settings bring no server section, so one is built with a secret in each of three
    // places: two on the server and one on its entry.
    settings->Server = Make<Settings::ServerModel>();
    settings->Server->Token = "server-token";
    settings->Server->AccessToken = "access-token";
    const Ref<Settings::ServerAPIModel> entry = Make<Settings::ServerAPIModel>();
    entry->Id = Model::Enums::Api::SettingsXml;
    entry->Path = "https://api.example.org/settings";
    entry->Token = "api-token";
    settings->Server->ServerAPI->Add(entry);

    Mediator->SaveDownloadedSettingsAsSaved(Simulation, *settings);
    const std::string saved = File::ReadAllText(Folder() + "SavedSettings.xml");
    // The entry's path must still be there; otherwise the secrets could be missing merely because
    // the whole section was left out.
    EXPECT_THAT(saved, HasSubstr("https://api.example.org/settings"));
    for (const char* secret : {"server-token", "access-token", "api-token"}) {
        EXPECT_THAT(saved, Not(HasSubstr(secret))) << secret;
    }
    EXPECT_EQ(settings->Server->Token, "server-token");
    EXPECT_EQ(settings->Server->AccessToken, "access-token");
    // This is the very object in the settings' list, so tokens blanked on a shallow copy would be
    // gone here as well.
    EXPECT_EQ(entry->Token, "api-token");
}

TEST_F(EnvironmentMediatorTest, LocalPlayReadsFromTheDeviceAndKeepsHashedBundlesAndZipAddressesWhereTheyAre) {
    struct Case {
        bool IsHashed;
        const char* EngineXml;
        const char* AssetUrlPrefix;
        const char* WrittenEngineXml;
    };
    const std::string folder = Simulation.BaseSimulationFolder;
    // A plain name stays and the assets move to the device. A hashed lab keeps both its zip
    // address and the remote asset prefix. A bare lab.zip without hashing gives way to
    // Engine_ABC_Lab.xml, the name in the Context.
    for (const Case& c : {Case{false, "Engine_ABC_Lab.xml", "", "Engine_ABC_Lab.xml"},
                          Case{true, "https://cdn.example.org/abc/lab.zip", "https://cdn.example.org/abc/assets/",
                               "https://cdn.example.org/abc/lab.zip"},
                          Case{false, "lab.zip", "", "Engine_ABC_Lab.xml"}}) {
        SCOPED_TRACE(c.EngineXml);
        Server.Serve("/content/abc/Settings.xml", Text::Replace(Served, "Engine_ABC_Lab.xml", c.EngineXml));
        const Ref<SetupModel> settings = Download();
        Mediator->LocalizeSettingsXml(Simulation, c.IsHashed, *settings);
        EXPECT_EQ(settings->SimulationUrlPrefix, folder);
        EXPECT_EQ(settings->InterfaceUrlPrefix, folder + "Interface");
        EXPECT_EQ(settings->AssetUrlPrefix, *c.AssetUrlPrefix ? std::string(c.AssetUrlPrefix) : folder + "Assets");
        EXPECT_EQ(settings->EngineXML, c.WrittenEngineXml);
        EXPECT_EQ(settings->CameraMode, Model::Enums::CameraModes::OculusRift);
        const std::string written = File::ReadAllText(Folder() + "Settings.xml");
        EXPECT_THAT(written, HasSubstr(R"(SimulationUrlPrefix=")" + folder + "\""));
        // The token in the shared setup must not reach the written file.
        EXPECT_THAT(written, Not(HasSubstr("learner-token")));
    }
}

TEST_F(EnvironmentMediatorTest, TheEngineDocumentIsKeptUnderItsLastNameAndAnAddressCarriesTheSettingsHeaders) {
    const std::string document = R"(<Engine XmlVersion="85"/>)";
    Server.Serve("/content/abc/Engine_ABC_Lab.xml", document);
    Server.Serve("/elsewhere/Engine_ABC_Other.xml", document);
    const std::string base = "file://" + Kelvo::Application::GetPersistentDataPath();
    // Engine documents go to Simulations, not to the abc folder that holds the settings.
    const std::string simulations = Kelvo::Application::GetPersistentDataPath() + "/Simulations/";

    // A bare name gets the .xml ending and is fetched below the third argument, here as
    // /content/abc/Engine_ABC_Lab.xml, without the token.
    Await(Mediator->LoadEngineXml(base, "Engine_ABC_Lab", Server.UrlOf("/content/abc")));
    EXPECT_EQ(File::ReadAllText(simulations + "Engine_ABC_Lab.xml"), document);
    EXPECT_EQ(Server.RequestsTo("/content/abc/Engine_ABC_Lab.xml").back().Headers.Get("Authorization"), "");

    // A full address is fetched as it is, so the third argument plays no part, and only its last
    // segment names the stored file. This route sends the settings' Authorization header.
    Await(Mediator->LoadEngineXml(base, Server.UrlOf("/elsewhere/Engine_ABC_Other.xml"), "unused"));
    EXPECT_EQ(File::ReadAllText(simulations + "Engine_ABC_Other.xml"), document);
    EXPECT_EQ(Server.RequestsTo("/elsewhere/Engine_ABC_Other.xml").back().Headers.Get("Authorization"),
              "Bearer learner-token");
}

} // namespace
