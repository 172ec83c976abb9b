#pragma once

namespace Zemra::Zarar::Builder {

/// Makes the classes of the authoring link known by name, and fills the table of remote services.
void RegisterAuthoringTypes();

/// Lets builder mode start: the simulation's bootstrap then hands over to the link's engine loader.
void InstallAuthoringLink();

} // namespace Zemra::Zarar::Builder
