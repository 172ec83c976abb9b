#pragma once

#include "engine/Forward.h"
#include "views/player/cameras/ClassicCameraController.h"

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
    /// The turn under way goes back to the saved look, over the jumps of a resume.
    bool _isRestoringLook = false;
};

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
