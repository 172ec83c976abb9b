#pragma once

#include "engine/Forward.h"
#include "kit/async/Task.h"

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::ViewModels {
class Engine;
}

namespace Zemra::Zarar::Interfaces {
class ISetup;
class IPerformanceController;
} // namespace Zemra::Zarar::Interfaces

/// What builder mode needs of the player's start-up, which hands over to the link's engine loader.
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

} // namespace Zemra::Zarar::Builder::Core::EngineLoading
