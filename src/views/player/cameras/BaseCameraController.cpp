/*
 * Turns the player's view by the mouse and keeps the hands hung in front of it. `UpdateCamera`
 * turns the headset's rig where there is one and the camera otherwise. Hanging and tilting the
 * hands are separate steps, hang first, which `WalkingCameraController` runs in its late update
 * when there is no rig. The rig, the camera and the hands are held weakly, so the methods here
 * check for them before use.
 */
#include "views/player/cameras/BaseCameraController.h"

#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

namespace {

/// How the hands hang below and before the eye, and how far they tilt back towards it.
constexpr Kelvo::Vector3 HandsOffset{0, -0.35f, 0.51185083f};
constexpr float HandsPitch = -20;

} // namespace

void BaseCameraController::Describe(TypeBuilder<BaseCameraController>& type) {
    type.Field("MaximumY", &BaseCameraController::MaximumY)
        .Field("MinimumY", &BaseCameraController::MinimumY)
        .Member("DefaultCameraAngles", &BaseCameraController::DefaultCameraAngles)
        .Member("IsCameraAnimating", &BaseCameraController::IsCameraAnimating);
}

void BaseCameraController::RestoreFieldOfView(float fieldOfView) {
    const Ptr<Kelvo::Transform> camera = CameraTarget;
    if (const Ptr<Kelvo::Camera> component = camera ? camera->GetComponent<Kelvo::Camera>() : nullptr) {
        component->FieldOfView = fieldOfView;
    }
}

Ptr<IOVRCameraRig> BaseCameraController::GetOvrCameraRig() {
    // The search is repeated for as long as no rig is held, so one that joins the children later
    // is still picked up.
    if (!_ovrCameraRig) {
        _ovrCameraRig = GetComponentInChildren<IOVRCameraRig>(true);
    }
    return _ovrCameraRig;
}

void BaseCameraController::UpdateCamera(bool rotateLeftRight, bool rotateUpDown) {
    if (!rotateLeftRight && !rotateUpDown) {
        return;
    }
    if (const Ptr<Views::PlayerView> playerView = PlayerView;
        playerView && playerView->GetPlayerViewModel().IsHandsAnimating()) {
        return;
    }
    // The standard camera setting takes the rig away; then the camera itself turns.
    Ptr<Kelvo::Transform> turned = CameraTarget;
    if (const Ptr<IOVRCameraRig> rig = GetOvrCameraRig()) {
        turned = rig->GetRigObject().GetTransform();
    }
    if (!turned) {
        return;
    }
    // `RotationX` keeps the upward pitch itself, since a pitch of -15 may read back from a
    // transform as 345 and would break the clamp. From 10, a mouse step of 5 gives 15 where the
    // limits allow it, written below as a pitch of -15.
    if (rotateUpDown) {
        RotationX =
            Kelvo::Mathf::Clamp(RotationX + Kelvo::Input::GetAxis("Mouse Y") * SensitivityY, MinimumY, MaximumY);
    }
    if (rotateLeftRight) {
        RotationY = turned->GetLocalEulerAngles().y + Kelvo::Input::GetAxis("Mouse X") * SensitivityX;
    }
    turned->SetLocalEulerAngles({-RotationX, RotationY, 0});
    CurrentRotation = {RotationX, GetTransform().GetLocalEulerAngles().y, 0};
}

bool BaseCameraController::HangHandsBelowTheEye() {
    const Ptr<Kelvo::Transform> hands = HandsRoot;
    const Ptr<Kelvo::Transform> camera = CameraTarget;
    if (!hands || !camera) {
        return false;
    }
    // Place and turn come first, so that the offset then runs along the eye's own axes.
    hands->SetPosition(camera->GetPosition());
    hands->SetEulerAngles(camera->GetEulerAngles());
    hands->Translate(HandsOffset);
    return true;
}

void BaseCameraController::TiltHandsTowardsTheEye() {
    if (const Ptr<Kelvo::Transform> hands = HandsRoot) {
        hands->Rotate({HandsPitch, 0, 0});
    }
}

void WalkingCameraController::OnLateUpdate() {
    // A headset's hands follow its controllers.
    if (!GetOvrCameraRig() && HangHandsBelowTheEye()) {
        // Hanging has just reset the hands' angles; a tilt without it would add another -20
        // degrees each frame.
        TiltHandsTowardsTheEye();
    }
}

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
