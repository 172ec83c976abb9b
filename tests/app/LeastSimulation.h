#pragma once

#include "support/Testing.h"

namespace Zemra::Zarar::ViewModels {
class Engine;
}

namespace Testing {

/// The least simulation, copied into `folder` with its bundles packed: offline settings, a document with one scene,
/// a manifest, the scene's bundle with "SceneRoot" and "MainCamera", and the "Hands" asset.
void WriteLeastSimulation(const std::filesystem::path& folder);
/// The same with `document` as its engine document and `scene` as the glTF of the scene's bundle.
void WriteLeastSimulation(const std::filesystem::path& folder, std::string_view document, std::string_view scene);

/// This process as the program makes it for that folder, with `--resume` or not: the types, the start scenes and the
/// settings' overrides.
void PrepareProgram(const std::filesystem::path& folder, bool isResume = false);

/// Runs the program's frames, letting its transfers move, until the condition holds; false after a simulated minute.
bool RunProgramUntil(const std::function<bool()>& condition);

/// As the launcher does: the hand-over, then the simulation scene, started anew or resumed. Returns once the engine
/// is active.
Zemra::Zarar::ViewModels::Engine& StartSimulation(bool isResume = false);
/// Back to the menu, once the simulation and its reloader are gone.
void LeaveSimulation();

} // namespace Testing
