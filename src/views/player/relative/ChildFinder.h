#pragma once

namespace Kelvo {
class GameObject;
class Transform;
} // namespace Kelvo

/// The tests by which a focus camera is found among an element's children.
namespace Zemra::Zarar::Helpers::ChildFinder {

/// A "SceneCamera" gives way to a "SceneCameraVR" beside it.
bool FindSceneCameraVrOrSceneCamera(Kelvo::Transform& transform);
bool FindSceneCamera(Kelvo::Transform& transform);

/// The focus camera below the object, breadth first by the first test in free look and by the second otherwise.
/// A camera whose name an exporter gave a suffix ("SceneCamera.001") is warned of, as by every search by name.
Ptr<Kelvo::GameObject> FindFocusCamera(const Kelvo::GameObject& object, bool isFreeLook);

} // namespace Zemra::Zarar::Helpers::ChildFinder
