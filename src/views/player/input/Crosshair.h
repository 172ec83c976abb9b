#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"
#include "platform/math/Vector.h"
#include "views/player/Forward.h"

namespace Dependencies::OVR::Scripts {

/// The pointer of walking mode and of headsets: a small picture in front of the eye that tells what a click would do.
/// This is the handle that builds its objects; `CrosshairComponent` moves it.
class Crosshair : public Object {
    PLAIN_OBJECT(Crosshair, Object)

public:
    static constexpr std::string_view LayerName = "Crosshair";

    /// Whether resting on a target clicks it. It is off unless a host asks for it.
    static bool IsUsingDelayedClick();
    static void SetIsUsingDelayedClick(bool value);

    /// Without a rig the crosshair hangs under the camera that it is attached to.
    void Init(Ptr<IOVRCameraRig> cameraRig,
              Ptr<Zemra::Zarar::Helpers::OVR::CameraControl::BaseCameraController> cameraController,
              float crosshairSize, bool ignoreXRotation, bool ignoreYRotation);

    Ptr<Kelvo::GameObject> GetCrosshairHolder() const { return _holder; }
    Ptr<Kelvo::GameObject> GetCrosshairObject() const { return _object; }
    /// Pixels in x and y, and the distance from the camera in z.
    Kelvo::Vector3 GetScreenPosition() const;

    void AttachCrosshair(Kelvo::Camera& camera);
    /// On a screen the picture is drawn by a camera of its own that follows `eye` and draws after every other, the
    /// flat GUI's and a film's too: drawn by the eye, it lay under the GUI, hidden by the very button that the
    /// learner aimed it at, and went with the eye's view while a film took the screen.
    void DrawOverEverything(Kelvo::Camera& eye);
    /// A scene takes its camera back when the player leaves; the crosshair must not go with it.
    void LeaveCamera();

    void Show() { SetShowing(true); }
    void Hide() { SetShowing(false); }
    /// These two switch only the picture; the pointer goes on working.
    void ShowCrosshair();
    void HideCrosshair();

    void SetPouringCrosshair(bool isPouringMode);
    /// While held still the mouse's motion goes to what the learner does with it, as a pour's tilt, and neither moves
    /// the crosshair nor turns the view.
    void HoldStill(bool isHeldStill);
    void OnStateChanged(Zemra::Zarar::Model::Enums::CrosshairState state, bool isActive);

private:
    void HangOn(IOVRCameraRig& cameraRig);
    void CreatePicture(float size);
    void SetShowing(bool isShowing);

    Weak<Kelvo::GameObject> _holder;
    Weak<Kelvo::GameObject> _object;
    Weak<CrosshairComponent> _crosshairComponent;
    Weak<Kelvo::GameObject> _pictureCamera;
    bool _hangsOnCamera = false;
};

} // namespace Dependencies::OVR::Scripts
