/*
 * Projects a point of the target through the camera whenever either of them has moved, and writes
 * the result as the widget's local position. OnUpdate drives it: HasAnythingMoved decides whether
 * there is work, FindAnchor picks the world point, and IsOccluded may send the widget far away
 * instead. The poses last seen are the only state kept between frames.
 */
#include "views/player/relative/HUDFollowCam.h"

#include "foundation/scene/BoundsExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/system/Screen.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr Kelvo::Vector3 OffscreenPosition{9999, 9999, 9999};
/// The layer that the occlusion test looks through.
constexpr int IgnoredLayer = 2;

float RoundHalfToEven(float value) {
    // Follows the floating-point rounding mode, which by default sends halves to the even
    // neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(value);
}

} // namespace

void HUDFollowCam::Describe(TypeBuilder<HUDFollowCam>& type) {
    type.Field("CameraObject", &HUDFollowCam::CameraObject)
        .Field("CheckOcclusion", &HUDFollowCam::CheckOcclusion)
        .Field("HUDObj", &HUDFollowCam::HUDObj)
        .Field("Offset", &HUDFollowCam::Offset)
        .Field("TargetObj", &HUDFollowCam::TargetObj)
        .Field("UseCenteredPos", &HUDFollowCam::UseCenteredPos);
}

// Dereferences both weak references unchecked, so OnUpdate tests them earlier in the same
// condition. A true result has already stored the new poses, so asking again in the same frame
// would give false.
bool HUDFollowCam::HasAnythingMoved() {
    const Kelvo::Transform& camera = CameraObject->GetTransform();
    const Kelvo::Transform& target = TargetObj->GetTransform();
    const std::array<Kelvo::Vector3, 5> poses{camera.GetPosition(), camera.GetLocalEulerAngles(), target.GetPosition(),
                                              target.GetEulerAngles(), target.GetLossyScale()};
    if (_lastPoses && *_lastPoses == poses) {
        return false;
    }
    _lastPoses = poses;
    return true;
}

std::optional<Kelvo::Vector3> HUDFollowCam::FindAnchor() const {
    Kelvo::GameObject& target = *TargetObj;
    if (!UseCenteredPos) {
        return target.GetTransform().GetPosition();
    }
    const std::optional<Kelvo::Bounds> bounds = Helpers::Extensions::KelvoExtensions::GetCollidersBounds(target, true);
    // Without collider bounds there is no anchor, and the widget stays where it is.
    if (!bounds) {
        return std::nullopt;
    }
    return Kelvo::Vector3{bounds->Center.x, bounds->Max().y, bounds->Center.z};
}

// Aims at the target's origin, even when the widget hangs over the top of its colliders.
bool HUDFollowCam::IsOccluded(const Kelvo::Camera& camera) const {
    Kelvo::GameObject& target = *TargetObj;
    const Kelvo::Vector3 point = camera.WorldToScreenPoint(target.GetTransform().GetPosition());
    const std::optional<Kelvo::RaycastHit> hit =
        Kelvo::Physics::Raycast(camera.ScreenPointToRay({point.x, point.y}), Kelvo::Mathf::Infinity,
                                Kelvo::Layers::AllMask & ~(1 << IgnoredLayer));
    const Ptr<Kelvo::Collider> own = target.GetComponent<Kelvo::Collider>();
    // The target counts as visible only if the first hit is its own collider, or if it has none
    // and the ray meets nothing.
    if (!hit) {
        return own != nullptr;
    }
    return hit->Collider.Get() != own.Get() || !own;
}

void HUDFollowCam::OnUpdate() {
    const Ptr<Kelvo::GameObject> cameraObject = CameraObject;
    const Ptr<Kelvo::GameObject> hud = HUDObj;
    if (!TargetObj || !cameraObject || !hud || !HasAnythingMoved()) {
        return;
    }
    const Ptr<Kelvo::Camera> camera = cameraObject->GetComponent<Kelvo::Camera>();
    const std::optional<Kelvo::Vector3> anchor = FindAnchor();
    if (!camera || !anchor) {
        return;
    }
    const Kelvo::Vector3 screenPoint = camera->WorldToScreenPoint(*anchor);
    if (CheckOcclusion && IsOccluded(*camera)) {
        hud->GetTransform().SetLocalPosition(OffscreenPosition);
        return;
    }
    const float x = RoundHalfToEven(screenPoint.x + Offset.x);
    // Height counts from the top edge: on a screen 1080 high, a point at 700 with an offset of 10
    // gives -370.
    const float y = RoundHalfToEven(Offset.y + screenPoint.y - static_cast<float>(Kelvo::Screen::GetHeight()));
    hud->GetTransform().SetLocalPosition({x, y, screenPoint.z});
}

} // namespace Zemra::Zarar::Components
