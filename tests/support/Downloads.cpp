#include "support/Downloads.h"

#include "core/IoCContainer.h"
#include "kit/io/File.h"
#include "net/errors/FatalError.h"
#include "net/http/WebRequest.h"
#include "net/queue/LoadController.h"
#include "support/SceneTest.h"

#include <chrono>

namespace Testing {
namespace {

using namespace Zemra::Zarar;

class Host : public Kelvo::Component {
    PLAIN_OBJECT(Host, Kelvo::Component)
};

struct CurrentHost {
    Weak<Host> Component;
};

} // namespace

Kelvo::Component& RoutineHost() {
    Weak<Host>& host = Global<CurrentHost>().Component;
    if (!host) {
        host = Kelvo::GameObject::Create("RoutineHost").AddComponent<Host>();
        host->GetGameObject().KeepAcrossSceneLoads();
    }
    return *host;
}

ILoadController& DownloadQueue() {
    Core::IoCContainer::SetGlobalInstance(*Make<Core::IoCContainer>());
    Core::IoCContainer& registry = *Core::IoCContainer::GetGlobalInstance();
    if (!registry.GetContainerFor<ILoadController>()) {
        const auto start = [](const Routine& routine) { RoutineHost().StartRoutine(routine); };
        registry.RegisterInstanceFor<ILoadController>().To(Make<Components::LoadController>(start));
    }
    return Components::LoadController::GetRegistered();
}

std::string WriteTempFile(std::string_view name, ByteView content) {
    const std::string path = TempFolder() / name;
    File::Write(path, content);
    return "file://" + path;
}

Settings::Setup& LoadSetupDocument(std::string text) {
    Settings::Setup& setup = Settings::Setup::Default();
    setup.Destroy();
    setup.SetOverriddenSettings(std::move(text));
    RoutineHost().StartRoutine(setup.LoadSettings(RoutineHost(), "", DownloadQueue(), ""));
    if (!setup.IsLoaded()) {
        const Ptr<Components::FatalError> screen = Components::FatalError::GetDefault();
        throw InvalidOperationException("The settings were refused. {0}", screen ? screen->ErrorDesc : "");
    }
    return setup;
}

Settings::Setup& LoadSetup(std::string_view attributes) {
    return LoadSetupDocument(Format(R"(<Settings {0}><Server IsOffline="true"/></Settings>)", attributes));
}

bool AwaitNetwork(const std::function<bool()>& condition) {
    constexpr int MaxIdleFrames = 1000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int idleFrames = 0; !condition(); SceneTest::RunFrames()) {
        idleFrames = Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5)) ? 0 : idleFrames + 1;
        if (idleFrames > MaxIdleFrames || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
    }
    return true;
}

} // namespace Testing
