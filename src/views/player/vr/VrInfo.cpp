/*
 * Answers which headset platform is in use and what the hand-held controller is doing. The
 * platform is worked out on the first successful GetPlatform and kept in global state, while
 * controller questions read the current headset afresh each time. ConnectToEventCameras passes the
 * same answers to the event cameras through an adapter, so they need not depend on VrInfo.
 * DaydreamEnabler uses the platform answer to keep or remove a piece of the scene.
 */
#include "views/player/vr/VrInfo.h"

#include "platform/headset/Headset.h"
#include "platform/widgets/events/UICamera.h"

namespace Zemra::Zarar::Helpers::OVR {

namespace {

// Empty means not yet detected, which differs from a detected None.
struct VrPlatformState {
    std::optional<VrPlatform> Platform;
};

// Returns a snapshot by value, so two calls may describe different moments.
Kelvo::ControllerState Controller() {
    return Kelvo::Headset::Current().GetController();
}

/// Hands the controller to the event cameras, which know nothing of headsets.
class VrPointerController : public Object, public Kelvo::IPointerController {
    PLAIN_OBJECT(VrPointerController, Object)

public:
    bool IsReady() const override { return VrInfo::IsControllerReady(); }
    bool IsClickDown() const override { return VrInfo::GetClickButtonDown(); }
    bool IsClickUp() const override { return VrInfo::GetClickButtonUp(); }
    bool IsTouchDown() const override { return VrInfo::GetTouchDown(); }
    bool IsTouchUp() const override { return VrInfo::GetTouchUp(); }
    bool IsTouching() const override { return VrInfo::IsTouching(); }
    Kelvo::Vector2 GetTouchPosition() const override { return VrInfo::GetTouchPos(); }
};

// Holds the adapter between calls, so that one instance serves them all.
struct VrPointerState {
    Ref<VrPointerController> Controller;
};

} // namespace

VrPlatform VrInfo::GetPlatform() {
    std::optional<VrPlatform>& platform = Global<VrPlatformState>().Platform;
    if (platform) {
        return *platform;
    }
    // Device names are compared exactly, including case: "Oculus" but "daydream".
    const std::vector<std::string> devices = Kelvo::Headset::Current().GetSupportedDevices();
    const auto supports = [&](std::string_view name) { return std::ranges::find(devices, name) != devices.end(); };
    const bool isOculus = supports("Oculus");
    const bool isDaydream = supports("daydream");
    const bool isPico = DetectPicoVR();
    // Each match counts as 1, so Oculus together with Daydream gives 2 and throws. Nothing has
    // been stored by then, so the next call checks and throws again.
    if (int(isOculus) + int(isDaydream) + int(isPico) > 1) {
        throw Exception("More than 1 VR platform is selected. Only 1 should be chosen!");
    }
    // At most one flag is true here, so the order of the tests does not affect the result.
    platform = isOculus     ? VrPlatform::Oculus
               : isDaydream ? VrPlatform::Daydream
               : isPico     ? VrPlatform::Pico
                            : VrPlatform::None;
    return *platform;
}

bool VrInfo::IsDaydream() {
    return GetPlatform() == VrPlatform::Daydream;
}

bool VrInfo::IsPico() {
    return GetPlatform() == VrPlatform::Pico;
}

bool VrInfo::DetectPicoVR() {
    return false;
}

bool VrInfo::IsControllerReady() {
    return Controller().IsReady;
}

Kelvo::Quaternion VrInfo::GetControllerOrientation() {
    return Controller().Orientation;
}

bool VrInfo::GetRecentered() {
    return Controller().WasRecentered;
}

bool VrInfo::GetTouchDown() {
    return Controller().Touch.WasPressed;
}

bool VrInfo::GetTouchUp() {
    return Controller().Touch.WasReleased;
}

bool VrInfo::IsTouching() {
    return Controller().Touch.IsHeld;
}

Kelvo::Vector2 VrInfo::GetTouchPos() {
    return Controller().TouchPosition;
}

bool VrInfo::GetClickButtonDown() {
    return Controller().Click.WasPressed;
}

bool VrInfo::GetClickButtonUp() {
    return Controller().Click.WasReleased;
}

bool VrInfo::GetClickButton() {
    return Controller().Click.IsHeld;
}

bool VrInfo::GetAppButtonDown() {
    return Controller().App.WasPressed;
}

bool VrInfo::GetAppButtonUp() {
    return Controller().App.WasReleased;
}

bool VrInfo::GetAppButton() {
    return Controller().App.IsHeld;
}

bool VrInfo::GetHomeButton() {
    return Controller().Home.IsHeld;
}

// May be called repeatedly: the adapter is made once, and later calls hand over the same one.
void VrInfo::ConnectToEventCameras() {
    Ref<VrPointerController>& controller = Global<VrPointerState>().Controller;
    if (!controller) {
        controller = Make<VrPointerController>();
    }
    Kelvo::UICamera::SetPointerController(controller);
}

} // namespace Zemra::Zarar::Helpers::OVR

namespace Zemra::Zarar::Components {

// Asks for the platform while the object is being created, so the exception from GetPlatform can
// surface here.
void DaydreamEnabler::OnCreate() {
    if (!Helpers::OVR::VrInfo::IsDaydream()) {
        GetGameObject().Destroy();
        // The children must not be activated once their parent is being destroyed.
        return;
    }
    // Only direct children are switched on; deeper objects keep their own active setting.
    for (const Ptr<Kelvo::Transform> child : GetTransform().GetChildren()) {
        child->GetGameObject().SetActive(true);
    }
}

} // namespace Zemra::Zarar::Components
