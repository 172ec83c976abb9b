#pragma once

namespace Zemra::Zarar::Core {

class IoCContainer;

/// The engine root with its clock, assets, articles and images.
void RegisterEngineTypes();
/// The requesters that the process shares. The registry must have its routine manager.
void RegisterEnvironmentMappings(IoCContainer& registry);

} // namespace Zemra::Zarar::Core
