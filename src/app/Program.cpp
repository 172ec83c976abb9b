#include "app/Program.h"

#include "app/Modules.h"
#include "app/RunOutcome.h"
#include "app/startup/StartScenes.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/threading/BackgroundTask.h"
#include "launcher/api/LauncherSettings.h"
#include "net/errors/FatalError.h"
#include "net/http/WebRequest.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/QuitSignals.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLibrary.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <unistd.h>

namespace Zemra::Zarar::Program {
namespace {

namespace Application = Kelvo::Application;

/// A headless frame lasts this long in scaled time, however fast the machine runs it.
constexpr double HeadlessFrameSeconds = 0.02;

void PrepareProcess(const ProgramOptions& options) {
    Application::SetHeadless(options.IsHeadless);
    // Nothing is drawn without a screen.
    Application::SetDrawn(!options.IsHeadless);
    // Whether the folder can be used is told where the learner sees it: on the error screen of the window.
    if (!options.DataDirectory.empty()) {
        Application::SetPersistentDataPath(std::filesystem::absolute(options.DataDirectory).string());
    }
    Modules::RegisterTypes();
    Ministrapper::SetMapperFactory(
        [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
    ApplyOptionsToSettings(options);
    RegisterStartScenes(options);
}

constexpr std::string_view UnusableDataFolder = "The data folder cannot be used";

/// Why the folder that keeps the saves, downloads and caches of every lab cannot keep them, if it cannot: it is made
/// where it is missing, and must take a file.
std::optional<std::string> FindDataFolderFault() {
    const std::filesystem::path folder = Application::GetPersistentDataPath();
    const auto fault = [&folder](const std::string& reason) {
        return Format("Quintor keeps the saves, downloads and caches of its labs in {0}, but {1}. Mend it, or give "
                      "--data-dir a folder that can be written.",
                      folder.string(), reason);
    };
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
        return fault("it is a file, not a folder");
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fault("it cannot be made: " + error.message());
    }
    const std::filesystem::path probe = folder / Format(".quintor-writes-{0}", static_cast<int>(::getpid()));
    std::FILE* file = std::fopen(probe.c_str(), "w");
    const int opened = errno;
    const bool isWritten = file && std::fputc('.', file) != EOF && std::fclose(file) == 0;
    if (file && !isWritten) {
        std::filesystem::remove(probe, error);
        return fault("nothing can be written in it");
    }
    if (!file) {
        return fault("nothing can be written in it: " + std::generic_category().message(opened));
    }
    std::filesystem::remove(probe, error);
    return std::nullopt;
}

/// The scene that the program opens: the simulation of the command line, or else the launcher.
std::string_view GetFirstScene(const ProgramOptions& options) {
    return options.SimulationFolder.empty() ? "PortixZurozu" : "MainSceneZurozu";
}

/// Without a web API to sign in to, the launcher has nothing to show; the user learns how to give it one.
std::optional<std::string> FindMissingLauncherSetting(const ProgramOptions& options) {
    if (!options.SimulationFolder.empty()) {
        return std::nullopt;
    }
    const Quintor::Portix::LauncherSettings& settings = Quintor::Portix::LauncherSettings::Load();
    if (settings.IsConfigured()) {
        return std::nullopt;
    }
    return "No launcher server is configured. Write " + Application::GetPersistentDataPath() + "/" +
           Quintor::Portix::LauncherSettings::FileName +
           " with the web API's address, for example {\"DefaultBaseUrl\": \"https://learn.example.org/\"}, or give "
           "the folder of a simulation's Settings.xml to play it directly. \"make run-launcher\" tries the launcher "
           "against a local stand-in server.\n";
}

int RunHeadless(const ProgramOptions& options) {
    RunOutcome outcome;
    Kelvo::SceneManager::LoadSceneAsync(GetFirstScene(options));
    while (!Application::IsQuitRequested() && Kelvo::QuitSignals::GetCaught() == 0) {
        // Transfers run on their own threads; a short wait keeps the clock from racing past them.
        Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(1));
        Kelvo::Loop::RunFrame(HeadlessFrameSeconds);
        // Nobody is there to press Retry.
        if (outcome.Watch()) {
            break;
        }
    }
    return outcome.Finish();
}

/// Opens the first scene, or, while the launcher has no server to talk to or its settings cannot be read, tells the
/// user why on the error screen; Retry reads the settings again.
void StartFirstScene(const ProgramOptions& options, const Ref<Kelvo::Window>& window) {
    const Callback retry = {window, [&options, &window] { StartFirstScene(options, window); }};
    if (const std::optional<std::string> fault = FindDataFolderFault()) {
        Components::FatalError::Raise(std::string(UnusableDataFolder), *fault, retry);
        return;
    }
    std::optional<std::string> missing;
    try {
        missing = FindMissingLauncherSetting(options);
    } catch (const Exception& failure) {
        Components::FatalError::Raise("The launcher settings could not be read", failure.GetMessage(), retry);
        return;
    }
    if (missing) {
        Components::FatalError::Raise("No launcher server", *missing, retry);
        return;
    }
    Kelvo::SceneManager::LoadSceneAsync(GetFirstScene(options));
}

int RunInWindow(const ProgramOptions& options) {
    // A desktop asks a window to close by SIGINT and SIGTERM, also one that comes before the window is open; SIGHUP,
    // which a terminal that closes sends, stops the run as in a headless one.
    Kelvo::QuitSignals::TakeAsAClose({SIGINT, SIGTERM});
    const auto window = Make<Kelvo::Window>(Kelvo::WindowOptions{.Title = "Quintor"});
    // Without a sound device the lab still runs: sounds then keep their time silently.
    if (!Kelvo::AudioDevice::Open()) {
        std::cerr << "No sound device: the lab plays without sound.\n";
    }
    const Finally closeSound(Kelvo::AudioDevice::Close);
    // A learner at a desktop stays signed in from one run to the next; a headless run leaves the keyring alone.
    Kelvo::CredentialStore::UseKeyring();
    StartFirstScene(options, window);
    RunOutcome outcome;
    while (!Application::IsQuitRequested() && Kelvo::QuitSignals::GetCaught() == 0) {
        window->RunFrame();
        outcome.Watch();
    }
    return outcome.Finish();
}

} // namespace

int Run(const ProgramOptions& options) {
    int exitCode = 1;
    // Every run opens a window or decodes pictures; the libraries for both load while the run sets itself up.
    Kelvo::WindowLibrary::LoadAhead();
    try {
        PrepareProcess(options);
        const std::optional<std::string> fault = options.IsHeadless ? FindDataFolderFault() : std::nullopt;
        if (fault) {
            std::cerr << UnusableDataFolder << "\n" << *fault << "\n";
        } else if (const auto missing = options.IsHeadless ? FindMissingLauncherSetting(options) : std::nullopt) {
            std::cerr << *missing;
            exitCode = 2;
        } else {
            exitCode = options.IsHeadless ? RunHeadless(options) : RunInWindow(options);
        }
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        exitCode = 1;
    }
    Application::NotifyQuit();
    Kelvo::SceneManager::DestroyAll();
    FreeUnreferencedObjects();
    Components::Threading::BackgroundTask::ShutdownWorkers();
    return exitCode;
}

} // namespace Zemra::Zarar::Program
