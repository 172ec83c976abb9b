/*
 * Sets up what the process needs before an engine can run, and keeps it in one global state that
 * the static accessors read. Creating the component runs Initialize, which builds the dispatchers,
 * the type registry, the coroutine manager and the download queue in that order. Afterwards each
 * loaded scene renews the queue's link to this component and takes over the document name from the
 * launcher's hand-over. Fixed steps drive the coroutine manager.
 */
#include "engine/startup/Ministrapper.h"

#include "content/portix/AssetDownloader.h"
#include "core/IoCContainer.h"
#include "core/attached/PersistentAttachedProperties.h"
#include "engine/startup/BootstrapData.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/host/External.h"
#include "foundation/logging/LogHandlers.h"
#include "foundation/scene/ReloadSurvivors.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/DeferredCallDispatcher.h"
#include "foundation/scheduling/SetTimeoutDispatcher.h"
#include "foundation/threading/BackgroundTask.h"
#include "foundation/threading/KelvoThreadDispatcher.h"
#include "kit/text/Text.h"
#include "net/queue/LoadController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar {
namespace {

// Owns the services, but refers to the component weakly: its game object decides how long that
// lives.
struct ProcessBootstrap {
    Ministrapper::MapperFactory MapperFactory;
    Weak<Ministrapper> Default;
    Ref<Interfaces::ILoadController> LoadController;
    Ref<Core::IoCContainer> IoCContainer;
    std::unique_ptr<Core::IIoCMapper> IoCMapper;
    Ref<Core::CoroutineManager> CoroutineManager;
    bool IsInitialized = false;
    bool UpdateCoroutineManager = false;
};

ProcessBootstrap& State() {
    return Global<ProcessBootstrap>();
}

} // namespace

void Ministrapper::Describe(TypeBuilder<Ministrapper>& type) {
    type.Field("EngineXmlName", &Ministrapper::EngineXmlName);
}

// Has to be called before the component is created, since InitializeIoC reads the factory just
// once, during start-up.
void Ministrapper::SetMapperFactory(MapperFactory factory) {
    State().MapperFactory = std::move(factory);
}

Ptr<Ministrapper> Ministrapper::GetDefault() {
    return State().Default;
}

bool Ministrapper::IsInitialized() {
    return State().IsInitialized;
}

Ptr<Interfaces::ILoadController> Ministrapper::GetLoadController() {
    return State().LoadController;
}

// Null lets go of the queue held here; PrepareLoader then makes a new one when the next scene
// loads.
void Ministrapper::SetLoadController(Ptr<Interfaces::ILoadController> loadController) {
    State().LoadController = loadController;
}

Ptr<Core::IoCContainer> Ministrapper::GetIoCContainer() {
    return State().IoCContainer;
}

Ptr<Core::IIoCMapper> Ministrapper::GetIoCMapper() {
    return State().IoCMapper.get();
}

Ptr<Interfaces::ICoroutineManager> Ministrapper::GetCoroutineManager() {
    return State().CoroutineManager;
}

bool Ministrapper::GetUpdateCoroutineManager() {
    return State().UpdateCoroutineManager;
}

void Ministrapper::SetUpdateCoroutineManager(bool value) {
    State().UpdateCoroutineManager = value;
}

void Ministrapper::OnCreate() {
    Initialize();
}

void Ministrapper::OnEnable() {
    Kelvo::SceneManager::SceneLoaded() += {this, &Ministrapper::OnSceneLoaded};
}

void Ministrapper::OnDisable() {
    Kelvo::SceneManager::SceneLoaded() -= {this, &Ministrapper::OnSceneLoaded};
}

void Ministrapper::OnFixedUpdate() {
    // The flag lets other code halt the coroutines that this manager runs without taking the
    // manager away.
    if (State().UpdateCoroutineManager && State().CoroutineManager) {
        State().CoroutineManager->Update(Kelvo::Time::GetFixedDeltaTime());
    }
}

void Ministrapper::OnSceneLoaded(Kelvo::Scene& scene, Kelvo::LoadSceneMode /*mode*/) {
    PrepareLoader();
    // Matches any part of the name in any case, so "PortixZurozu" counts. Other scenes leave the
    // flag as it was; they do not clear it.
    if (Text::ContainsIgnoreCase(scene.GetName(), "portix")) {
        State().UpdateCoroutineManager = true;
    }
    // Without a hand-over the name from before stays.
    if (const auto data = Components::BootstrapData::Find()) {
        EngineXmlName = data->EngineXmlName;
    }
}

void Ministrapper::Initialize() {
    State().Default = this;
    GetGameObject().KeepAcrossSceneLoads();
    // Two separate protections: the line above keeps the object through scene loads, this one
    // keeps the reloader from destroying it.
    ReloadSurvivors::Add(GetGameObject());
    Helpers::KelvoHelper::SetIsKelvoAvailable(true);
    State().UpdateCoroutineManager = true;
    Helpers::StacktraceOptionSetter::SetBasedOnPlatform();

    Builder::Components::SetTimeoutDispatcher::Create(GetGameObject());
    Core::DeferredCallManagement::DeferredCallDispatcher::Create(GetGameObject());
    // Deferred calls must go on running after a reload, as the timeouts do.
    for (const auto child : GetGameObject().GetTransform().GetChildren()) {
        // Registering the parent does not cover its children, so this child needs an entry of its
        // own.
        if (child->GetName() == "DeferredCallDispatcher") {
            ReloadSurvivors::Add(child->GetGameObject());
        }
    }

    // Comes before PrepareLoader, which uses the container without testing it.
    InitializeIoC();
    Core::AttachedPropertyStorages::PersistentAttachedProperties::Initialize();
    PrepareLoader();
    Helpers::External::SetCaller(Make<Helpers::External::ExternalCaller>());
    Helpers::External::Simulation::CheckBrowserVersion();
    Components::Threading::BackgroundTask::InitWorkers(Components::Threading::KelvoThreadDispatcher::DefaultInstance(),
                                                       Components::Threading::BackgroundTask::GetDefaultWorkerCount());
    Components::Portix::PortixUwrCache::Initialize();
    // Set last, so that a start-up step that throws leaves it false.
    State().IsInitialized = true;
}

void Ministrapper::InitializeIoC() {
    ProcessBootstrap& state = State();
    state.IoCContainer = Make<Core::IoCContainer>();
    // Without a factory there is no mapper, and the container starts out with no mappings from
    // here.
    state.IoCMapper = state.MapperFactory ? state.MapperFactory(*state.IoCContainer) : nullptr;
    state.CoroutineManager = Make<Core::CoroutineManager>(true);
    Core::CoroutineManager::SetNativeHost(this);
    if (state.IoCMapper) {
        // Registered ahead of the mappings, so that they can already count on the coroutine
        // manager.
        state.IoCMapper->RegisterCoroutineManager(*state.CoroutineManager);
        state.IoCMapper->MapInjections();
    }
    // A global container that is already set stays in place; this one is then reached through
    // GetIoCContainer alone.
    if (!Core::IoCContainer::GetGlobalInstance()) {
        Core::IoCContainer::SetGlobalInstance(*state.IoCContainer);
    }
}

void Ministrapper::PrepareLoader() {
    const Interfaces::ILoadController::RoutineStarter starter{
        this, [this](Routine routine) { StartRoutine(std::move(routine)); }};
    ProcessBootstrap& state = State();
    if (state.LoadController) {
        // An existing queue is kept with its contents and only told to start its routines on this
        // component.
        state.LoadController->SetStartCoroutine(starter);
    } else {
        state.LoadController = Make<Components::LoadController>(starter);
    }
    // Registers a queue only where the container has none. After SetLoadController(nullptr) the
    // container therefore keeps its earlier queue while the state holds a new one, and whoever
    // stops or clears the queue has to reach both.
    if (!state.IoCContainer->GetInstance<Interfaces::ILoadController>()) {
        state.IoCContainer->RegisterInstanceFor<Interfaces::ILoadController>().To(state.LoadController);
    }
}

} // namespace Zemra::Zarar
