#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

/// Conditions, triggers, action lists and waits.
void RegisterScriptingTypes();
void RegisterScriptingMappings(Core::IoCContainer& registry, Core::MappingTable table);

} // namespace Zemra::Zarar::ViewModels
