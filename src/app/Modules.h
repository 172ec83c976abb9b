#pragma once

#include "core/IoCContainer.h"
#include "engine/startup/Ministrapper.h"

namespace Zemra::Zarar::Interfaces {
class ICoroutineManager;
}

/// The one list of the program's modules.
namespace Zemra::Zarar::Modules {

/// Makes every class known by its name.
void RegisterTypes();

/// The view model of each model, and the shared requesters. With these alone an engine runs unseen and unheard.
/// The registry must have its routine manager.
void RegisterEngineMappings(Core::IoCContainer& registry);

/// The view of each view model, and the services above the engine: sound, voices, play history, accessibility.
void RegisterPresentationMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Modules

namespace Zemra::Zarar::Core {

/// Fills a type registry with everything that the program has.
class EngineIoCMapper : public IIoCMapper {
public:
    explicit EngineIoCMapper(IoCContainer& iocContainer) : _iocContainer(iocContainer) {}

    void RegisterCoroutineManager(Interfaces::ICoroutineManager& coroutineManager) override;
    void MapInjections() override;

private:
    Ref<IoCContainer> _iocContainer;
};

} // namespace Zemra::Zarar::Core
