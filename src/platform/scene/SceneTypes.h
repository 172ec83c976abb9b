#pragma once

namespace Kelvo {

/// Registers what content may author of the scene graph, physics, navigation, animation and state machines.
void RegisterSceneTypes();

} // namespace Kelvo
