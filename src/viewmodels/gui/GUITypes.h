#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels::GUI {

void RegisterGUITypes();
void RegisterGUIMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels::GUI
