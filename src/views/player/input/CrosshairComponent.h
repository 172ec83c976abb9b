#pragma once

#include "model/Enums.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Kelvo {
class Renderer;
class UILabel;
} // namespace Kelvo

namespace Dependencies::OVR::Scripts {

/// Moves the crosshair with the mouse or a headset's controller, lays it on what it points at, turns the camera
/// when it is pushed against the edge of the screen, and clicks after a dwell.
class CrosshairComponent : public Kelvo::Component {
    OBJECT(CrosshairComponent, Kelvo::Component)

public:
    using CrosshairState = Zemra::Zarar::Model::Enums::CrosshairState;

    static constexpr float TimeToWaitForClickProgress = 0.75f;
    static constexpr float TimeToWaitForClick = 1.5f;
    /// One for each state, and then the frames of the dwell click.
    static constexpr std::array<std::string_view, 16> TextureNames{
        "CircleCrossHair", "TrashIcon",      "FocusIcon",      "PickIcon",       "PutIcon",        "GetIcon",
        "DropIcon",        "PourIcon",       "ClickWaiting_0", "ClickWaiting_1", "ClickWaiting_2", "ClickWaiting_3",
        "ClickWaiting_4",  "ClickWaiting_5", "ClickWaiting_6", "ClickWaiting_7"};

    /// That of the latest crosshair. Once it is enabled, it shows the frame rate.
    static Ptr<Kelvo::UILabel> GetDebugLabel();

    /// Pixels in x and y, and the distance from the camera in z.
    Kelvo::Vector3 GetCurrentUICameraPosition() const { return _currentScreenPosition; }
    float GetZDepth() const { return _currentScreenPosition.z; }
    void SetIsShowing(bool isShowing) { _isShowing = isShowing; }

    void ChangeCrosshairState(CrosshairState state);
    void StartWaitingToShowProgressCircle();
    void ResetClickProgressState();

    bool AllowMovement = true;
    /// Amid a pour the mouse's motion tilts what the hand holds: it neither moves the crosshair nor turns the view
    /// away from the pour.
    bool IsHeldStill = false;
    Weak<Kelvo::GameObject> CrosshairObject;
    Weak<Zemra::Zarar::Helpers::OVR::CameraControl::BaseCameraController> CameraController;
    Weak<Kelvo::Camera> CrosshairCamera;
    /// The camera that draws the picture over everything else, where it has one of its own; it follows the crosshair's.
    Weak<Kelvo::Camera> PictureCamera;
    bool DisablePlayerLeftRightRotation = false;
    bool DisablePlayerUpDownRotation = false;
    /// The depths between which it rests while it points at nothing.
    struct HoverDistanceClamping {
        float Minimum = 0.2f;
        float Maximum = 5;
    };

    /// How far in front of a surface it floats, and about how long it takes to get there.
    float OVRHoverDistance = 0;
    HoverDistanceClamping OVRHoverDistanceClamping;
    float OVRHoverSeconds = 0.2f;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using ClickState = Zemra::Zarar::Model::Enums::CrosshairClickState;

    void FitActiveArea();
    void CreateDebugLabel();
    void HoldTheDesktopPointer();
    void FollowController();
    void FollowMouse();
    void SettleOnSurface();
    void FaceCamera();
    void FollowWithThePictureCamera(Kelvo::Camera& eye);
    void UpdateClickProgress();
    void SetClickState(ClickState state);
    void ShowTexture(int index);

    Kelvo::Rect _activeArea;
    Kelvo::Vector3 _currentScreenPosition;
    Weak<Kelvo::Renderer> _renderer;
    CrosshairState _state = CrosshairState::Default;
    ClickState _crosshairClickState = ClickState::Default;
    float _crosshairClickTick = 0;
    bool _isShowing = false;
};

} // namespace Dependencies::OVR::Scripts
