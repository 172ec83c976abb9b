/*
 * Builds a small simulation on disk and drives the program through it inside the test's own
 * process. A test writes the folder first, then prepares the program for it, then starts the
 * simulation and finally leaves it. Starting and leaving both request a scene change and then run
 * frames by hand until the change shows, and throw if it does not.
 */
#include "LeastSimulation.h"

#include "app/Modules.h"
#include "app/startup/Bootstrapper.h"
#include "app/startup/StartScenes.h"
#include "engine/startup/BootstrapData.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/File.h"
#include "net/http/WebRequest.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Testing {

using namespace Zemra::Zarar;

namespace {

const std::filesystem::path LeastFixture = QUINTOR_SOURCE_DIR "/tests/app/fixtures/least";

// The old folder goes first because a recursive copy without an overwrite option fails on files
// that exist, and so that nothing an earlier run wrote there, such as an autosave, is left over.
void CopyLeastSimulation(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(LeastFixture, folder, std::filesystem::copy_options::recursive);
}

/// Packs the bundles that lie in the folder's "bundles", each in a folder of its own, and takes them away.
void PackBundles(const std::filesystem::path& folder) {
    const std::filesystem::path bundles = folder / "bundles";
    const std::string pack = "'" QUINTOR_BUILD_DIR "/bin/quintor-pack' '" + bundles.string() + "' '" +
                             (folder / "Android/AssetBundles").string() + "' > /dev/null 2>&1";
    // The packer's output is discarded, so a nonzero status is the only sign of failure; the
    // unpacked bundles then stay in place.
    if (std::system(pack.c_str()) != 0) {
        throw InvalidOperationException("The bundles of the least simulation could not be packed.");
    }
    std::filesystem::remove_all(bundles);
}

} // namespace

void WriteLeastSimulation(const std::filesystem::path& folder) {
    CopyLeastSimulation(folder);
    PackBundles(folder);
}

void WriteLeastSimulation(const std::filesystem::path& folder, std::string_view document, std::string_view scene) {
    CopyLeastSimulation(folder);
    // Both files must be written after the copy, which would wipe them, and before the packing,
    // which reads the glTF and then deletes its folder.
    File::Write((folder / "Engine_ABC_Title.xml").string(), document);
    File::Write((folder / "bundles/Lab/Lab.gltf").string(), scene);
    PackBundles(folder);
}

void PrepareProgram(const std::filesystem::path& folder, bool isResume) {
    Kelvo::Application::SetHeadless(true);
    Modules::RegisterTypes();
    Ministrapper::SetMapperFactory(
        [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
    Program::ProgramOptions options;
    options.SimulationFolder = folder.string();
    options.IsResume = isResume;
    Program::ApplyOptionsToSettings(options);
    Program::RegisterStartScenes(options);
}

bool RunProgramUntil(const std::function<bool()>& condition) {
    // 3000 frames of 0.02 seconds make 60 simulated seconds. The condition is tested before each
    // frame, so one that already holds runs none, and once more after the last.
    for (int frame = 0; frame < 3000; ++frame) {
        if (condition()) {
            return true;
        }
        Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(1));
        Kelvo::Loop::RunFrame(0.02);
    }
    return condition();
}

ViewModels::Engine& StartSimulation(bool isResume) {
    Components::BootstrapData::Create("", isResume);
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    if (!RunProgramUntil([] {
            // The order matters: the default engine is asked for its state only once there is one.
            return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive() &&
                   Kelvo::GameObject::Find("JavaScriptDispatcher");
        })) {
        throw InvalidOperationException("The simulation did not start.");
    }
    return ViewModels::Engine::GetDefault();
}

void LeaveSimulation() {
    Bootstrapper::GetDefault()->ReturnToMainMenu();
    if (!RunProgramUntil(
            [] { return !ViewModels::Engine::HasDefault() && Kelvo::SceneManager::GetSceneByName("PortixZurozu"); })) {
        throw InvalidOperationException("The simulation was not left.");
    }
    // The menu scene can be there while the reloader still is, hence a second wait before
    // unreferenced objects are freed.
    RunProgramUntil([] { return Kelvo::GameObject::Find("Reloader") == nullptr; });
    FreeUnreferencedObjects();
}

} // namespace Testing
