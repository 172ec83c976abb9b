/*
 * Declares the calls that register base view model types and mappings.
 */
#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

void RegisterBaseTypes();
void RegisterBaseMappings(Core::IoCContainer& registry, Core::MappingTable table);

} // namespace Zemra::Zarar::ViewModels
