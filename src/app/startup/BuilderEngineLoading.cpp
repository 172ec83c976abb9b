/*
 * Keeps the authoring link in one global slot and makes builder mode's engine loader from it.
 * SetAuthoringLink has to run before a builder start, because a link whose CreateEngineLoader is
 * empty makes the creation throw NotSupportedException.
 */
#include "app/startup/BuilderEngineLoading.h"

namespace Zemra::Zarar::Builder::Core::EngineLoading::EngineLoaderCreator {

void SetAuthoringLink(AuthoringLink link) {
    Global<AuthoringLink>() = std::move(link);
}

const AuthoringLink& GetAuthoringLink() {
    return Global<AuthoringLink>();
}

Ref<IEngineLoader> CreateDefaultBuilderEngineLoader(::Zemra::Zarar::Interfaces::ISetup& setup,
                                                    IBootstrapper& bootstrapper) {
    const AuthoringLink& link = GetAuthoringLink();
    if (!link.CreateEngineLoader) {
        throw NotSupportedException("Builder mode needs the authoring link, which this build does not have.");
    }
    return link.CreateEngineLoader(setup, bootstrapper);
}

} // namespace Zemra::Zarar::Builder::Core::EngineLoading::EngineLoaderCreator
