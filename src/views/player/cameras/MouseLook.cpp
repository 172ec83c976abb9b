/*
 * Turns a drag of the mouse or one finger into yaw and pitch of the camera's object, and a pinch
 * into its field of view. In each frame the update step zooms, carries a drag on or begins one, so
 * a new drag first turns the view a frame after its press. Turns and zoom resets that the program
 * asks for run as tweens on the same object. Listeners learn of turns through `CameraRotated`, and
 * a cancelled drag is dropped in the late step through a flag that all instances share.
 */
#include "views/player/cameras/MouseLook.h"

#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"
#include "platform/system/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/events/UICamera.h"

namespace {

/// A cancel is shared by all instances: the first to reach its late step takes it.
struct MouseLookState {
    bool DragCancelled = false;
};

// The turns of `RotateCamera` carry this name, so `StopTurn` can end one and leave the unnamed
// zoom tween on the same object running.
constexpr std::string_view ResetTweenName = "MouseLookReset";
// Degrees of field of view for each pixel by which the fingers' distance changes: 20 pixels
// further apart ask for 6 degrees less.
constexpr float ZoomSpeed = 0.3f;
constexpr float ZoomDampTime = 0.04f;
constexpr float RotateTime = 0.5f;
constexpr float ResetZoomTime = 0.3f;
constexpr Kelvo::Vector2 NoPosition{-Kelvo::Mathf::Infinity, -Kelvo::Mathf::Infinity};

// A resting finger does not count, so a pinch acts only in frames in which exactly two touches
// begin or move.
bool IsPressedOrMoving(const Kelvo::Touch& touch) {
    return touch.Phase == Kelvo::TouchPhase::Began || touch.Phase == Kelvo::TouchPhase::Moved;
}

bool IsSingleTouchIn(Kelvo::TouchPhase phase) {
    return Kelvo::Input::GetTouchCount() == 1 && Kelvo::Input::GetTouch(0).Phase == phase;
}

/// The learner is moving a slider.
bool IsSliderSelected() {
    // The selected object may be just a part of the slider, so its parents are searched too.
    const Ptr<Kelvo::GameObject> selected = Kelvo::UICamera::GetSelectedObject();
    return selected && selected->GetComponentInParent<Kelvo::UISlider>(true);
}

} // namespace

void MouseLook::Describe(TypeBuilder<MouseLook>& type) {
    type.Field("ZoomedOutFOV", &MouseLook::ZoomedOutFOV)
        .Field("SensitivityX", &MouseLook::SensitivityX)
        .Field("SensitivityY", &MouseLook::SensitivityY)
        .Field("MinimumY", &MouseLook::MinimumY)
        .Field("MaximumY", &MouseLook::MaximumY)
        .Member("DefaultCameraAngles", &MouseLook::DefaultCameraAngles)
        .Method("ResetCameraAngles", &MouseLook::ResetCameraAngles)
        .Method("ResetZoom", &MouseLook::ResetZoom);
}

void MouseLook::CancelDrag() {
    Global<MouseLookState>().DragCancelled = true;
}

// A finger that has just come down is not moving yet, so a drag that starts with its press starts
// from the mouse's position.
Kelvo::Vector2 MouseLook::GetInputPosition() {
    for (const Kelvo::Touch& touch : Kelvo::Input::GetTouches()) {
        if (touch.Phase == Kelvo::TouchPhase::Moved) {
            return touch.Position;
        }
    }
    return Kelvo::Input::GetMousePosition();
}

Kelvo::Vector2 MouseLook::GetAverageTouchPosition() {
    const std::vector<Kelvo::Touch>& touches = Kelvo::Input::GetTouches();
    Kelvo::Vector2 sum;
    for (const Kelvo::Touch& touch : touches) {
        sum = sum + touch.Position;
    }
    // Without touches the sum is returned undivided, which avoids a division by zero.
    return touches.empty() ? sum : sum / static_cast<float>(touches.size());
}

void MouseLook::OnStart() {
    _camera = GetComponent<Kelvo::Camera>();
}

void MouseLook::OnUpdate() {
    const Ptr<Kelvo::Camera> camera = _camera;
    if (!camera || !camera->IsEnabled()) {
        return;
    }
    // Whether the look may turn is the dearest question here, and only a press, a drag or a touch can turn it.
    if (!_isDragging && Kelvo::Input::GetTouches().empty() && !Kelvo::Input::GetMouseButtonDown(0)) {
        return;
    }
    if (!FreeLookAllowed.AskLast(true)) {
        return;
    }
    std::vector<Kelvo::Touch> pressed;
    for (const Kelvo::Touch& touch : Kelvo::Input::GetTouches()) {
        if (IsPressedOrMoving(touch)) {
            pressed.push_back(touch);
        }
    }
    if (pressed.size() == 2) {
        // Ending the drag lets the finger that remains after a pinch begin a new one from its own
        // position. Otherwise the view would jump by the distance from the old `_lastPos`.
        StopDragging();
        Zoom(pressed[0], pressed[1]);
        return;
    }
    if (_isDragging) {
        Drag();
        return;
    }
    // Must be set before the drag begins, since the first `Drag` measures its step from here.
    _lastPos = GetInputPosition();
    const bool mayStart = Kelvo::Input::GetMouseButtonDown(0) || IsSingleTouchIn(Kelvo::TouchPhase::Began) ||
                          IsSingleTouchIn(Kelvo::TouchPhase::Moved);
    if (!mayStart || IsSliderSelected()) {
        return;
    }
    _isDragging = true;
    _draggingStartPos = _lastPos;
}

// `_isDragging` alone is not enough, as it outlasts a refusal to look and a disabled camera. The
// costly question comes last, so it is asked only when the rest holds.
bool MouseLook::IsTurningTheView() const {
    const Ptr<Kelvo::Camera> camera = _camera;
    return _isDragging && camera && camera->IsEnabled() && IsDragHeld() && FreeLookAllowed.AskLast(true);
}

bool MouseLook::IsDragHeld() {
    return IsSingleTouchIn(Kelvo::TouchPhase::Moved) || Kelvo::Input::GetMouseButton(0);
}

void MouseLook::Drag() {
    if (IsDragHeld()) {
        const Kelvo::Vector2 position = GetInputPosition();
        // A position at the origin is passed over: the view and `_lastPos` stay, and the drag goes
        // on.
        if (Kelvo::Mathf::Approximately(position.x, 0) && Kelvo::Mathf::Approximately(position.y, 0)) {
            return;
        }
        const Kelvo::Vector2 delta = position - _lastPos;
        const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
        Kelvo::Transform& transform = GetTransform();
        const Kelvo::Vector3 angles = transform.GetLocalEulerAngles();
        // Both axes are divided by the screen's height, so a drag turns the view alike at any
        // resolution. With a sensitivity of 80 and a height of 1000, 250 pixels to the right lower
        // the yaw by 20 degrees.
        const float yaw = angles.y - SensitivityX * delta.x / height;
        float pitch = SensitivityY * delta.y / height + angles.x;
        // Brings the pitch into the signed range of the limits. A slight tilt read as 350 becomes
        // -10 and passes the clamp; left at 350, it would be clamped to 50 and the view would
        // flip.
        if (pitch > 180) {
            pitch -= 360;
        }
        pitch = Kelvo::Mathf::Clamp(pitch, MinimumY, MaximumY);
        transform.SetLocalEulerAngles({pitch, yaw, 0});
        _lastPos = position;
        CameraRotated();
        return;
    }
    // The drag ends here in either case, but only a button or finger that came up in this frame is
    // reported as letting go.
    bool isReleased = Kelvo::Input::GetMouseButtonUp(0);
    for (const Kelvo::Touch& touch : Kelvo::Input::GetTouches()) {
        isReleased |= touch.Phase == Kelvo::TouchPhase::Ended || touch.Phase == Kelvo::TouchPhase::Canceled;
    }
    if (isReleased) {
        UpdateCurrentLookAngle();
    }
    StopDragging();
}

void MouseLook::Zoom(const Kelvo::Touch& first, const Kelvo::Touch& second) {
    Kelvo::Camera& camera = *_camera;
    // The distance one frame ago, worked out from the touches' own movement, so nothing about the
    // pinch is kept between frames.
    const float before =
        Kelvo::Vector2::Distance(first.Position - first.DeltaPosition, second.Position - second.DeltaPosition);
    const float now = Kelvo::Vector2::Distance(first.Position, second.Position);
    // With the widest view at 50, fingers that go from 200 to 300 pixels apart ask for 50 - 30 =
    // 20 degrees, which is clamped to 25.
    const float target =
        Kelvo::Mathf::Clamp((before - now) * ZoomSpeed + camera.FieldOfView, GetZoomedInFOV(), ZoomedOutFOV);
    const float was = camera.FieldOfView;
    camera.FieldOfView = Kelvo::Mathf::SmoothDamp(camera.FieldOfView, target, _zoomDampSpeed, ZoomDampTime,
                                                  Kelvo::Mathf::Infinity, Kelvo::Time::GetDeltaTime());
    // Once set, this stays set through later pinches. A pinch against a limit that changes nothing
    // does not count as zooming.
    _isZoomedIn = _isZoomedIn || camera.FieldOfView != was;
    if (std::abs(camera.FieldOfView - _lastFOV) > 0.1f) {
        CameraRotated();
    }
    _lastFOV = camera.FieldOfView;
    // Each step is damped from rest, so the speed of one pinch does not carry over into the next.
    _zoomDampSpeed = 0;
}

void MouseLook::StopDragging() {
    _isDragging = false;
    _draggingStartPos = NoPosition;
}

void MouseLook::OnLateUpdate() {
    // A drag begun in this frame's update has not turned the view yet, so a cancel in the same
    // frame drops it without a trace.
    if (std::exchange(Global<MouseLookState>().DragCancelled, false)) {
        _isDragging = false;
    }
}

void MouseLook::StopTurn(Kelvo::GameObject& object) {
    Kelvo::Tween::StopByName(object, ResetTweenName);
}

Weak<Kelvo::Tween> MouseLook::RotateCamera(Kelvo::Vector3 angles, const Callback& onTurned) {
    Kelvo::GameObject& object = GetGameObject();
    StopTurn(object);
    // Holds the aim from the start, as `StepTurn` does so only once the tween takes its first
    // step.
    Kelvo::UICamera::HoldAimWhileTheViewTurnsByItself();
    return &Kelvo::Tween::RotateTo(object, angles,
                                   {.Name = std::string(ResetTweenName),
                                    .Time = RotateTime,
                                    .Ease = Kelvo::EaseType::InOutSine,
                                    .OnUpdate = {this, &MouseLook::StepTurn},
                                    .OnComplete = {this, [this, onTurned] {
                                                       CameraRotated();
                                                       onTurned();
                                                   }}});
}

void MouseLook::StepTurn() {
    Kelvo::UICamera::HoldAimWhileTheViewTurnsByItself();
    CameraRotated();
}

void MouseLook::ResetZoom() {
    // The zoom is as good as gone: a resumed lab raises the tablet at its widest.
    _isZoomedIn = false;
    const Ptr<Kelvo::Camera> camera = _camera;
    if (!camera || camera->FieldOfView == ZoomedOutFOV) {
        return;
    }
    Kelvo::Tween::ValueTo(GetGameObject(), camera->FieldOfView, ZoomedOutFOV, {this, &MouseLook::SetFieldOfView},
                          {.Time = ResetZoomTime, .Ease = Kelvo::EaseType::InOutExpo});
}

void MouseLook::TakeUpZoom(float fov) {
    SetFieldOfView(fov);
    _isZoomedIn = true;
}

// Raises no `CameraRotated` and leaves `_isZoomedIn` alone, so callers see to both themselves. The
// steps of the tween in `ResetZoom` come through here too.
void MouseLook::SetFieldOfView(float fov) {
    if (const Ptr<Kelvo::Camera> camera = _camera) {
        camera->FieldOfView = fov;
    }
}

void MouseLook::OnDestroy() {
    // The tweens call back into this component, so they must end with it. This stops every tween
    // on the object, not just those started here.
    Kelvo::Tween::StopAll(GetGameObject());
    CameraRotated.Clear();
}
