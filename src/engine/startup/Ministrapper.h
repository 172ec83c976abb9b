#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Zemra::Zarar::Interfaces {
class ICoroutineManager;
class ILoadController;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// Fills a type registry with the program's mappings; the program gives the process bootstrap its own.
class IIoCMapper {
public:
    virtual ~IIoCMapper() = default;

    virtual void RegisterCoroutineManager(Interfaces::ICoroutineManager& coroutineManager) = 0;
    /// Once, after `RegisterCoroutineManager`.
    virtual void MapInjections() = 0;
};

} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar {

/// What every later scene of the process shares: the type registry with its mappings, a routine manager, the
/// download queue, the dispatchers and the worker threads. It is made once, survives every scene load and every
/// engine reload, and steps its routine manager until an engine takes over.
class Ministrapper : public Kelvo::Component {
    OBJECT(Ministrapper, Kelvo::Component)

public:
    using MapperFactory = std::function<std::unique_ptr<Core::IIoCMapper>(Core::IoCContainer&)>;

    /// Set by the program before the first bootstrap is made; without one the registry stays empty.
    static void SetMapperFactory(MapperFactory factory);

    static Ptr<Ministrapper> GetDefault();
    static bool IsInitialized();
    /// None after an engine reload until the next scene load.
    static Ptr<Interfaces::ILoadController> GetLoadController();
    static void SetLoadController(Ptr<Interfaces::ILoadController> loadController);
    static Ptr<Core::IoCContainer> GetIoCContainer();
    static Ptr<Core::IIoCMapper> GetIoCMapper();
    static Ptr<Interfaces::ICoroutineManager> GetCoroutineManager();
    static bool GetUpdateCoroutineManager();
    static void SetUpdateCoroutineManager(bool value);

    void Initialize();
    void InitializeIoC();
    /// Makes sure that the download queue exists and runs its routines here.
    void PrepareLoader();

    /// The engine document of the last hand-over that a scene load brought.
    std::string EngineXmlName;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    void OnSceneLoaded(Kelvo::Scene& scene, Kelvo::LoadSceneMode mode);
};

} // namespace Zemra::Zarar
