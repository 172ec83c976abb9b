#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Components {

/// One move of a camera to the pose of another. Its creator sets the fields right after adding it; it starts
/// before its first frame and removes itself at the end.
class CameraLerpBase : public Kelvo::Component {
    PLAIN_OBJECT(CameraLerpBase, Kelvo::Component)

public:
    static constexpr float Duration = 0.8f;

    /// Both are worked out once. Without a target camera they are the present pose.
    Kelvo::Vector3 GetTargetPosition();
    Kelvo::Vector3 GetTargetEulerAngles();
    /// Stops where it is and raises `Completed`; the caller destroys the component.
    void CancelAnimation();
    /// Whether it has raised `Completed`.
    bool IsFinished() const { return _isCompleted; }
    bool IsCopied() const override { return false; }

    Weak<Kelvo::Camera> TargetCamera;
    /// What the camera zooms to.
    Weak<Kelvo::GameObject> TargetGameObject;
    /// The look angles remembered for a zoom-out. The move does not depend on them.
    std::optional<Kelvo::Vector3> LookAt;
    /// With one, the camera ends at eye height above the surface and looks at it.
    Weak<Kelvo::GameObject> LookAtTarget;
    bool InstantFocus = false;

    Event<> LerpUpdated;
    /// Raised once, however the move ends.
    Event<CameraLerpBase&> Completed;

protected:
    virtual void StartLerping() = 0;
    virtual void EndLerping();
    virtual void StopAllSlidexs() = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// From now on, losing the target camera ends the move where it is.
    void MarkStartedWithTarget() { _isStartedWithTarget = true; }

private:
    float GetEyeHeight() const;
    void Complete();

    std::optional<Kelvo::Vector3> _targetPosition;
    std::optional<Kelvo::Vector3> _targetEulerAngles;
    bool _isCompleted = false;
    bool _isStartedWithTarget = false;
};

/// Moves position, rotation and field of view together, with curves that suit the length of the way.
class CameraLerp : public CameraLerpBase {
    PLAIN_OBJECT(CameraLerp, CameraLerpBase)

public:
    /// Puts the camera where the move will end.
    static void DoInstantLerping(CameraLerp& lerp);

    float FieldOfViewScaling = 1;

protected:
    void StartLerping() override;
    void EndLerping() override;
    void StopAllSlidexs() override;

private:
    void StartTweens();
    void OnFieldOfViewTweened(float fieldOfView);
    void YesWeAreThere();
};

} // namespace Zemra::Zarar::Components
