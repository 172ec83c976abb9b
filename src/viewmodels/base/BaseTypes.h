#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {

void RegisterBaseTypes();
void RegisterBaseMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels
