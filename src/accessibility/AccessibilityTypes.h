#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::Accessibility {

void RegisterAccessibilityTypes();
/// The switch by which an engine makes and destroys keyboard navigation and the screen reader.
void RegisterAccessibilityMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Accessibility
