#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::Views {

/// The views of the scene's view models, and the components that they and the content put on scene objects.
void RegisterSceneViewTypes();
/// Which view each scene view model gets.
void RegisterSceneViewMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Views
