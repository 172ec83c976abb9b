/*
 * Makes the crosshair act as the pointer for widget events and drives its dwell click. The
 * position comes from the linked crosshair, or from the base camera when there is none. Each
 * update runs the base first, then compares the hovered object with that of the last update, and
 * starts or resets the click progress when the two differ.
 */
#include "views/player/input/CrosshairUICamera.h"

#include "platform/widgets/controls/UIButton.h"
#include "views/player/input/Crosshair.h"
#include "views/player/input/CrosshairComponent.h"
#include "views/player/vr/VrInfo.h"

namespace Zemra::Zarar::Components {

void CrosshairUICamera::Describe(TypeBuilder<CrosshairUICamera>& type) {
    type.Field("Crosshair", &CrosshairUICamera::Crosshair);
}

void CrosshairUICamera::OnStart() {
    UICamera::OnStart();
    Helpers::OVR::VrInfo::ConnectToEventCameras();
    SetCurrentScheme(Kelvo::ControlScheme::Mouse);
}

bool CrosshairUICamera::IsAimedByResting() const {
    return Dependencies::OVR::Scripts::Crosshair::IsUsingDelayedClick();
}

Kelvo::Vector2 CrosshairUICamera::GetLastInputPosition() {
    if (const Ptr<Dependencies::OVR::Scripts::CrosshairComponent> crosshair = Crosshair) {
        return crosshair->GetCurrentUICameraPosition().XY();
    }
    return UICamera::GetLastInputPosition();
}

void CrosshairUICamera::OnUpdate() {
    UICamera::OnUpdate();
    const Ptr<Kelvo::GameObject> hovered = GetHoveredObject();
    const Ptr<Dependencies::OVR::Scripts::CrosshairComponent> crosshair = Crosshair;
    // Only a change of object counts, so a steady gaze on one button starts the wait once and is
    // not restarted at each update.
    if (crosshair && Dependencies::OVR::Scripts::Crosshair::IsUsingDelayedClick() && hovered != _lastHoveredObject) {
        const bool isButton = hovered && hovered != &GetGameObject() && hovered->GetComponent<Kelvo::UIButton>();
        if (isButton) {
            crosshair->StartWaitingToShowProgressCircle();
        } else {
            crosshair->ResetClickProgressState();
        }
    }
    _lastHoveredObject = hovered;
}

} // namespace Zemra::Zarar::Components
