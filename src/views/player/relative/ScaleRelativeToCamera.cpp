/*
 * Sets the local scale in proportion to the object's depth before the camera, which cancels the
 * shrinking of perspective. SetIsEmphasized only marks a change; OnUpdate then eases objectScale
 * towards its new value before it computes that frame's scale. The scale found at the start stays
 * the base, so nothing adds up from frame to frame.
 */
#include "views/player/relative/ScaleRelativeToCamera.h"

#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr float EmphasisSpeed = 3;

float EaseOutQuad(float from, float to, float progress) {
    // Starts fast and slows down: from 0.9 to 1.75, progress 0.5 gives 1.5375, three quarters of
    // the way.
    return from - (to - from) * progress * (progress - 2);
}

} // namespace

void ScaleRelativeToCamera::Describe(TypeBuilder<ScaleRelativeToCamera>& type) {
    type.Field("objectScale", &ScaleRelativeToCamera::objectScale)
        .Field("scalingCamera", &ScaleRelativeToCamera::scalingCamera)
        .Member("IsEmphasized", &ScaleRelativeToCamera::IsEmphasized, &ScaleRelativeToCamera::SetIsEmphasized);
}

void ScaleRelativeToCamera::SetIsEmphasized(bool value) {
    if (value != _isEmphasized) {
        _isEmphasized = value;
        _isEmphasizing = true;
    }
}

void ScaleRelativeToCamera::OnStart() {
    _initialScale = GetTransform().GetLocalScale();
    if (!scalingCamera) {
        scalingCamera = Kelvo::Camera::GetMain();
    }
}

void ScaleRelativeToCamera::AdvanceEmphasis() {
    const float from = _isEmphasized ? SmallScale : BigScale;
    const float to = _isEmphasized ? BigScale : SmallScale;
    objectScale = EaseOutQuad(from, to, _lerpCounter);
    _lerpCounter += Kelvo::Time::GetDeltaTime() * EmphasisSpeed;
    // Lands on the exact end value and readies the counter for the next change.
    if (_lerpCounter > 1) {
        _isEmphasizing = false;
        objectScale = to;
        _lerpCounter = 0;
    }
}

void ScaleRelativeToCamera::OnUpdate() {
    const Ptr<Kelvo::Camera> camera = scalingCamera;
    if (!camera) {
        return;
    }
    if (_isEmphasizing) {
        AdvanceEmphasis();
    }
    const Kelvo::Transform& eye = camera->GetTransform();
    const Kelvo::Plane plane{eye.GetForward(), eye.GetPosition()};
    // Depth along the view direction, not the straight distance: an object 4 ahead and 3 aside
    // counts as 4, not 5.
    const float distance = plane.GetDistanceToPoint(GetTransform().GetPosition());
    GetTransform().SetLocalScale(_initialScale * distance * objectScale);
}

} // namespace Zemra::Zarar::Components
