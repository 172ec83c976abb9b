#pragma once

#include "engine/Forward.h"

namespace Zemra::Zarar::Views {

/// The views of what the learner handles in the lab: the player and its hands, slots, vessels, plates and screens,
/// with the components that they put on scene objects.
void RegisterLabViewTypes();
void RegisterLabViewMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Views
