#pragma once

#include "platform/math/Vector.h"

namespace Kelvo {

class Collider;

/// Exact tests of whether shapes overlap. A mesh that is not convex is only its surface.
namespace ShapeTests {

bool Overlaps(const Collider& collider, Vector3 sphereCenter, float radius);
/// `moving` counts as convex.
bool Overlaps(const Collider& moving, const Collider& other);

} // namespace ShapeTests

} // namespace Kelvo
