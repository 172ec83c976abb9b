#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Layers.h"

namespace Kelvo {

class Collider;

struct RaycastHit {
    Weak<Kelvo::Collider> Collider;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;
    /// For mesh colliders only.
    Vector2 TextureCoord;
    int TriangleIndex = -1;
};

/// Questions to the enabled colliders of all scenes, triggers included, as they stand at this moment.
/// A ray does not hit a collider that it starts in, nor the back of a mesh.
namespace Physics {

inline constexpr Vector3 Gravity{0, -9.81f, 0};

/// The nearest hit; of two at the same distance, the older collider.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                                  int layerMask = Layers::DefaultRaycastMask);
/// One hit for each collider, the nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   int layerMask = Layers::DefaultRaycastMask);
std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, int layerMask = Layers::DefaultRaycastMask);
/// In the order of their creation.
std::vector<Ptr<Collider>> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::AllMask);

} // namespace Physics

} // namespace Kelvo
