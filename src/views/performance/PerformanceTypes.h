#pragma once

namespace Zemra::Zarar::Components {

/// The frame-rate controller and display, the shadow settings of cameras, and the shared scene components.
void RegisterPerformanceTypes();

} // namespace Zemra::Zarar::Components
