#include "LeastSimulation.h"
#include "engine/managers/MessageDialog.h"
#include "engine/startup/BootstrapData.h"
#include "kit/io/File.h"
#include "net/errors/FatalError.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "settings/SettingsCredentials.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"

#include <filesystem>

namespace {

using namespace Zemra::Zarar;
using testing::HasSubstr;
using ViewModels::Engine;

/// Settings of a lab with a web back end, as the launcher leaves them in the lab's folder: its tokens went to the
/// credential store. Nothing answers at that address.
const std::string ServerSettings = R"(<?xml version="1.0" encoding="utf-8"?>
<Settings EngineXML="Engine_ABC_Title.xml" Language="en_US">
  <Server Url="http://127.0.0.1:9/">
    <ServerAPI Id="GameProgress" Path="progress"/>
    <ServerAPI Id="SaveGame" Path="http://127.0.0.1:9/save"/>
  </Server>
</Settings>
)";

using Testing::RunProgramUntil;

class OfflineStartTest : public ::testing::Test {
public:
    void SetUp() override {
        Testing::WriteLeastSimulation(Folder);
        File::Write((Folder / "Settings.xml").string(), ServerSettings);
        Testing::PrepareProgram(Folder);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    /// What the launcher keeps of a lab that it downloaded, in the data folder under the lab's code.
    static void KeepAsDownloaded() {
        File::Write(Kelvo::Application::GetPersistentDataPath() + "/abc/SavedSettings.xml", ServerSettings);
    }

    /// Starts the lab from its folder, as the command line does, and waits until its settings are read.
    static void Start() {
        Components::BootstrapData::Create("", false);
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunProgramUntil(
            [] { return Settings::Setup::Default().IsLoaded() || Components::FatalError::HasDefault(); }));
    }

    const std::filesystem::path Folder = Testing::TempFolder() / "abc";
};

/// Without a keyring the tokens that the launcher stored for a lab last for the run that downloaded it. A later run
/// of the lab plays it offline and says so on the screen, where it stopped at the start for want of a token that the
/// author was told to write into the settings.
TEST_F(OfflineStartTest, ADownloadedLabWhoseSignInWasNotKeptPlaysOfflineAndSaysWhy) {
    KeepAsDownloaded();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    const Settings::ServerModel& server = *Settings::Setup::Default().GetModel().Server;
    EXPECT_TRUE(server.IsOffline);
    EXPECT_EQ(server.ServerAPI->GetCount(), 0) << "a call to the web would wait on a server it cannot sign in to";
    ASSERT_TRUE(RunProgramUntil([] { return Engine::HasDefault() && Engine::GetDefault().IsInitialized(); }));
    RunProgramUntil([] { return Engine::GetDefault().GetMessageDialog()->IsVisible(); });
    const Ptr<Interfaces::IMessageDialog> dialog = Engine::GetDefault().GetMessageDialog();
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetTitle(), "This lab plays offline");
    EXPECT_THAT(dialog->GetText(), HasSubstr("This computer has no keyring"));
    EXPECT_FALSE(Components::FatalError::HasDefault());
}

/// A lab that the launcher never downloaded and that names no token is still the author's to mend.
TEST_F(OfflineStartTest, ALabThatWasNotDownloadedAndNamesNoTokenSaysSo) {
    Testing::ExpectLogged("Token is empty. Please specify a Token for Server in Settings.xml.");
    Testing::ExpectLogged("FATAL ERROR: The settings could not be loaded");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Components::FatalError::HasDefault());
    EXPECT_THAT(Components::FatalError::GetDefault()->ErrorDesc, HasSubstr("Token is empty"));
}

/// The tokens that the launcher stored in this run are found by the lab's own code when it starts from its folder,
/// where they were looked for under no name, and it plays with its web back end.
TEST_F(OfflineStartTest, ADownloadedLabWhoseSignInWasKeptFindsItByItsOwnCode) {
    KeepAsDownloaded();
    Settings::SetupModel withToken;
    withToken.Server = Make<Settings::ServerModel>();
    withToken.Server->Token = "t";
    Settings::SettingsCredentials::MoveToStore(withToken, "ABC");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Settings::Setup::Default().IsLoaded());
    EXPECT_FALSE(Settings::Setup::Default().GetModel().Server->IsOffline);
    EXPECT_EQ(Settings::Setup::Default().GetModel().Server->Token, "t");
    EXPECT_FALSE(Settings::Setup::Default().GetOfflineNotice());
}

} // namespace
