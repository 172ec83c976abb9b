#pragma once

namespace Zemra::Zarar::Components {

/// The components and state-machine actions that content places on scene objects by their type names.
void RegisterAddonTypes();

} // namespace Zemra::Zarar::Components
