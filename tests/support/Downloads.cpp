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
    // The wait gives up once nothing has gone over the network for a thousand frames and five seconds both: frames
    // without a transfer take no time to wait for, so on a busy machine a thousand of them may pass while the
    // stand-in server or a frame's own work is still on its way.
    constexpr int MaxIdleFrames = 1000;
    constexpr auto MaxIdleTime = std::chrono::seconds(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto lastActivity = std::chrono::steady_clock::now();
    for (int idleFrames = 0; !condition(); SceneTest::RunFrames()) {
        if (Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5))) {
            idleFrames = 0;
            lastActivity = std::chrono::steady_clock::now();
        } else {
            ++idleFrames;
        }
        const auto now = std::chrono::steady_clock::now();
        if ((idleFrames > MaxIdleFrames && now - lastActivity > MaxIdleTime) || now > deadline) {
            return false;
        }
    }
    return true;
}

} // namespace Testing
