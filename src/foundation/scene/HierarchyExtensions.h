#pragma once

#include "platform/scene/Transform.h"

/// Paths, parenting, creation and removal of scene objects.
namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

/// A pose as a position and Euler angles in degrees.
struct PositionAndAngles {
    PositionAndAngles() = default;
    PositionAndAngles(Kelvo::Vector3 position, Kelvo::Vector3 angles) : Angles(angles), Position(position) {}
    PositionAndAngles(const Kelvo::Transform& transform, bool useLocalCoordinates);

    Kelvo::Vector3 Angles;
    Kelvo::Vector3 Position;
};

Kelvo::GameObject& GetRoot(const Kelvo::GameObject& object);
/// "ROOT/Parent/Child/"
std::string GetFullName(const Kelvo::GameObject& object);
std::string GetFullName(const Kelvo::Component& component);
/// The names from just below `parent` down to the descendant, joined by "/".
std::string GetPathFromChild(const Kelvo::Transform& parent, const Kelvo::Transform& descendant);

/// A child that already has that parent keeps its local pose.
void SetParentAndResetTransform(Kelvo::GameObject& child, const Kelvo::GameObject& parent);
void SetParentAndResetTransform(Kelvo::GameObject& child, const Kelvo::Component& parent);
void SetParentAndResetTransform(Kelvo::Component& child, const Kelvo::Component& parent);
/// Without a parent the child becomes a root.
void SetParentAndResetTransform(Kelvo::Component& child, Ptr<Kelvo::GameObject> parent);
void ResetLocalTransform(Kelvo::Transform& transform);

Kelvo::GameObject& CreateEmptyChild(const Kelvo::GameObject& parent, std::string name);
/// The clone carries the template's own name.
Kelvo::GameObject& InstantiateAsChild(const Kelvo::GameObject& parent, const Kelvo::GameObject& original);
Kelvo::GameObject& NewOutOfScreenGameObject(std::string name);

/// Destroys the active descendants at the end of the frame; an inactive template under the object stays.
void RemoveAllChild(const Kelvo::Transform& transform);
/// Destroys them at once, but for one.
void RemoveAllChild(const Kelvo::Transform& transform, Ptr<Kelvo::Transform> excepted);

float DistanceTo(const Kelvo::GameObject& from, const Kelvo::GameObject& to);
/// The world rotation that the transform would have with that local rotation.
Kelvo::Quaternion TransformRotation(const Kelvo::Transform& transform, Kelvo::Quaternion localRotation);
/// The product of the local scales of the transform and its ancestors, whatever their rotations.
Kelvo::Vector3 GetGlobalScale(const Kelvo::Transform& transform);

void SetLayerRecursively(Kelvo::GameObject& object, int layer);
/// An unknown name changes nothing and is logged.
void SetLayerRecursively(Kelvo::GameObject& object, std::string_view layerName);

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
