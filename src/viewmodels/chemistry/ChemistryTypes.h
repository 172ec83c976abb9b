#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

void RegisterChemistryTypes();
void RegisterChemistryMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
