/*
 * Registers the engine's types and gives the profiler's sampler its engine probe; a second
 * function, called on its own, maps the text request builder in a container.
 */
#include "engine/EngineTypes.h"

#include "core/IoCContainer.h"
#include "engine/services/PauseManager.h"
#include "foundation/profiling/Sampler.h"
#include "net/pipeline/Requesters.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/PlayHistory.h"
#include "viewmodels/progression/library/Wiki.h"

namespace Zemra::Zarar::Core {

void RegisterEngineTypes() {
    RegisterType<IEngine, EngineBase, ViewModels::Engine, Helpers::PauseManager, Helpers::PauseState>();
    RegisterType<ViewModels::Time, ViewModels::Asset, ViewModels::Image, ViewModels::Wiki, ViewModels::PlayHistory>();
    // Passes the function itself, not its present result, so HasDefault is not called here.
    Utils::Profiling::Sampler::SetEngineProbe(&ViewModels::Engine::HasDefault);
}

void RegisterEnvironmentMappings(IoCContainer& registry) {
    namespace Web = DataLoading::Web;
    // Dereferenced below with no null check, so the coroutine manager has to be registered first.
    const auto routines = registry.GetInstance<Interfaces::ICoroutineManager>();
    registry.RegisterInstanceFor<Web::IHttpRequestBuilder<std::string>>().To(
        Make<Web::UwrTextRequestBuilder>(*routines));
}

} // namespace Zemra::Zarar::Core
