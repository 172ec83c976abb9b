/*
 * Opens a window that plays packaged animation content and turns the outcome into an exit code.
 * The content address is set and the types are registered before the scene is built; frames then
 * run until a quit is requested. A failure on the way is printed and ends with 1, without the
 * shutdown calls at the end.
 */
#include "addons/animviewer/ViewerScene.h"
#include "app/Modules.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/window/Window.h"

#include <iostream>

namespace {

constexpr std::string_view Usage = R"(Plays packaged animation scenes, interactive scenes and templates.

  quintor-animviewer [ADDRESS]

ADDRESS holds the folder "Assets" with "AssetList.txt" and "Required/AssetList.txt", one bundle name a line;
for example http://127.0.0.1:8000 or file:///home/me/content. It is the working folder when not given.
)";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A lone `--help` or `-h` exits with 0; another option, or a second argument, exits with 2.
    if (arguments.size() > 1 || (!arguments.empty() && arguments[0].starts_with("-"))) {
        std::cerr << Usage;
        return arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h") ? 0 : 2;
    }
    try {
        Kelvo::Application::SetAbsoluteUrl(arguments.empty() ? "file://" + std::filesystem::current_path().string()
                                                             : arguments[0]);
        Zemra::Zarar::Modules::RegisterTypes();
        const auto window = Make<Kelvo::Window>(Kelvo::WindowOptions{.Title = "Quintor animation viewer"});
        WebGLAnimViewer::BuildViewerScene();
        while (!Kelvo::Application::IsQuitRequested()) {
            window->RunFrame();
        }
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    // The quit is announced while the scenes still stand. Destroying them comes before the last
    // call, so that objects they alone referred to can be freed.
    Kelvo::Application::NotifyQuit();
    Kelvo::SceneManager::DestroyAll();
    FreeUnreferencedObjects();
    return Kelvo::Application::GetExitCode();
}
