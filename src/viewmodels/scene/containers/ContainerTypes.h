#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

/// Containers and their contents, flat containers and surfaces.
void RegisterContainerTypes();
void RegisterContainerMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
