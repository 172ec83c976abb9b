#pragma once

#include <functional>
#include <optional>

#include "platform/physics/Collider.h"

namespace Kelvo {
class Camera;
}

/// Fitting and measuring of colliders and bounds.
namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

/// Gives the object a box collider, or takes the one it has, and fits it around all that the object shows.
Kelvo::BoxCollider& AddBoxCollider(Kelvo::GameObject& target);
/// Ignores rotation. A target without a scale on some axis is logged, and the collider destroyed.
void FitBoxCollider(Kelvo::BoxCollider& collider, const Kelvo::GameObject& target);
/// Grows the bounds over the renderers below the transform, particle systems and their subtrees excepted.
void CombineBounds(const Kelvo::Transform& transform, Kelvo::Bounds& bounds);
Kelvo::Bounds CombineBounds(const Kelvo::GameObject& object);

bool IsEncapsulating(const Kelvo::Collider& outer, const Kelvo::Collider& inner);
/// Both objects need a collider.
bool IsBiggerThan(const Kelvo::GameObject& first, const Kelvo::GameObject& second);
bool IsBiggerThan(const Kelvo::Collider& first, const Kelvo::Collider& second);
/// Of a box's local size, and of any other collider's world bounds.
float Volume(const Kelvo::Collider& collider);
/// Also of a disabled collider.
Kelvo::Bounds GetBounds(Kelvo::Collider& collider);
/// The box around the colliders under the object, of inactive objects too where asked, each read as if it were on;
/// only those that `counts` takes where it is given. None where no collider counts.
std::optional<Kelvo::Bounds> GetCollidersBounds(const Kelvo::GameObject& object, bool includeInactive,
                                                const std::function<bool(const Kelvo::Collider&)>& counts = {});
/// Half the horizontal diagonal.
float Radius(const Kelvo::Bounds& bounds);

/// In these three a sphere or capsule is measured by its radius, not its diameter.
void UpdateCenterAndSize(Ptr<Kelvo::Collider> collider, Kelvo::Vector3 center, Kelvo::Vector3 size);
bool TryGetSize(Ptr<const Kelvo::Collider> collider, Kelvo::Vector3& size);
Kelvo::Vector3 GetSize(const Kelvo::Collider& collider);

float GetVolume(Kelvo::Vector3 size);
float GetBiggestSurfaceArea(Kelvo::Vector3 size);

/// The point to look or aim at: the centre of the collider or renderer that best stands for the object.
Kelvo::Vector3 GetBoundsCenter(Ptr<const Kelvo::GameObject> object);
/// Whether that point lies between `1 - coverage` and `coverage` of the viewport, in front of the camera or behind.
bool IsInFieldOfView(const Kelvo::Camera& camera, Ptr<const Kelvo::GameObject> object, float coverage);
/// Moves the pivot of the object's mesh to the centre of its bounds, and leaves the mesh where it is seen.
void SetPivotPointInCenter(Kelvo::GameObject& object);

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
