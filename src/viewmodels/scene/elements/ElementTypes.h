#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

/// Elements with their states and screens, placeholders and the player.
void RegisterElementTypes();
void RegisterElementMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
