#include "app/startup/StartScenes.h"

#include "app/RunOutcome.h"
#include "app/startup/Bootstrapper.h"
#include "app/startup/TestRunner.h"
#include "engine/startup/BootstrapData.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MainMenu.h"
#include "launcher/menu/MainMenuIpad.h"
#include "net/queue/FileLimits.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "playhistory/PlayHistoryLoader.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"

#include <filesystem>

namespace Zemra::Zarar::Program {
namespace {

using Helpers::Extensions::StringExtensions::IsAbsolutePath;
using Kelvo::GameObject;

struct StartState {
    ProgramOptions Options;
    Ref<Object> Owner = Make<Object>();
};

StartState& State() {
    return Global<StartState>();
}

/// The replayer follows the form of the history; one that cannot be read is left to the loader to report.
bool IsLegacyHistory(const std::string& file) {
    try {
        if (File::GetSize(file) > Components::FileLimits::MostDocumentBytes) {
            return false;
        }
        return Core::PlayHistory::PlayHistoryLoader::IsLegacy(
            *Core::PlayHistory::PlayHistoryLoader::Read(File::ReadAllText(file)));
    } catch (const std::exception&) {
        return false;
    }
}

void BuildSimulationScene(Kelvo::Scene& /*scene*/) {
    const ProgramOptions& options = State().Options;
    GameObject::Create("FatalErrorRoot");
    const bool isAutomated = !options.ReplayFile.empty();
    if (isAutomated) {
        GameObject::Create("SimulationIndex").AddComponent<TestRunner>();
        RunOutcome::NoteVerdictAwaited();
    }
    // Its settings are the scene's, so they are in place before it comes to life.
    GameObject& object = GameObject::Create("Bootstrapper");
    object.SetActive(false);
    auto& bootstrapper = object.AddComponent<Bootstrapper>();
    // A simulation that the launcher hands over lies where the launcher downloaded it.
    if (!options.SimulationFolder.empty()) {
        bootstrapper.SettingsPrefix = ToFolderUrl(options.SimulationFolder);
    }
    bootstrapper.IsAutomated = isAutomated;
    bootstrapper.IsLegacyPhMode = isAutomated && IsLegacyHistory(options.ReplayFile);
    object.SetActive(true);
}

/// Leaving a simulation that the command line started ends the program; otherwise the launcher's menu shows.
void BuildLauncherScene(Kelvo::Scene& /*scene*/) {
    if (!State().Options.SimulationFolder.empty()) {
        Kelvo::Application::Quit(Kelvo::Application::GetExitCode());
        return;
    }
    Quintor::Portix::Menu::Scripts::BuildLauncherScene();
}

/// A simulation's own start menu reads the simulation's settings where the simulation will.
void BuildStartMenuScene(bool isTablet) {
    const std::string& folder = State().Options.SimulationFolder;
    const std::string prefix = folder.empty() ? std::string() : ToFolderUrl(folder);
    if (isTablet) {
        Quintor::Portix::Menu::Scripts::BuildMainMenuIpadScene()
            .GetComponent<Components::MainMenuIpad>()
            ->SettingsPrefix = prefix;
    } else {
        Quintor::Portix::Menu::Scripts::BuildMainMenuScene().GetComponent<Components::MainMenu>()->SettingsPrefix =
            prefix;
    }
}

std::string Resolve(const std::string& prefix, const std::string& folderUrl) {
    return IsAbsolutePath(prefix) ? prefix : folderUrl + prefix;
}

void OnLoadSettings(Settings::SetupModel& model) {
    const ProgramOptions& options = State().Options;
    // A simulation that the launcher downloaded has its prefixes written for its own folder already.
    if (!options.SimulationFolder.empty()) {
        const std::string folderUrl = ToFolderUrl(options.SimulationFolder);
        model.SimulationUrlPrefix = Resolve(model.SimulationUrlPrefix, folderUrl);
        model.AssetUrlPrefix = Resolve(model.AssetUrlPrefix, folderUrl);
        if (!model.InterfaceUrlPrefix.empty()) {
            model.InterfaceUrlPrefix = Resolve(model.InterfaceUrlPrefix, folderUrl);
        }
    }
    model.IsAccessibilityMode |= options.IsAccessibility;
    model.IsBuilderMode |= options.IsBuilder;
    if (!options.ReplayFile.empty()) {
        model.IsPlayHistoryReplayMode = true;
        // The history named here is the one to play and judge, even where the server keeps others for the lab.
        while (const auto download =
                   model.Server ? model.Server->Find(Model::Enums::Api::PlayHistoryDownload) : nullptr) {
            model.Server->ServerAPI->Remove(download);
        }
        const std::string history = std::filesystem::absolute(options.ReplayFile).lexically_normal().string();
        Helpers::WWWLoaderHelper::AllowChosenFile(history);
        Settings::Setup::Default().SetPlayHistoryPath("file://" + history);
    }
}

} // namespace

std::string ToFolderUrl(const std::string& folder) {
    const std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    return "file://" + path + (path.ends_with('/') ? "" : "/");
}

void ApplyOptionsToSettings(const ProgramOptions& options) {
    State().Options = options;
    Settings::Setup::Default().OnLoadSettings +=
        {State().Owner, [](Settings::SetupModel& model) { OnLoadSettings(model); }};
}

void RegisterStartScenes(const ProgramOptions& options) {
    State().Options = options;
    Components::BootstrapData::Create("", options.IsResume);
    const Kelvo::SceneManager::SceneBuilder simulation{State().Owner,
                                                       [](Kelvo::Scene& scene) { BuildSimulationScene(scene); }};
    Kelvo::SceneManager::RegisterScene("MainSceneZurozu", simulation);
    Kelvo::SceneManager::RegisterScene("MainScene", simulation);
    Kelvo::SceneManager::RegisterScene("PortixZurozu",
                                       {State().Owner, [](Kelvo::Scene& scene) { BuildLauncherScene(scene); }});
    Kelvo::SceneManager::RegisterScene("MainMenu", {State().Owner, [](Kelvo::Scene&) { BuildStartMenuScene(false); }});
    Kelvo::SceneManager::RegisterScene("MainMenuIpad",
                                       {State().Owner, [](Kelvo::Scene&) { BuildStartMenuScene(true); }});
}

} // namespace Zemra::Zarar::Program
