#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels::Templates {

/// Gives each kind of template model its `ITemplate`. A kind refuses a parent that cannot hold its item.
void RegisterTemplateMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels::Templates
