#pragma once

#include <map>

#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

/// What all event cameras share. For their use only.
struct PointerState {
    static PointerState& Get() { return Global<PointerState>(); }

    /// The enabled ones, from the one that draws last.
    std::vector<Ptr<UICamera>> GetCamerasFromTop() const;
    void HideTooltip();

    std::vector<Weak<UICamera>> Cameras;
    Weak<Camera> CurrentCamera;

    std::array<UICamera::MouseOrTouch, 3> Mouse;
    UICamera::MouseOrTouch Controller;
    std::map<int, UICamera::MouseOrTouch> Touches;
    /// Fingers come and go, so the double-click clock of touches is kept here between them.
    float LastTapTime = -Mathf::Infinity;
    bool HadTouches = false;
    Ptr<UICamera::MouseOrTouch> Current;
    int CurrentId = UICamera::ControllerTouchId;
    ControlScheme Scheme = ControlScheme::Mouse;
    Vector2 LastPosition;

    RaycastHit LastHit;
    Weak<GameObject> LastHitObject;
    float NextRaycastTime = 0;

    Weak<GameObject> Hovered;
    Weak<GameObject> Selected;
    Weak<GameObject> TooltipOwner;
    std::optional<float> TooltipTime;

    bool IsVrMode = false;
    Weak<IPointerController> VrController;
    Weak<GameObject> GenericHandler;
    UICamera::PointerEvents Events;
};

} // namespace Kelvo
