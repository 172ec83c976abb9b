#pragma once

namespace Kelvo {
class Transform;
}

/// The tests by which a focus camera is found among an element's children.
namespace Zemra::Zarar::Helpers::ChildFinder {

/// A "SceneCamera" gives way to a "SceneCameraVR" beside it.
bool FindSceneCameraVrOrSceneCamera(Kelvo::Transform& transform);
bool FindSceneCamera(Kelvo::Transform& transform);

} // namespace Zemra::Zarar::Helpers::ChildFinder
