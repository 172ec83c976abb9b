/*
 * Declares how GUI view models and their model mappings are registered.
 */
#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels::GUI {

void RegisterGUITypes();
void RegisterGUIMappings(Core::IoCContainer& registry, Core::MappingTable table);

} // namespace Zemra::Zarar::ViewModels::GUI
