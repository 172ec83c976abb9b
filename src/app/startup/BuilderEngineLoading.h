#pragma once

#include "authoring/protocol/EngineLoading.h"

/// What builder mode needs of the player. The authoring link brings the loader that drives a start in that mode;
/// a build without the link refuses to start one.
namespace Zemra::Zarar::Builder::Core::EngineLoading {

/// What the authoring link registers when it is present.
struct AuthoringLink {
    std::function<Ref<IEngineLoader>(::Zemra::Zarar::Interfaces::ISetup& setup, IBootstrapper& bootstrapper)>
        CreateEngineLoader;
    /// Makes the link's per-frame dispatcher and page dispatcher under the object.
    std::function<void(Kelvo::GameObject& parent)> CreateDispatchers;
};

namespace EngineLoaderCreator {

void SetAuthoringLink(AuthoringLink link);
const AuthoringLink& GetAuthoringLink();
/// Throws `NotSupportedException` when there is no authoring link.
Ref<IEngineLoader> CreateDefaultBuilderEngineLoader(::Zemra::Zarar::Interfaces::ISetup& setup,
                                                    IBootstrapper& bootstrapper);

} // namespace EngineLoaderCreator

} // namespace Zemra::Zarar::Builder::Core::EngineLoading
