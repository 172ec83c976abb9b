/*
 * Registers the chemistry classes and maps their models, table by table.
 */
#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

void RegisterChemistryTypes();
void RegisterChemistryMappings(Core::IoCContainer& registry, Core::MappingTable table);

} // namespace Zemra::Zarar::ViewModels
