#pragma once

#include "app/ProgramOptions.h"

namespace Zemra::Zarar::Program {

inline constexpr const char* Version = "1.0.0";

/// Plays the simulation of the options until it is left or the window is closed, and returns the exit code.
/// A fatal error ends a headless run at once; either kind of run ends with 1 on an error screen or unsaved progress.
int Run(const ProgramOptions& options);

} // namespace Zemra::Zarar::Program
