#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Helpers::OVR {

ENUM(VrPlatform, None, Oculus, Daydream, Pico);

/// Which headset the program runs on, and what its hand-held controller is doing. Only Daydream and Pico have such
/// a controller; on the others the learner aims by gaze.
namespace VrInfo {

/// Detected once. Throws when the build supports more than one.
VrPlatform GetPlatform();
bool IsDaydream();
bool IsPico();
bool DetectPicoVR();

bool IsControllerReady();
Kelvo::Quaternion GetControllerOrientation();
/// This, and each "down" and "up", holds for one frame.
bool GetRecentered();
bool GetTouchDown();
bool GetTouchUp();
bool IsTouching();
/// From 0 to 1 on both axes.
Kelvo::Vector2 GetTouchPos();
bool GetClickButtonDown();
bool GetClickButtonUp();
bool GetClickButton();
bool GetAppButtonDown();
bool GetAppButtonUp();
bool GetAppButton();
bool GetHomeButton();

/// Lets the event cameras click and scroll with the controller.
void ConnectToEventCameras();

} // namespace VrInfo
} // namespace Zemra::Zarar::Helpers::OVR

namespace Zemra::Zarar::Components {

/// Activates its object's children on Daydream, and destroys the object elsewhere.
class DaydreamEnabler : public Kelvo::Component {
    PLAIN_OBJECT(DaydreamEnabler, Kelvo::Component)

protected:
    void OnCreate() override;
};

} // namespace Zemra::Zarar::Components
