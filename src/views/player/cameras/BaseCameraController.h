#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

/// The component on the player's object that turns the player's camera. By itself it does so only when the
/// crosshair is pushed against the edge of the screen.
class BaseCameraController : public Kelvo::Component {
    OBJECT(BaseCameraController, Kelvo::Component)

public:
    /// Degrees for each unit of the mouse axes.
    static constexpr float SensitivityX = 2;
    static constexpr float SensitivityY = 1;

    Ptr<IOVRCameraRig> GetOvrCameraRig();
    /// Turns the rig, or the camera when there is no rig.
    void UpdateCamera(bool rotateLeftRight, bool rotateUpDown);

    void SetHandsRoot(Ptr<Kelvo::Transform> handsRoot) { HandsRoot = handsRoot; }
    /// Gives the hands the eye's place and turn and hangs them below and ahead of it, where the learner sees what
    /// they hold at the lower edge of the view and the middle stays clear. Returns false without hands or eye.
    bool HangHandsBelowTheEye();
    /// Tilts the hands hung from the eye back towards it.
    void TiltHandsTowardsTheEye();

    virtual void ResetCameraAngles() {}
    virtual void RotateCamera(Kelvo::Vector3 /*angles*/) {}
    /// Whether the turn of `RotateCamera` is still under way.
    virtual bool IsRotatingCamera() const { return false; }
    /// While the learner drags the view round, where the drag has turned the camera so far (world Euler angles): the
    /// drag notes the look only as it lets go. None without a drag under way.
    virtual std::optional<Kelvo::Vector3> GetLookBeingDragged() const { return std::nullopt; }
    /// The field of view that the learner has zoomed the camera to, or, while a move of the camera runs, the one that
    /// it set out with, which the move leaves behind; none where it is the focus's own.
    virtual std::optional<float> GetFieldOfViewZoomed() const { return std::nullopt; }
    /// Zooms the camera to the field of view that a save kept, as the learner had zoomed it.
    virtual void RestoreFieldOfView(float fieldOfView);
    /// A turn that the camera makes by itself: the world angles that it set out from and turns to, how long it lasts
    /// and how long it has run, in seconds.
    struct Turn {
        Kelvo::Vector3 From;
        Kelvo::Vector3 To;
        float Duration = 0;
        double Seconds = 0;
    };
    virtual std::optional<Turn> GetTurnUnderWay() const { return std::nullopt; }
    /// Makes a turn again from where it set out, going on as far into it as it had run.
    virtual void TakeUpTurn(const Turn& /*turn*/) {}

    Weak<Views::PlayerView> PlayerView;
    Weak<Kelvo::Transform> CameraTarget;
    Weak<Kelvo::Transform> HandsRoot;
    bool IsCameraAnimating = false;
    /// At each step of a camera move.
    Event<Kelvo::Camera&> OnCameraAnimating;
    /// Where the camera looks at rest.
    Kelvo::Vector3 DefaultCameraAngles;
    Kelvo::Vector3 CurrentRotation;
    /// The limits of the upward pitch, which the player's template opens.
    float MaximumY = -50;
    float MinimumY = -50;
    float RotationX = 0;
    float RotationY = 0;

private:
    Weak<IOVRCameraRig> _ovrCameraRig;
};

/// The controller of walking and pointing mode. Without a headset's rig, the camera is the eye that turns, and the
/// hands stay hung below it wherever it turns or the learner walks to, as they do in the classic mode: left where
/// they were, the hand and what it holds stood in the middle of the view, between the eye and the crosshair.
class WalkingCameraController : public BaseCameraController {
    PLAIN_OBJECT(WalkingCameraController, BaseCameraController)

protected:
    void OnLateUpdate() override;
};

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
