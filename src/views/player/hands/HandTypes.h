#pragma once

namespace Zemra::Zarar::Views {

/// The hand controller and the components of hand rigs.
void RegisterPlayerHandTypes();

} // namespace Zemra::Zarar::Views
