#pragma once

// The player's view, its settings and its components refer to each other in circles.

namespace Kelvo {
class Camera;
class Collider;
class GameObject;
class Transform;
} // namespace Kelvo

class IOVRCameraRig;
class MouseLook;

namespace Dependencies::OVR::Scripts {
class Crosshair;
class CrosshairComponent;
} // namespace Dependencies::OVR::Scripts

namespace Zemra::Zarar::Helpers::OVR::CameraControl {
class BaseCameraController;
}

namespace Zemra::Zarar::Views {
class HandView;
class PlaceholderView;
class PlayerView;
class ScreenView;
} // namespace Zemra::Zarar::Views
