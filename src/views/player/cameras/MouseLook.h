#pragma once

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Kelvo {
class Tween;
}

/// On a camera's object: a drag of the mouse or one finger looks around, and a pinch zooms.
class MouseLook : public Kelvo::Component {
    OBJECT(MouseLook, Kelvo::Component)

public:
    static constexpr float DefaultFOV = 50;

    /// For a press that means something else, such as drawing on a plate.
    static void CancelDrag();
    /// That of the first moving finger, or else the mouse's.
    static Kelvo::Vector2 GetInputPosition();
    static Kelvo::Vector2 GetAverageTouchPosition();
    /// Stops the turn of `RotateCamera` under way on that object, if any, without its end.
    static void StopTurn(Kelvo::GameObject& object);

    float GetZoomedInFOV() const { return ZoomedOutFOV * 0.5f; }
    bool IsDragging() const { return _isDragging; }
    /// The learner holds the drag and it may turn the view now. A drag that looking was refused in the middle of
    /// stays begun until looking is allowed again, with the button long up.
    bool IsTurningTheView() const;
    void ResetCameraAngles() { RotateCamera(DefaultCameraAngles); }
    /// Turns smoothly to Euler angles of the world; `onTurned` follows the end of the turn, unless another replaced it.
    /// Gives the turn, which is gone once it has ended or been stopped.
    Weak<Kelvo::Tween> RotateCamera(Kelvo::Vector3 angles, const Callback& onTurned = nullptr);
    void ResetZoom();
    void SetFieldOfView(float fov);
    /// Whether a pinch has zoomed the camera since it last took a field of view of its own (`ForgetZoom`) or since
    /// `ResetZoom` began.
    bool IsZoomedIn() const { return _isZoomedIn; }
    void ForgetZoom() { _isZoomedIn = false; }
    /// Zooms to the field of view that a save kept, as a pinch had.
    void TakeUpZoom(float fov);

    float ZoomedOutFOV = DefaultFOV;
    /// Degrees for a drag as long as the screen is high.
    float SensitivityX = 80;
    float SensitivityY = 45;
    /// The limits of the pitch.
    float MinimumY = -50;
    float MaximumY = 50;
    Kelvo::Vector3 DefaultCameraAngles;

    /// Also for a change of the field of view.
    Event<> CameraRotated;
    /// Asked in each frame; the last answer counts, and without one it is allowed.
    Query<bool()> FreeLookAllowed;
    /// When the learner lets go of a drag.
    Event<> UpdateCurrentLookAngle;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void Drag();
    static bool IsDragHeld();
    void Zoom(const Kelvo::Touch& first, const Kelvo::Touch& second);
    void StopDragging();
    /// A step of the program's own turn: what it brings under the resting pointer, the learner has not aimed at.
    void StepTurn();

    Weak<Kelvo::Camera> _camera;
    Kelvo::Vector2 _lastPos;
    Kelvo::Vector2 _draggingStartPos{-Kelvo::Mathf::Infinity, -Kelvo::Mathf::Infinity};
    float _lastFOV = 0;
    float _zoomDampSpeed = 0;
    bool _isDragging = false;
    bool _isZoomedIn = false;
};
