/*
 * Carries a camera to the pose and field of view of a target camera, at once or over a fixed time,
 * and then removes itself. `OnStart` asks for a higher frame rate and calls `StartLerping`, which
 * either snaps or starts three tweens side by side. The field-of-view tween reports the steps and
 * the end for all three. A normal end goes through `EndLerping` to `Complete`, which raises
 * `Completed`, gives the frame rate back and destroys the component. The goal is worked out at
 * first request, so the target fields must be set before that.
 */
#include "views/player/cameras/CameraLerp.h"

#include "engine/services/IPerformanceController.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/render/components/Camera.h"
#include "platform/tween/Tween.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Components {

namespace {

constexpr std::string_view MoveTweenName = "CameraLerpMoveTo";
constexpr std::string_view RotateTweenName = "CameraLerpRotateTo";
constexpr std::string_view ValueTweenName = "CameraLerpValueTo";
/// Below this distance a move eases in and out alike.
constexpr float NearDistance = 3;
constexpr float DefaultEyeHeight = 1.6f;

Ptr<Interfaces::IPerformanceController> FindPerformanceController() {
    return ViewModels::Engine::HasDefault() ? ViewModels::Engine::GetDefault().GetPerformanceController() : nullptr;
}

void StopLerpTweens(Kelvo::GameObject& object) {
    // These three names cover this move alone. The `CameraTurn` tween that
    // `ClassicCameraController` runs on the same object is stopped by its own `StopTurns`.
    for (const std::string_view name : {MoveTweenName, RotateTweenName, ValueTweenName}) {
        Kelvo::Tween::StopByName(object, name);
    }
}

Kelvo::EaseType RotationEase(bool isNear, float fromPitch, float toPitch) {
    if (isNear) {
        return Kelvo::EaseType::InOutSine;
    }
    // Pitches compare as signed angles, so that looking up from 350 to 10 counts as down.
    return Kelvo::Mathf::DeltaAngle(fromPitch, toPitch) > 0 ? Kelvo::EaseType::InSlowOutFastSine
                                                            : Kelvo::EaseType::InFastOutSlowSine;
}

} // namespace

Kelvo::Vector3 CameraLerpBase::GetTargetPosition() {
    // The first answer is kept, so a target camera that moves later does not shift the goal, and
    // the tweens and the closing snap agree on it. With a `LookAtTarget`, only the height differs
    // from the target camera's own position.
    if (!_targetPosition) {
        const Ptr<Kelvo::Camera> target = TargetCamera;
        const Kelvo::Vector3 cameraPosition =
            target ? target->GetTransform().GetPosition() : GetTransform().GetPosition();
        _targetPosition =
            LookAtTarget ? Kelvo::Vector3{cameraPosition.x, GetEyeHeight(), cameraPosition.z} : cameraPosition;
    }
    return *_targetPosition;
}

Kelvo::Vector3 CameraLerpBase::GetTargetEulerAngles() {
    if (!_targetEulerAngles) {
        const Ptr<Kelvo::Camera> target = TargetCamera;
        if (!target) {
            _targetEulerAngles = GetTransform().GetEulerAngles();
        } else if (const Ptr<Kelvo::GameObject> lookAtTarget = LookAtTarget) {
            // The target camera itself serves to work out the look: it is put at the goal, turned
            // to the thing and read. Its old pose is saved first and put back afterwards, so that
            // it ends up where it was.
            Kelvo::Transform& camera = target->GetTransform();
            const Kelvo::Vector3 position = camera.GetPosition();
            const Kelvo::Quaternion rotation = camera.GetRotation();
            camera.SetPosition(GetTargetPosition());
            camera.LookAt(lookAtTarget->GetTransform().GetPosition());
            _targetEulerAngles = camera.GetEulerAngles();
            camera.SetPositionAndRotation(position, rotation);
        } else {
            _targetEulerAngles = target->GetTransform().GetEulerAngles();
        }
    }
    return *_targetEulerAngles;
}

float CameraLerpBase::GetEyeHeight() const {
    const Ptr<Kelvo::GameObject> zoomed = TargetGameObject;
    // Climbs from the zoomed object through its parents to the nearest level surface. The signed
    // difference lets a pitch of 359.5 pass as -0.5, within the one degree allowed. A surface at
    // height 0.9 gives an eye height of 2.5; with no such surface, the default of 1.6 stands as a
    // world height.
    for (Ptr<Kelvo::Transform> at = zoomed ? &zoomed->GetTransform() : nullptr; at; at = at->GetParent()) {
        const Ptr<QuintorElement> element = at->GetComponent<QuintorElement>();
        if (element && element->Type == QuintorElement::ElementTypes::Surface &&
            std::abs(Kelvo::Mathf::DeltaAngle(0, at->GetEulerAngles().x)) <= 1) {
            return at->GetPosition().y + DefaultEyeHeight;
        }
    }
    DebugHelper::LogWarning(LogCategory::ContentOrArt,
                            Format("LookAtTarget is set in '{0}' but no horizontal parent surface is found!",
                                   zoomed ? Helpers::Extensions::KelvoExtensions::GetFullName(*zoomed) : ""));
    return DefaultEyeHeight;
}

void CameraLerpBase::OnStart() {
    if (const Ptr<Interfaces::IPerformanceController> performance = FindPerformanceController()) {
        performance->IncreaseFrameRateForAnimation(*this);
    }
    StartLerping();
}

void CameraLerpBase::EndLerping() {
    Complete();
}

void CameraLerpBase::CancelAnimation() {
    StopAllSlidexs();
    if (!_isCompleted) {
        // Set before the event, so that a handler that comes back here does not raise it again,
        // and one that asks `IsFinished` gets true. `ClassicCameraController::JoinMoveUnderWay`
        // relies on that to refuse a move that is already ending.
        _isCompleted = true;
        Completed(*this);
    }
}

void CameraLerpBase::Complete() {
    // After `CancelAnimation` the flag is already set, so the event is not raised a second time,
    // while the clean-up below still runs.
    if (!_isCompleted) {
        _isCompleted = true;
        Completed(*this);
    }
    if (const Ptr<Interfaces::IPerformanceController> performance = FindPerformanceController()) {
        performance->DecreaseFrameRateAfterAnimation(*this);
    }
    Destroy();
}

void CameraLerpBase::OnUpdate() {
    // A target camera that goes away mid-way leaves the camera where it is; the move still ends, so that its owner
    // does not wait for it for ever.
    if (_isStartedWithTarget && !TargetCamera) {
        // The tweens go first, so that the field-of-view tween cannot report an end of its own
        // after this one.
        StopAllSlidexs();
        Complete();
    }
}

void CameraLerpBase::OnDestroy() {
    StopAllSlidexs();
    LerpUpdated.Clear();
    Completed.Clear();
}

void CameraLerp::DoInstantLerping(CameraLerp& lerp) {
    Kelvo::Transform& transform = lerp.GetTransform();
    transform.SetPosition(lerp.GetTargetPosition());
    transform.SetEulerAngles(lerp.GetTargetEulerAngles());
    const Ptr<Kelvo::Camera> camera = lerp.GetComponent<Kelvo::Camera>();
    const Ptr<Kelvo::Camera> target = lerp.TargetCamera;
    // The field of view changes only when both cameras exist. A target of 60 with a scaling of 0.5
    // gives 30.
    if (camera && target) {
        camera->FieldOfView = target->FieldOfView * lerp.FieldOfViewScaling;
    }
}

void CameraLerp::StartLerping() {
    if (InstantFocus) {
        DoInstantLerping(*this);
        YesWeAreThere();
        return;
    }
    if (!TargetCamera) {
        // Nothing to move to: the move ends at once rather than never.
        EndLerping();
        return;
    }
    StopAllSlidexs();
    StartTweens();
    // Set only once the tweens run: from here `OnUpdate` watches for the loss of the target,
    // whereas a move that began without one has already ended above.
    MarkStartedWithTarget();
}

void CameraLerp::StartTweens() {
    Kelvo::GameObject& object = GetGameObject();
    Kelvo::Transform& transform = GetTransform();
    const Kelvo::Vector3 targetPosition = GetTargetPosition();
    const Kelvo::Vector3 targetAngles = GetTargetEulerAngles();
    // A distance of 2.9 counts as near, while exactly 3 does not.
    const bool isNear = Kelvo::Vector3::Distance(transform.GetPosition(), targetPosition) < NearDistance;

    Kelvo::Tween::MoveTo(object, targetPosition,
                         {.Name = std::string(MoveTweenName),
                          .Time = Duration,
                          .Ease = isNear ? Kelvo::EaseType::InOutSine : Kelvo::EaseType::OutQuad});
    Kelvo::Tween::RotateTo(object, targetAngles,
                           {.Name = std::string(RotateTweenName),
                            .Time = Duration,
                            .Ease = RotationEase(isNear, transform.GetEulerAngles().x, targetAngles.x)});

    const Ptr<Kelvo::Camera> camera = GetComponent<Kelvo::Camera>();
    // Without a camera on this object the tween still runs from 0, and its steps change no field
    // of view. It has to run all the same, because it alone raises `LerpUpdated` and ends the
    // move.
    const float from = camera ? camera->FieldOfView : 0;
    const float to = TargetCamera->FieldOfView * FieldOfViewScaling;
    Kelvo::Tween::ValueTo(object, from, to, {this, &CameraLerp::OnFieldOfViewTweened},
                          {.Name = std::string(ValueTweenName),
                           .Time = Duration,
                           .Ease = Kelvo::EaseType::InOutQuad,
                           .OnComplete = {this, &CameraLerp::YesWeAreThere}});
}

void CameraLerp::OnFieldOfViewTweened(float fieldOfView) {
    if (const Ptr<Kelvo::Camera> camera = GetComponent<Kelvo::Camera>()) {
        camera->FieldOfView = fieldOfView;
    }
    LerpUpdated();
}

void CameraLerp::YesWeAreThere() {
    LerpUpdated();
    EndLerping();
}

void CameraLerp::EndLerping() {
    if (!IsIntact()) {
        return;
    }
    if (TargetCamera) {
        // Puts the camera exactly on the goal, whatever the position and rotation tweens have
        // reached when the third one reports the end. Without a target the camera stays where it
        // is.
        DoInstantLerping(*this);
    }
    CameraLerpBase::EndLerping();
}

void CameraLerp::StopAllSlidexs() {
    StopLerpTweens(GetGameObject());
}

} // namespace Zemra::Zarar::Components
