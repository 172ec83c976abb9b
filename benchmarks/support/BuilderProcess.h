#pragma once

#include "support/Downloads.h"
#include "support/ViewlessDrivers.h"

#include "app/Modules.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "platform/system/Debug.h"

#include <string>
#include <vector>

namespace Benchmarks {

/// Prepares this process for engines in builder mode without views: the types, a quiet console, the builder setup,
/// the engine's mappings and the drivers that play sounds and media into `playback`. Gives the registry.
inline Ref<Zemra::Zarar::Core::IoCContainer> PrepareBuilderProcess(std::vector<std::string>& playback) {
    using namespace Zemra::Zarar;
    Modules::RegisterTypes();
    Kelvo::Debug::SetConsoleEnabled(false);
    Testing::LoadSetup(R"(IsBuilderMode="true")");
    const Ref<Core::IoCContainer> registry = Core::IoCContainer::GetGlobalInstance();
    Core::EngineIoCMapper(*registry).RegisterCoroutineManager(*Make<Core::CoroutineManager>(false));
    Modules::RegisterEngineMappings(*registry);
    Testing::RegisterViewlessDrivers(*registry, playback);
    return registry;
}

} // namespace Benchmarks
