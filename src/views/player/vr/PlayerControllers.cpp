/*
 * Moves the player over level ground from the two input axes, in the direction of the head. When
 * there is an OVRCameraRig below the player, Walk runs from the rig's UpdatedAnchors event, after
 * the head pose is fresh; otherwise OnFixedUpdate calls it directly. Walk asks FindObstacleNormal
 * whether the step is free, bends it along an obstacle if not, and reports each real move through
 * PlayerPositionChanged.
 */
#include "views/player/vr/PlayerControllers.h"

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"
#include "views/player/vr/CameraRigs.h"

namespace {

/// The ray that looks for obstacles starts this high above the feet.
constexpr float StepHeight = 0.5f;

} // namespace

void OVRPlayerController::Describe(TypeBuilder<OVRPlayerController>& type) {
    type.Field("Speed", &OVRPlayerController::Speed).Field("Radius", &OVRPlayerController::Radius);
}

void OVRPlayerController::OnEnable() {
    FindRig();
}

// Called only on enabling or while no rig is held, so Walk is not subscribed twice to the same
// rig.
void OVRPlayerController::FindRig() {
    _rig = GetComponentInChildren<OVRCameraRig>(true);
    if (const Ptr<OVRCameraRig> rig = _rig) {
        rig->UpdatedAnchors += {this, &OVRPlayerController::Walk};
    }
}

// _rig is kept, but the subscription must go: OnEnable adds it again, and a second one would
// double each step.
void OVRPlayerController::OnDisable() {
    if (const Ptr<OVRCameraRig> rig = _rig) {
        rig->UpdatedAnchors -= {this, &OVRPlayerController::Walk};
    }
}

void OVRPlayerController::OnFixedUpdate() {
    // A rig that came after this controller takes over the stepping from the next update on.
    if (!_rig) {
        FindRig();
    }
    // A rig found just above skips this call, since its event now does the walking.
    if (!_rig) {
        Walk();
    }
}

std::optional<Kelvo::Vector3> OVRPlayerController::FindObstacleNormal(Kelvo::Vector3 step) const {
    const float length = step.Magnitude();
    // A zero step has no direction, and dividing by its length below would fail.
    if (length == 0) {
        return std::nullopt;
    }
    const Kelvo::Vector3 origin = GetTransform().GetPosition() + Kelvo::Vector3::Up * StepHeight;
    // The ray reaches past the step by Radius: a step of 0.03 m with a radius of 0.3 m looks 0.33
    // m ahead.
    const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast({origin, step / length}, length + Radius);
    if (!hit) {
        return std::nullopt;
    }
    return hit->Normal;
}

void OVRPlayerController::Walk() {
    const Kelvo::Vector2 input{Kelvo::Input::GetAxis("Horizontal"), Kelvo::Input::GetAxis("Vertical")};
    if (input.x == 0 && input.y == 0) {
        return;
    }
    // Forward is where the head looks, on the level.
    Ptr<Kelvo::Transform> head;
    if (const Ptr<OVRCameraRig> rig = _rig) {
        head = rig->GetCenterEyeAnchor();
    } else {
        // Without a rig, the first enabled camera below the player stands for the head; failing
        // that, the player's own forward is used.
        for (const Ptr<Kelvo::Camera> camera : GetComponentsInChildren<Kelvo::Camera>()) {
            if (camera->IsEnabled()) {
                head = &camera->GetTransform();
                break;
            }
        }
    }
    Kelvo::Vector3 forward = head ? head->GetForward() : GetTransform().GetForward();
    forward.y = 0;
    forward = forward.Normalized();
    const Kelvo::Vector3 right = Kelvo::Vector3::Cross(Kelvo::Vector3::Up, forward);
    Kelvo::Vector3 step = (forward * input.y + right * input.x) * Speed * Kelvo::Time::GetFixedDeltaTime();
    // Removes the part of the step that points into the obstacle. A step of (0.02, 0, 0.02)
    // against the normal (0, 0, -1) has a dot product of -0.02, which leaves (0.02, 0, 0).
    if (const std::optional<Kelvo::Vector3> normal = FindObstacleNormal(step)) {
        Kelvo::Vector3 flat = *normal;
        flat.y = 0;
        flat = flat.Normalized();
        // Slide along the obstacle instead of into it.
        step = step - flat * Kelvo::Vector3::Dot(step, flat);
        // The bent step may meet a second obstacle, as in a corner, and then the player stops.
        if (FindObstacleNormal(step)) {
            step = Kelvo::Vector3::Zero;
        }
    }
    // A step straight into a wall can shrink to nothing; listeners are not told of it.
    if (step == Kelvo::Vector3::Zero) {
        return;
    }
    GetTransform().SetPosition(GetTransform().GetPosition() + step);
    PlayerPositionChanged(GetGameObject());
}
