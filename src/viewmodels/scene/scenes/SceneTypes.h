#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

/// Scenes, exploration and the assistant.
void RegisterSceneTypes();
void RegisterSceneMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
