#pragma once

#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

/// The collider that a pointer's ray picks. What a panel clips away or has faded out is passed through.
/// Widgets that lie in one plane are told apart by the order in which they are drawn.
std::optional<RaycastHit> PickCollider(const Ray& ray, float maxDistance, int layerMask, CameraEventType type);

} // namespace Kelvo
