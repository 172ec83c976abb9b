/*
 * Turns mouse movement into a yaw and a pitch and places the camera at a set distance behind the
 * target along that view direction. RecalculateDistance takes the starting angles, distance and
 * leftover offset from the present pose; OnLateUpdate then reads the mouse, rebuilds the pose from
 * those values and reports a change through the event. Popup notices from the engine switch the
 * component on and off without touching the orbit's state.
 */
#include "views/player/relative/MouseOrbit.h"

#include "engine/IEngine.h"
#include "engine/managers/PopupManager.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/components/Camera.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Zemra::Zarar::Components {

namespace {

/// The axes are read as if at the fixed step.
constexpr float AxisStep = 0.02f;

// Normalizing adds or takes away one turn at most, so -10 becomes 350 and 370 becomes 10 before
// the clamp. With limits of 0 and 360 the yaw therefore runs round instead of stopping.
float ClampAngle(float angle, float min, float max, bool isNormalized) {
    if (isNormalized) {
        if (angle < 0) {
            angle += 360;
        }
        if (angle > 360) {
            angle -= 360;
        }
    }
    return Kelvo::Mathf::Clamp(angle, min, max);
}

} // namespace

void MouseOrbit::Describe(TypeBuilder<MouseOrbit>& type) {
    type.Field("CheckEnabled", &MouseOrbit::CheckEnabled)
        .Field("Distance", &MouseOrbit::Distance)
        .Field("Target", &MouseOrbit::Target)
        .Field("UseDragging", &MouseOrbit::UseDragging)
        .Field("XMaxLimit", &MouseOrbit::XMaxLimit)
        .Field("XMinLimit", &MouseOrbit::XMinLimit)
        .Field("XSpeed", &MouseOrbit::XSpeed)
        .Field("YMaxLimit", &MouseOrbit::YMaxLimit)
        .Field("YMinLimit", &MouseOrbit::YMinLimit)
        .Field("YSpeed", &MouseOrbit::YSpeed)
        .Method("DisableOrbit", &MouseOrbit::DisableOrbit);
}

void MouseOrbit::OnCreate() {
    if (CheckEnabled) {
        SetEnabled(GetGameObject().GetName() == "MainCamera");
    }
    if (ViewModels::Engine::HasDefault()) {
        if (const Ptr<Interfaces::IPopupManager> popups = ViewModels::Engine::GetDefault().GetPopupManager()) {
            _popupManager = popups;
            popups->AddHandler(Core::PopupManager::IsAnyFullScreenPopupProperty, {this, &MouseOrbit::ApplyPopupRule});
            // Applies the present state at once instead of waiting for a change, and overrules the
            // choice made by name above.
            ApplyPopupRule();
        }
    }
}

void MouseOrbit::ApplyPopupRule() {
    if (const Ptr<Interfaces::IPopupManager> popups = _popupManager; popups && CheckEnabled) {
        SetEnabled(!popups->IsAnyFullScreenPopup());
    }
}

void MouseOrbit::OnDestroy() {
    if (const Ptr<Interfaces::IPopupManager> popups = _popupManager) {
        popups->RemoveHandler(Core::PopupManager::IsAnyFullScreenPopupProperty, {this, &MouseOrbit::ApplyPopupRule});
    }
}

void MouseOrbit::OnStart() {
    RecalculateDistance(GetTransform());
    if (const Ptr<Kelvo::Rigidbody> body = GetComponent<Kelvo::Rigidbody>()) {
        body->FreezeRotation = true;
    }
}

// The argument only tells where to look for the target; distance, angles and offset come from this
// component's own pose. Without a target the old distance stays.
void MouseOrbit::RecalculateDistance(Kelvo::Transform& transform) {
    const Ptr<Kelvo::Transform> parent = transform.GetParent();
    Target = parent ? Helpers::Extensions::KelvoExtensions::FindChild(*parent, "Target") : nullptr;
    if (const Ptr<Kelvo::Transform> target = Target) {
        Distance = Kelvo::Vector3::Distance(GetTransform().GetPosition(), target->GetPosition());
    }
    const Kelvo::Vector3 angles = GetTransform().GetEulerAngles();
    _x = angles.y;
    _y = angles.x;
    // Has to come last, as the orbit position depends on the target, distance and angles set
    // above. A camera at (0, 3, -4) that looks level along z, with its target at the origin, gets
    // distance 5 and orbit position (0, 0, -5), so the offset is (0, 3, 1). Adding it back later
    // keeps the camera from jumping onto the orbit.
    _delta = GetTransform().GetPosition() - GetOrbitPosition();
}

void MouseOrbit::FollowMouse() {
    // Tracked without dragging too, so that UseDragging can be turned on while the button is held.
    if (Kelvo::Input::GetMouseButtonDown(0)) {
        _mouseDown = true;
    }
    if (Kelvo::Input::GetMouseButtonUp(0)) {
        _mouseDown = false;
    }
    if (UseDragging && !_mouseDown) {
        return;
    }
    _x += Kelvo::Input::GetAxis("Mouse X") * XSpeed * AxisStep;
    _y -= Kelvo::Input::GetAxis("Mouse Y") * YSpeed * AxisStep;
    _x = ClampAngle(_x, XMinLimit, XMaxLimit, true);
    _y = ClampAngle(_y, YMinLimit, YMaxLimit, false);
}

Kelvo::Vector3 MouseOrbit::GetOrbitPosition() const {
    const Ptr<Kelvo::Transform> target = Target;
    return GetOrbitRotation() * Kelvo::Vector3{0, 0, -Distance} + (target ? target->GetPosition() : Kelvo::Vector3{});
}

// Leaves the component enabled: the empty target is what stops OnLateUpdate, until
// RecalculateDistance finds one again.
void MouseOrbit::DisableOrbit() {
    Target = nullptr;
    Distance = 0;
}

void MouseOrbit::OnLateUpdate() {
    const Ptr<Kelvo::Camera> camera = GetComponent<Kelvo::Camera>();
    if (!Target || !camera || !camera->IsEnabled()) {
        return;
    }
    FollowMouse();
    Kelvo::Transform& transform = GetTransform();
    const Kelvo::Quaternion rotation = GetOrbitRotation();
    const Kelvo::Vector3 position = GetOrbitPosition() + _delta;
    // Compared before the pose is written and reported after it, so that handlers find the camera
    // in its new place.
    const bool hasMoved = !transform.GetRotation().Equals(rotation) || transform.GetPosition() != position;
    transform.SetRotation(rotation);
    transform.SetPosition(position);
    if (hasMoved) {
        OnUpdateTransform();
    }
}

} // namespace Zemra::Zarar::Components
