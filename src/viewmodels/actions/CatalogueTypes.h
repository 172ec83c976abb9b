#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// The actions that work on values, the lab, dialogues, progress, media and time.
void RegisterCatalogueTypes();
void RegisterCatalogueMappings(Core::IoCContainer& registry, Core::MappingTable table);

} // namespace Zemra::Zarar::ViewModels::Actions
