#pragma once

namespace Zemra::Zarar::Views {

/// The player's settings, cameras, camera-relative and content components, media animations and headset rigs.
void RegisterPlayerRigTypes();

} // namespace Zemra::Zarar::Views
