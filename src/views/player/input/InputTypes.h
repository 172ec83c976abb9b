#pragma once

namespace Zemra::Zarar::Views {

/// The lab's event cameras, the crosshair and the pointer's click receivers.
void RegisterPlayerInputTypes();

} // namespace Zemra::Zarar::Views
