#pragma once

#include "engine/Forward.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::ViewModels {
class Engine;
}

namespace Zemra::Zarar::Interfaces {
class ISetup;
}

/// What builder mode needs of the player. The authoring link brings the loader that drives a start in that mode;
/// a build without the link refuses to start one.
namespace Zemra::Zarar::Builder::Core::EngineLoading {

/// The operations of the simulation's bootstrap that the authoring link's loader calls itself.
class IBootstrapper {
public:
    virtual ~IBootstrapper() = default;

    virtual Ptr<::Zemra::Zarar::Interfaces::IPerformanceController> GetPerformanceControllerInstance() const = 0;
    virtual void DontDestroyOnLoadSelf() = 0;
    /// Headset mode is read from the settings; the argument is ignored.
    virtual void PrepareMainScene(bool isOVRMode) = 0;
    virtual void InitializeFontManager() = 0;
    virtual void InitializeDispatchers(ViewModels::Engine& engine) = 0;
    virtual void SetRootContext(ViewModels::Engine& engine) = 0;
    /// Throws when the scene has no "UIRoot".
    virtual void PrepareGUIForBuilder(ViewModels::Engine& engine) = 0;
    virtual void InitializeBuilderDispatchers() = 0;
    virtual void AddEventSystemForBuilder() = 0;
    virtual void CleanupScene() = 0;
};

class IEngineLoader {
public:
    virtual ~IEngineLoader() = default;

    virtual Kit::Task<> LoadEngine() = 0;
};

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
