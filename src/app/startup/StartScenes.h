#pragma once

#include "app/ProgramOptions.h"

namespace Zemra::Zarar::Program {

/// The simulation scene is loadable as "MainSceneZurozu" and "MainScene"; the launcher scene "PortixZurozu"
/// holds the launcher's menu. The options choose what the simulation scene's bootstrapper is given.
void RegisterStartScenes(const ProgramOptions& options);

/// Makes the settings follow the command line once they are read: relative prefixes resolve against the
/// simulation's folder, and the modes of the options are switched on.
void ApplyOptionsToSettings(const ProgramOptions& options);

/// "file:///..." with a final "/", for a folder given in any form.
std::string ToFolderUrl(const std::string& folder);

} // namespace Zemra::Zarar::Program
