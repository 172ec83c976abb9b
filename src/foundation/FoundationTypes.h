#pragma once

namespace Zemra::Zarar {

/// Lets the foundation's classes and components be found by name.
void RegisterFoundationTypes();

} // namespace Zemra::Zarar
