#pragma once

#include "engine/Forward.h"
#include "views/player/cameras/ClassicCameraController.h"

namespace Kelvo {
class Tween;
}

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

/// Classic navigation in which the learner may also look around and zoom. When the tablet is raised, it turns
/// towards whoever is speaking.
class FreeLookCameraController : public ClassicCameraController {
    PLAIN_OBJECT(FreeLookCameraController, ClassicCameraController)

public:
    void Show() override;
    void Hide() override;
    void ResetCameraAngles() override;
    void RotateCamera(Kelvo::Vector3 angles) override;
    bool IsRotatingCamera() const override;
    std::optional<Kelvo::Vector3> GetLookBeingDragged() const override;
    std::optional<float> GetFieldOfViewZoomed() const override;
    void RestoreFieldOfView(float fieldOfView) override;

protected:
    void OnAnimationCompleted(Components::CameraLerpBase& lerp) override;
    void OnCameraTurned() override { UpdateCurrentLookAngle(); }
    void StopTurns() override;

private:
    IEngine& GetEngine() const;
    bool IsFreeLookAllowed();
    void UpdateCurrentLookAngle();
    void OnFocusedObjectChanged();
    void OnCurrentSceneChanged();
    void AdoptZoomRangeOf(Ptr<ViewModels::Focusable> focusable);
    void OnIsKivtabEnlargedChanged();
    Ptr<Kelvo::GameObject> FindSpeaker() const;
    void TurnTowardsSpeaker();

    Weak<MouseLook> _mouseLook;
    Weak<ViewModels::Hand> _kivtabHand;
    /// Zero while the tablet is down.
    Kelvo::Vector3 _rotationBeforeViewingKivtab;
    /// The frame in which the turn back to the saved look began, while it is under way; else none. The resume's own
    /// jumps come in that frame, after it, and the turn outlasts them.
    std::optional<int> _lookRestoredInFrame;
    /// The turn of `RotateCamera`, while it is under way.
    Weak<Kelvo::Tween> _rotation;
};

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
